#!/usr/bin/env bash
# Installs what building and testing Tolvane needs on a Debian machine:
# the compiler, CMake, Ninja, GoogleTest and Google Benchmark, and for the
# whole-program tests a headless GUI, an opponent engine, the adapter that
# lets the GUI play the UCI engine, a speech synthesiser,
# the fuzzing runtime, strace for the test that kills the engine after each
# write, what building and checking the Debian package runs, and a headless
# browser (with the fonts its chess glyphs come from) for the tool's pages. Packages
# already present are left alone.
set -euo pipefail

packages=(g++ cmake ninja-build libgtest-dev googletest libbenchmark-dev
          xboard xvfb xauth phalanx polyglot espeak-ng sox clang libclang-rt-14-dev strace
          dpkg-dev file groff-base chromium fonts-dejavu-core)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
