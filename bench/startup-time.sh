#!/usr/bin/env bash
# How long ZOLUv2 takes from its start until the lobby is on the screen,
# beside an empty Qt window started the same way on the same display. Both
# are measured from outside: the time from starting the process until the
# window server reports its window viewable. Runs under Xvfb (a display of its
# own) unless DISPLAY is set. Each look starts twice: with an empty picture
# cache and then with the one the first start filled. A benchmark: it prints
# figures, it asserts nothing.
#
#   bash bench/startup-time.sh [runs] [program]
# runs: 5 unless given; program: another ZOLUv2 to time (an older build, say)
# instead of the one built here.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
program=${2:-}

cmake -S . -B build -G Ninja >/dev/null
targets=(bench_empty_window)
[[ -z "$program" ]] && targets+=(ZOLUv2)
cmake --build build -j2 --target "${targets[@]}" >/dev/null
program=${program:-build/bin/ZOLUv2}

for tool in xwininfo xev Xvfb; do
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
    # A display far above the ones xvfb-run -a hands out (from 99 up), so that
    # screenshot runs started beside this one never take or drop ours.
    number=$((600 + RANDOM % 300))
    while [[ -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=:$number
    for _ in $(seq 200); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
fi
export QT_QPA_PLATFORM=xcb
# The news request at start-up goes to a closed loopback port, never outside.
export ZOLU_REGISTRY=127.0.0.1:9

# Each program in a folder of its own: Configs.ini sits next to the program.
mkdir -p "$work/look2" "$work/look1"
cp "$program" "$work/look2/ZOLUv2"
cp "$program" "$work/look1/ZOLUv2"
printf '"ZOLUSKIN=1"\r\n' >"$work/look1/Configs.ini"

# ms from the start of the command until a window titled $1 is mapped;
# "failed" (with the program's output on stderr) when it ended before that.
# One listener on the root window hears every window that maps: polling with a
# new connection every few ms would crowd the server, and the program being
# timed is then refused its own connection.
time_to_window() {
    local title=$1
    shift
    local start end pid line id cpu=
    local tries=0
    while :; do
        coproc XEV { exec xev -root -event substructure 2>/dev/null; }
        sleep 0.2 # the listener is in place before anything maps
        [[ -n "${XEV[0]:-}" ]] && kill -0 "$XEV_PID" 2>/dev/null && break
        tries=$((tries + 1))
        ((tries < 10)) || { echo "xev cannot listen on $DISPLAY" >&2; echo failed; return; }
    done
    start=$(date +%s%N)
    "$@" >"$work/out.log" 2>&1 &
    pid=$!
    while :; do
        if [[ -z "${XEV[0]:-}" ]] || ! IFS= read -r -t 0.2 line <&"${XEV[0]}"; then
            if (($(date +%s%N) - start > 30000000000)); then
                echo "$title: no window within 30 s" >&2
                kill "$pid" "${XEV_PID:-}" 2>/dev/null || true
                echo "failed"
                return
            fi
            if ! kill -0 "$pid" 2>/dev/null; then
                wait "$pid" 2>/dev/null && rc=0 || rc=$?
                { echo "$title: ended with $rc before its window showed:"; cat "$work/out.log"; } >&2
                kill "$XEV_PID" 2>/dev/null || true
                echo "failed"
                return
            fi
            continue
        fi
        # "MapNotify event, ..." is followed by "    event 0x..., window 0x..., ..."
        [[ "$line" == MapNotify* ]] || continue
        IFS= read -r line <&"${XEV[0]}" || continue
        [[ "$line" =~ window\ (0x[0-9a-fA-F]+) ]] || continue
        id=${BASH_REMATCH[1]}
        if xwininfo -id "$id" 2>/dev/null | grep -qF "\"$title\""; then
            end=$(date +%s%N)
            # The program's own processor time up to here (all its threads): on a
            # loaded machine the wall time mostly measures the others.
            cpu=$(awk -v tick="$(getconf CLK_TCK)" '{ print int(($14 + $15) * 1000 / tick) }' /proc/$pid/stat 2>/dev/null)
            break
        fi
    done
    kill "$XEV_PID" 2>/dev/null || true
    wait "$XEV_PID" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$(((end - start) / 1000000)) ${cpu:--}"
}

median() { tr ' ' '\n' | grep -E '^[0-9]+$' | sort -n | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "-" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "-" }'; }

# Each start of the lobby twice: first with an empty picture cache (cold), then
# again with what the first start kept there (warm, a second start).
start_lobby() {
    local look=$1 cache=$2
    XDG_CACHE_HOME="$cache" time_to_window "ZOLU - Menu" "$work/look$look/ZOLUv2"
}
wall() { echo "${1%% *}"; }
cpu() { echo "${1##* }"; }

printf '%-6s %9s %12s %12s %12s %12s %8s %8s\n' run "empty" "look2 cold" "look2 warm" "look1 cold" "look1 warm" \
    "worst/e" ""
all_empty= all_2c= all_2w= all_1c= all_1w=
cpu_empty= cpu_2c= cpu_2w= cpu_1c= cpu_1w=
for run in $(seq "$runs"); do
    e=$(time_to_window "ZOLU empty window" build/bin/bench_empty_window)
    a=$(start_lobby 2 "$work/cache2-$run")
    b=$(start_lobby 2 "$work/cache2-$run")
    c=$(start_lobby 1 "$work/cache1-$run")
    d=$(start_lobby 1 "$work/cache1-$run")
    empty=$(wall "$e") l2c=$(wall "$a") l2w=$(wall "$b") l1c=$(wall "$c") l1w=$(wall "$d")
    all_empty+=" $empty" all_2c+=" $l2c" all_2w+=" $l2w" all_1c+=" $l1c" all_1w+=" $l1w"
    cpu_empty+=" $(cpu "$e")" cpu_2c+=" $(cpu "$a")" cpu_2w+=" $(cpu "$b")" cpu_1c+=" $(cpu "$c")" cpu_1w+=" $(cpu "$d")"
    worst=$(printf '%s\n' "$l2c" "$l2w" "$l1c" "$l1w" | sort -n | tail -1)
    printf '%-6s %6s ms %9s ms %9s ms %9s ms %9s ms %8s\n' "$run" "$empty" "$l2c" "$l2w" "$l1c" "$l1w" \
        "$(ratio "$worst" "$empty")"
done
m_empty=$(echo $all_empty | median)
m_2c=$(echo $all_2c | median) m_2w=$(echo $all_2w | median)
m_1c=$(echo $all_1c | median) m_1w=$(echo $all_1w | median)
printf '%-6s %6s ms %9s ms %9s ms %9s ms %9s ms\n' median "$m_empty" "$m_2c" "$m_2w" "$m_1c" "$m_1w"
printf 'median / empty: look2 cold %s, look2 warm %s, look1 cold %s, look1 warm %s\n' \
    "$(ratio "$m_2c" "$m_empty")" "$(ratio "$m_2w" "$m_empty")" "$(ratio "$m_1c" "$m_empty")" \
    "$(ratio "$m_1w" "$m_empty")"
c_empty=$(echo $cpu_empty | median)
c_2c=$(echo $cpu_2c | median) c_2w=$(echo $cpu_2w | median)
c_1c=$(echo $cpu_1c | median) c_1w=$(echo $cpu_1w | median)
printf '%-6s %6s ms %9s ms %9s ms %9s ms %9s ms   (processor time until shown)\n' "cpu" "$c_empty" "$c_2c" "$c_2w" \
    "$c_1c" "$c_1w"
printf 'cpu / empty: look2 cold %s, look2 warm %s, look1 cold %s, look1 warm %s\n' \
    "$(ratio "$c_2c" "$c_empty")" "$(ratio "$c_2w" "$c_empty")" "$(ratio "$c_1c" "$c_empty")" \
    "$(ratio "$c_1w" "$c_empty")"
