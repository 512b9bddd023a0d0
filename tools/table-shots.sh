#!/usr/bin/env bash
# Pictures of the table window in the middle of a round with eight seats, in
# both window looks (with and without the menu open), and the history window.
#   tools/table-shots.sh [output folder]   default: table-shots beside the repository folder
# Runs under Xvfb when it is installed and no display is set, else on Qt's
# offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-"$(cd .. && pwd)/table-shots"}
source tools/shots-common.sh
shots_build zolu_table_shots
shots_run build/tools/zolu_table_shots "$out"
