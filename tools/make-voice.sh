#!/usr/bin/env bash
# Speaks every word Tolvane uses to announce its moves into DIR as .wav files,
# with espeak-ng, so that speech can be switched on without recordings: start
# the engine with DIR as its working directory.
set -euo pipefail

usage() {
  cat <<EOF
usage: $(basename "$0") [-v VOICE] [-s WORDS_PER_MINUTE] DIR
Writes the word files (1.wav ... 8.wav, a.wav ... h.wav, the piece names,
check, ep, mate, movesto, oo, ooo, prom, stale, takes and at) into DIR,
which is created when missing. Defaults: voice en, 150 words per minute.
When sox is installed, the silence espeak-ng leaves around each word is cut
(the engine waits for every word before it sends its move).
EOF
}

voice=en
speed=150
while getopts "v:s:h" opt; do
  case $opt in
    v) voice=$OPTARG ;;
    s) speed=$OPTARG ;;
    h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -ne 1 ]; then usage >&2; exit 2; fi
dir=$1

if ! command -v espeak-ng >/dev/null; then
  echo "$(basename "$0"): espeak-ng is not installed (Debian: apt-get install espeak-ng)" >&2
  exit 1
fi
mkdir -p "$dir"

# File name (without .wav) and what is said.
words=(
  1 1  2 2  3 3  4 4  5 5  6 6  7 7  8 8
  a a  b b  c c  d d  e e  f f  g g  h h
  knight knight  bishop bishop  rook rook  queen queen  king king
  check check  ep "en passant"  mate mate  movesto "moves to"
  oo castles  ooo "castles long"  prom "promotes to"  stale stalemate
  takes takes  at at
)

trim=false
command -v sox >/dev/null && trim=true
for ((i = 0; i < ${#words[@]}; i += 2)); do
  file="$dir/${words[i]}.wav"
  if $trim; then
    espeak-ng -v "$voice" -s "$speed" -w "$file.raw.wav" "${words[i + 1]}"
    sox "$file.raw.wav" "$file" silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse pad 0 0.05
    rm -f "$file.raw.wav"
  else
    espeak-ng -v "$voice" -s "$speed" -w "$file" "${words[i + 1]}"
  fi
  if [ ! -s "$file" ]; then
    echo "$(basename "$0"): espeak-ng wrote nothing to $file" >&2
    exit 1
  fi
done
echo "wrote $((${#words[@]} / 2)) word files to $dir"
