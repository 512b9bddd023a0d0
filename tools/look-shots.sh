#!/usr/bin/env bash
# Pictures of every window (splash, lobby, table, options, history, credits) in
# both window looks, the second reached through the program's look change.
#   tools/look-shots.sh [output folder]     default: look-shots beside the repository folder
# Runs under Xvfb when it is installed (xvfb-run), otherwise on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-"$(cd .. && pwd)/look-shots"}
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j2 --target zolu_look_shots
if [[ -z "${DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]] && command -v xvfb-run >/dev/null; then
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/zolu_look_shots "$out"
else
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} build/bin/zolu_look_shots "$out"
fi
