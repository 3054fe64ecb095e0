#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang++ (address and
# undefined-behaviour sanitizers) and runs each for a bounded time from its
# corpus in fuzz/corpus/, into which the inputs that reach new code are merged
# afterwards (commit them, so that the next run starts from there). Fails when any target finds a crash, a leak, an out-of-bounds
# access, undefined behaviour, a run slower than the timeout or too much
# memory; the input that did it is kept in BUILD_DIR/artifacts/.
set -euo pipefail

me=$(basename "$0")
usage() {
  echo "usage: $me [-b BUILD_DIR] SECONDS [TARGET...]   (targets: fen learn protocol uci; default all)"
}
build=
while getopts "b:h" opt; do
  case $opt in
    b) build=$OPTARG ;;
    h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ]; then usage >&2; exit 2; fi
seconds=$1
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fen learn protocol uci)

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${build:-$source_dir/build-fuzz}
command -v clang++ >/dev/null || { echo "$me: clang++ is not installed" >&2; exit 2; }

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOLVANE_FUZZ=ON -DTOLVANE_TESTS=OFF -DTOLVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j8 --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts"
failed=()
summary=()
# The engine's working files go to memory where the system offers it.
scratch_root=/tmp
[ -w /dev/shm ] && scratch_root=/dev/shm
for target in "${targets[@]}"; do
  seeds=$source_dir/fuzz/corpus/$target   # kept in the repository, so each run starts where the last ended
  corpus=$build/corpus/$target            # grows here during the run
  scratch=$(mktemp -d -p "$scratch_root")
  mkdir -p "$corpus" "$seeds"
  echo "== fuzz_$target for $seconds s"
  log=$build/fuzz_$target.log
  status=0
  (cd "$scratch" && "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
     "$corpus" "$seeds") >"$log" 2>&1 || status=$?
  # Inputs that reached something new go back to the repository's corpus;
  # the rest, already covered there, are dropped.
  if [ "$status" -eq 0 ]; then
    (cd "$scratch" && "$build/fuzz/fuzz_$target" -merge=1 -timeout=10 -rss_limit_mb=2048 -close_fd_mask=1 \
       "$seeds" "$corpus") >"$build/fuzz_$target.merge.log" 2>&1 || echo "$me: merging the $target corpus failed" >&2
  fi
  rm -rf "$scratch"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  if [ "$status" -ne 0 ]; then
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written|timeout|out-of-memory' "$log" | head -20 >&2 || true
    failed+=("$target")
    summary+=("fuzz_$target: FAILED (exit $status) after ${runs:-?} runs; log $log")
  else
    summary+=("fuzz_$target: ${runs:-?} runs, ${speed:-?} per second, no fault")
  fi
done
printf '%s\n' "${summary[@]}"
[ ${#failed[@]} -eq 0 ] || { echo "$me: faults found by: ${failed[*]}" >&2; exit 1; }
