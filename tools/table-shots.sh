#!/usr/bin/env bash
# Pictures of the table window in the middle of a round with eight seats, in
# both window looks (with and without the menu open), and the history window.
#   tools/table-shots.sh [output folder]   default: table-shots beside the repository folder
# Runs under Xvfb when it is installed and no display is set, else on Qt's
# offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-"$(cd .. && pwd)/table-shots"}
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j2 --target zolu_table_shots
if [[ -z "${DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]] && command -v xvfb-run >/dev/null; then
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" build/tools/zolu_table_shots "$out"
else
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} build/tools/zolu_table_shots "$out"
fi
