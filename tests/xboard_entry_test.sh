#!/bin/sh
# The starter of xboard's engine-list entry: the engine's working files go to
# its data folder, made when missing and kept from run to run, never to the
# folder it was started from. Usage: xboard_entry_test.sh PATH/TO/tolvane-xboard
set -u
entry=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
faults=0
fail() { echo "FAIL: $*"; faults=$((faults + 1)); }
start() {  # start ENV... : the engine from an empty folder, told to quit at once
  (cd "$scratch/here" && echo quit | env -i PATH=/usr/bin:/bin "$@" "$entry")
}
mkdir -p "$scratch/here" "$scratch/home"

start HOME="$scratch/home" | grep "Tolvane - A chess program" >/dev/null || fail "no banner"  # all read: a closed pipe would end the engine early
start HOME="$scratch/home" >/dev/null
[ "$(cat "$scratch/home/.local/share/tolvane/tolvane.id" 2>/dev/null)" = 3 ] ||
  fail "two starts did not count 2 and 3 in ~/.local/share/tolvane/tolvane.id"
[ -z "$(ls -A "$scratch/here")" ] || fail "files written where the engine was started: $(ls -A "$scratch/here")"

start HOME="$scratch/home" XDG_DATA_HOME="$scratch/xdg" >/dev/null
[ -s "$scratch/xdg/tolvane/tolvane.id" ] || fail "XDG_DATA_HOME was not used"
start HOME="$scratch/home" XDG_DATA_HOME=relative/data >/dev/null
[ "$(cat "$scratch/home/.local/share/tolvane/tolvane.id")" = 4 ] || fail "a relative XDG_DATA_HOME was not ignored"
[ ! -e "$scratch/here/relative" ] || fail "a relative XDG_DATA_HOME made a folder"

touch "$scratch/not-a-folder"
if start HOME="$scratch/not-a-folder" >/dev/null 2>&1; then fail "a data folder that cannot be made was not reported"; fi

[ "$faults" -eq 0 ] && echo "tolvane-xboard: sound"
exit "$faults"
