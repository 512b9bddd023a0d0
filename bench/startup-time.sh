#!/usr/bin/env bash
# How long ZOLUv2 takes from its start until the lobby is on the screen,
# beside an empty Qt window started the same way on the same display. Both
# are measured from outside: the time from starting the process until the
# window server reports its window viewable. Runs under Xvfb (a display of its
# own) unless DISPLAY is set. A benchmark: it prints figures, it asserts nothing.
#
#   bash bench/startup-time.sh [runs]     (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}

cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j2 --target ZOLUv2 bench_empty_window >/dev/null

for tool in xwininfo Xvfb; do
    command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install x11-utils xvfb)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

if [[ -z "${DISPLAY:-}" ]]; then
    display=:$((90 + RANDOM % 400))
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=$display
    for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
fi
export QT_QPA_PLATFORM=xcb
# The news request at start-up goes to a closed loopback port, never outside.
export ZOLU_REGISTRY=127.0.0.1:9

# Each program in a folder of its own: Configs.ini sits next to the program.
mkdir -p "$work/look2" "$work/look1"
cp build/bin/ZOLUv2 "$work/look2/"
cp build/bin/ZOLUv2 "$work/look1/"
printf '"ZOLUSKIN=1"\r\n' >"$work/look1/Configs.ini"

# ms from the start of the command until a window titled $1 is viewable.
time_to_window() {
    local title=$1
    shift
    local start end pid
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    until xwininfo -name "$title" 2>/dev/null | grep -q 'IsViewable'; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "-1"
            return
        fi
    done
    end=$(date +%s%N)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo $(((end - start) / 1000000))
}

printf '%-4s %14s %18s %18s %10s\n' run "empty window" "lobby (look 2)" "lobby (look 1)" "look 2 / empty"
for run in $(seq "$runs"); do
    empty=$(time_to_window "ZOLU empty window" build/bin/bench_empty_window)
    look2=$(time_to_window "ZOLU - Menu" "$work/look2/ZOLUv2")
    look1=$(time_to_window "ZOLU - Menu" "$work/look1/ZOLUv2")
    ratio=$(awk -v a="$look2" -v b="$empty" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    printf '%-4s %11s ms %15s ms %15s ms %10s\n' "$run" "$empty" "$look2" "$look1" "$ratio"
done
