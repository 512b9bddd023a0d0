#!/usr/bin/env bash
# Draws the three built-in card sets (all 66 cards of each in a grid, at twice
# their size) and the skin maker's window into PNG files, for looking at them.
#   tools/screenshots.sh [OUTDIR]      default OUTDIR: build/screenshots
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
mkdir -p "$out"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j2 --target zolu_card_sheet zolu_skinmaker_shot >/dev/null
export QT_QPA_PLATFORM=offscreen
build/bin/zolu_card_sheet "$out" 2
skins=$(mktemp -d)
trap 'rm -rf "$skins"' EXIT
build/bin/zolu_skinmaker_shot "$out/skinmaker.png" "$skins"
