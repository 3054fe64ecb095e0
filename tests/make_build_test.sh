#!/bin/sh
# The root Makefile builds the same engine as CMake: its tolvane-uci gives
# the same bench, line for line, as the CMake-built one. The make build goes
# to a scratch folder of the build tree, so a second run only relinks what
# changed; the source tree is not written to.
# Usage: make_build_test.sh SOURCE_DIR CMAKE_BUILT_ENGINE CXX SCRATCH
set -u
source=$1 engine=$2 cxx=$3 scratch=$4
depth=2  # enough to visit every part of the search; the full bench is CI's worker check
mkdir -p "$scratch"
jobs=$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)
[ "$jobs" -le 6 ] || jobs=6  # other builds may share the machine
if ! make -s -C "$source" -j"$jobs" EXE="$scratch/Tolvane-make" OBJDIR="$scratch/objects" CXX="$cxx" \
    >"$scratch/make.log" 2>&1; then
  cat "$scratch/make.log"
  echo "FAIL: make did not build"
  exit 1
fi
"$engine" bench $depth >"$scratch/cmake-bench.txt" 2>/dev/null || { echo "FAIL: $engine bench $depth"; exit 1; }
"$scratch/Tolvane-make" bench $depth >"$scratch/make-bench.txt" 2>/dev/null ||
  { echo "FAIL: Tolvane-make bench $depth"; exit 1; }
grep "^Nodes searched: [0-9][0-9]*$" "$scratch/make-bench.txt" || { echo "FAIL: no node total"; exit 1; }
if ! cmp -s "$scratch/cmake-bench.txt" "$scratch/make-bench.txt"; then
  diff "$scratch/cmake-bench.txt" "$scratch/make-bench.txt"
  echo "FAIL: the two builds give different benches"
  exit 1
fi
