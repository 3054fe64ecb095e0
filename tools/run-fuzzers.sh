#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang++ (address and
# undefined-behaviour sanitizers) and runs each for a fixed time, starting from
# its seed corpus in fuzz/corpus/, which the run only reads. Fails when any
# target finds a crash, a leak, an out-of-bounds access, undefined behaviour,
# a run slower than the timeout or too much memory; the input that did it is
# kept in BUILD_DIR/artifacts/. TOLVANE_WERROR=ON in the environment makes
# the build's warnings errors.
#
# With -u, a clean run's new inputs and the seeds are merged into a minimised
# seed corpus (the fewest inputs that reach everything either reached), which
# replaces fuzz/corpus/TARGET: commit it, so that later runs start from there.
set -euo pipefail

me=$(basename "$0")
usage() {
  echo "usage: $me [-b BUILD_DIR] [-j JOBS] [-u] SECONDS [TARGET...]   (targets: fen learn protocol uci; default all)"
  echo "  -j  targets fuzzed at once (default 1); -u  update the seed corpora, minimised"
}
build=
jobs=1
update=false
while getopts "b:j:uh" opt; do
  case $opt in
    b) build=$OPTARG ;;
    j) jobs=$OPTARG ;;
    u) update=true ;;
    h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ] || ! [[ $jobs =~ ^[0-9]+$ ]] || [ "$jobs" -lt 1 ]; then
  usage >&2
  exit 2
fi
seconds=$1
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fen learn protocol uci)

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${build:-$source_dir/build-fuzz}
command -v clang++ >/dev/null || { echo "$me: clang++ is not installed" >&2; exit 2; }

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOLVANE_FUZZ=ON -DTOLVANE_TESTS=OFF -DTOLVANE_BENCHMARKS=OFF -DTOLVANE_WERROR="${TOLVANE_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts"
# The engine's working files go to memory where the system offers it.
scratch_root=/tmp
[ -w /dev/shm ] && scratch_root=/dev/shm
limits=(-timeout=10 -rss_limit_mb=2048 -close_fd_mask=1)

# Fuzzes one target; its outcome goes to BUILD_DIR/fuzz_TARGET.result.
fuzz_target() {
  local target=$1
  local seeds=$source_dir/fuzz/corpus/$target   # kept in the repository, read only
  local corpus=$build/corpus/$target            # what this run adds
  local log=$build/fuzz_$target.log
  local scratch status=0
  scratch=$(mktemp -d -p "$scratch_root")
  rm -rf "$corpus"
  mkdir -p "$corpus" "$seeds"
  (cd "$scratch" && "$build/fuzz/fuzz_$target" -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 \
     -artifact_prefix="$build/artifacts/$target-" "$corpus" "$seeds") >"$log" 2>&1 || status=$?
  local runs speed result
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  if [ "$status" -ne 0 ]; then
    result="fuzz_$target: FAILED (exit $status) after ${runs:-?} runs; log $log"
  else
    result="fuzz_$target: ${runs:-?} runs, ${speed:-?} per second, no fault"
    if $update; then
      # Into an empty folder: only the inputs that reach something no other does.
      local minimised=$build/corpus/$target.minimised
      rm -rf "$minimised"
      mkdir -p "$minimised"
      if (cd "$scratch" && "$build/fuzz/fuzz_$target" -merge=1 "${limits[@]}" "$minimised" "$seeds" "$corpus") \
           >"$build/fuzz_$target.merge.log" 2>&1; then
        result+="; seed corpus $(ls "$seeds" | wc -l) -> $(ls "$minimised" | wc -l) inputs"
        rm -rf "$seeds"
        mv "$minimised" "$seeds"
      else
        result="fuzz_$target: merging the corpus FAILED; log $build/fuzz_$target.merge.log"
        status=1
      fi
    fi
  fi
  rm -rf "$scratch"
  echo "$status $result" >"$build/fuzz_$target.result"
}

echo "== ${#targets[@]} targets, $seconds s each, $jobs at once"
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  rm -f "$build/fuzz_$target.result"
  fuzz_target "$target" &
  running=$((running + 1))
done
wait

failed=()
for target in "${targets[@]}"; do
  read -r status result <"$build/fuzz_$target.result" || { status=1; result="fuzz_$target: no result"; }
  echo "$result"
  if [ "$status" -ne 0 ]; then
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written|timeout|out-of-memory' "$build/fuzz_$target.log" 2>/dev/null |
      head -20 >&2 || true
    failed+=("$target")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "$me: faults found by: ${failed[*]}" >&2; exit 1; }
