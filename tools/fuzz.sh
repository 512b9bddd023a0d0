#!/usr/bin/env bash
# Long fuzzing runs, one target after another, under the lowest priority.
#
#   bash tools/fuzz.sh [seconds] [target...]   run each target that long (default 60 s)
#   bash tools/fuzz.sh --merge [target...]     fold the new finds into the committed corpus
#
# Configures a clang build with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz/ (ZOLU_FUZZ_BUILD to choose another folder). Each run starts
# from the committed corpus; what it finds goes to build-fuzz/fuzz-scratch/,
# never straight into the repository. A fault leaves its input in
# build-fuzz/fuzz-faults/ and the line that replays it is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(fuzz_frame_reader fuzz_transport fuzz_host_messages)
declare -A corpus=(
    [fuzz_frame_reader]=net/fuzz/corpus/frame_reader
    [fuzz_transport]=net/fuzz/corpus/transport
    [fuzz_host_messages]=game/fuzz/corpus/host_messages
)
# Above the 9,999-byte frame limit wherever bytes reach the frame reader, so
# that frames at the limit and streams past it are tried.
declare -A max_len=(
    [fuzz_frame_reader]=12000
    [fuzz_transport]=12000
    [fuzz_host_messages]=4096
)
# Longest a single input may take before it counts as a hang.
declare -A hang_s=(
    [fuzz_frame_reader]=10
    [fuzz_transport]=60
    [fuzz_host_messages]=10
)

merge=0
if [[ ${1:-} == --merge ]]; then
    merge=1
    shift
    seconds=0
else
    seconds=${1:-60}
    shift || true
    [[ $seconds =~ ^[0-9]+$ ]] || {
        echo "usage: bash tools/fuzz.sh [seconds] [target...] | --merge [target...]" >&2
        exit 2
    }
fi
targets=("$@")
((${#targets[@]})) || targets=("${all_targets[@]}")
for t in "${targets[@]}"; do
    [[ -n ${corpus[$t]:-} ]] || {
        echo "unknown target $t (known: ${all_targets[*]})" >&2
        exit 2
    }
done

build=${ZOLU_FUZZ_BUILD:-build-fuzz}
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Every library the targets link is built with coverage and the sanitizers,
# assertions on; the targets add the fuzzer's own entry point.
CXX=clang++ nice -n 19 cmake -S . -B "$build" -G Ninja "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DCMAKE_CXX_FLAGS="$sanitize -fsanitize=fuzzer-no-link" \
    -DZOLU_FUZZ=ON -DZOLU_BUILD_TESTS=OFF -DZOLU_BUILD_BENCH=OFF >/dev/null
nice -n 19 cmake --build "$build" -j2 --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

if ((merge)); then
    for t in "${targets[@]}"; do
        committed=${corpus[$t]}
        scratch=$build/fuzz-scratch/$t
        mkdir -p "$scratch"
        merged=$(mktemp -d)
        # keep-* files (inputs at and over the frame limit, one per fault ever
        # found) stay whatever the merge thinks of them.
        nice -n 19 "$build/bin/$t" -merge=1 -max_len="${max_len[$t]}" -timeout="${hang_s[$t]}" \
            "$merged" "$committed" "$scratch" 2>&1 | grep -E 'MERGE-OUTER: [0-9]+ new files' || true
        find "$committed" -maxdepth 1 -type f ! -name 'keep-*' -delete
        cp "$merged"/* "$committed"/ 2>/dev/null || true
        # The merge names what it keeps by content hash: no second copy of a keep- file.
        for k in "$committed"/keep-*; do
            [[ -e $k ]] && rm -f "$committed/$(sha1sum "$k" | cut -d' ' -f1)"
        done
        rm -rf "$merged"
        echo "$t: $(find "$committed" -type f | wc -l) files, $(du -sk "$committed" | cut -f1) KB in $committed"
    done
    exit 0
fi

summary=()
faults=0
for t in "${targets[@]}"; do
    scratch=$build/fuzz-scratch/$t
    artifacts=$build/fuzz-faults/$t/
    log=$build/fuzz-logs/$t.log
    mkdir -p "$scratch" "$artifacts" "$(dirname "$log")"
    echo "== $t: ${seconds}s, -max_len=${max_len[$t]}, corpus ${corpus[$t]}"
    status=0
    # The scratch folder comes first: libFuzzer writes new finds to the first folder only.
    nice -n 19 "$build/bin/$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" \
        -timeout="${hang_s[$t]}" -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$scratch" "${corpus[$t]}" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(grep -oE '^#[0-9]+.*cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
    added=$(sed -n 's/^stat::new_units_added: *//p' "$log" | tail -1)
    fault=none
    if ((status != 0)); then
        faults=$((faults + 1))
        reproducer=$(grep -oE 'Test unit written to [^ ]+' "$log" | tail -1 | sed 's/Test unit written to //' || true)
        fault="exit $status${reproducer:+, input $reproducer}"
        grep -E 'ERROR: |broken: |runtime error|SUMMARY' "$log" | head -5 | sed 's/^/   /'
        [[ -n $reproducer ]] && echo "   replay: $build/bin/$t $reproducer   (or build/tests/${t}_replay $reproducer)"
    fi
    line="$t: ${seconds}s runs=${runs:-?} runs/s=${rate:-?} ${cov:-cov: ?} new=${added:-?} faults: $fault"
    echo "$line"
    summary+=("$line")
done
echo "== summary (logs in $build/fuzz-logs/)"
printf '%s\n' "${summary[@]}"
exit $((faults > 0))
