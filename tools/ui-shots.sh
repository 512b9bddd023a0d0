#!/usr/bin/env bash
# Pictures of the window pieces (splash, image buttons, history) in both looks.
#   tools/ui-shots.sh [output folder]     default: ui-shots beside the repository folder
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-"$(cd .. && pwd)/ui-shots"}
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j2 --target zolu_ui_shots
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} build/bin/zolu_ui_shots "$out"
