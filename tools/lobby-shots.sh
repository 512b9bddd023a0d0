#!/usr/bin/env bash
# Pictures of the splash and the lobby in both looks, and the time the program
# takes from its start to a shown lobby.
#   tools/lobby-shots.sh [output folder]     default: lobby-shots beside the repository folder
# Runs under Xvfb when it is installed (xvfb-run), otherwise on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-"$(cd .. && pwd)/lobby-shots"}
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j2 --target zolu_lobby_shots
if [[ -z "${QT_QPA_PLATFORM:-}" ]] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/zolu_lobby_shots "$out"
else
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} build/bin/zolu_lobby_shots "$out"
fi
