#!/usr/bin/env bash
# Renders the pages of `tolvane-tool tree --html` and `tolvane-tool eval --html`
# in headless Chromium: the README's screenshots, and with --measure how long
# the pages take to open, for the small learning file of a few games and for
# a generated one of 100,000 records.
#
#   tools/render-pages.sh [BUILD_DIR]            writes docs/tree-page.png, docs/eval-page.png
#   tools/render-pages.sh --measure [BUILD_DIR]  prints the load times
set -euo pipefail
cd "$(dirname "$0")/.."

measure=no
if [ "${1:-}" = "--measure" ]; then measure=yes; shift; fi
build=${1:-build}
tool=$build/tolvane-tool
maker=$build/tests/tools/make_learning_file
for program in "$tool" "$maker"; do
  [ -x "$program" ] || { echo "render-pages: $program is not built (ninja -C $build)" >&2; exit 2; }
done
browser=$(command -v chromium) || { echo "render-pages: chromium is not installed" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
flags=(--headless --disable-gpu --disable-dev-shm-usage --hide-scrollbars --user-data-dir="$scratch/profile")
[ "$(id -u)" -ne 0 ] || flags+=(--no-sandbox)

# The position of the eval screenshot: a queen's gambit in which White has
# given up a bishop, both kings castled or about to.
position='r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8'

tool=$(realpath "$tool")
maker=$(realpath "$maker")
# Made in the scratch folder under the learning file's usual name, so that the
# page names it as a user's would.
(cd "$scratch" && "$maker" tolvane.tre && "$tool" tree --html tree.html tolvane.tre)
"$tool" eval --html "$scratch/eval.html" "$position"

if [ $measure = no ]; then
  mkdir -p docs
  # The tree opened at the Ruy Lopez castling, the board after it beside.
  record=$("$tool" tree "$scratch/tolvane.tre" | awk '/^                e1g1 / { sub(/.*\[record /, ""); sub(/\]/, ""); print; exit }')
  "$browser" "${flags[@]}" --window-size=1200,760 --screenshot="$PWD/docs/tree-page.png" \
    "file://$scratch/tree.html#record=$record" 2>/dev/null
  "$browser" "${flags[@]}" --window-size=1100,700 --screenshot="$PWD/docs/eval-page.png" \
    "file://$scratch/eval.html" 2>/dev/null
  ls -l docs/tree-page.png docs/eval-page.png
  exit 0
fi

(cd "$scratch" && "$maker" large.tre 100000 && "$tool" tree --html large.html large.tre)
# Three loads of each page: the wall time of a whole browser run (start-up
# included) and what the page itself counted from the start of loading to
# its script's end and to the load event; then one run to a screenshot.
for page in tree eval large; do
  size=$(stat -c %s "$scratch/$page.html")
  for run in 1 2 3; do
    start=$(date +%s%N)
    "$browser" "${flags[@]}" --dump-dom "file://$scratch/$page.html" 2>/dev/null >"$scratch/dom"
    end=$(date +%s%N)
    opened=$(grep -o 'data-opened-ms="[0-9]*"' "$scratch/dom" | grep -o '[0-9]*' || echo '?')
    loaded=$(grep -o 'data-loaded-ms="[0-9]*"' "$scratch/dom" | grep -o '[0-9]*' || echo '?')
    echo "$page page ($size bytes), run $run: browser run $(( (end - start) / 1000000 )) ms, page ready after $opened ms, loaded after $loaded ms"
  done
  # A browser run to the painted page, without writing the document back out
  # (which for the large page is most of the run above).
  start=$(date +%s%N)
  "$browser" "${flags[@]}" --window-size=1200,760 --screenshot="$scratch/shot.png" "file://$scratch/$page.html" 2>/dev/null
  end=$(date +%s%N)
  echo "$page page: browser run to a screenshot $(( (end - start) / 1000000 )) ms"
done
