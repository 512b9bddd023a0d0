#!/usr/bin/env bash
# Pictures of every window (splash, lobby, table, options, history, credits) in
# both window looks, the second reached through the program's look change.
#   tools/look-shots.sh [output folder]     default: look-shots beside the repository folder
# Runs under Xvfb when it is installed (xvfb-run), otherwise on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-"$(cd .. && pwd)/look-shots"}
source tools/shots-common.sh
shots_build zolu_look_shots
shots_run build/bin/zolu_look_shots "$out"
