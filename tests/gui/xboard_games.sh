#!/bin/sh
# Plays two games, one with each colour, between the engine and fairymax in
# xboard on a virtual X display, then checks the saved games and xboard's
# debug log: both games finished, no illegal move or false claim by the
# engine, no protocol error.
set -u
engine=$1
PATH="$PATH:/usr/games"

for tool in xboard xvfb-run xauth fairymax; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d /tmp/tolvane-gui-XXXXXX)
keep=${TOLVANE_GUI_KEEP:-}
trap '[ -n "$keep" ] || rm -rf "$work"' EXIT
mkdir "$work/engine"
pgn="$work/games.pgn"
debug="$work/xboard.debug"

# The engine thinks a fixed time per move and keeps no GUI clock, so xboard
# must not call its flag; games that go on are adjudicated drawn.
HOME="$work" timeout 1500 xvfb-run -a xboard \
    -fcp "$engine" -fd "$work/engine" -scp fairymax -sd "$work" \
    -matchGames 2 -searchTime 0:02 -autoCallFlag false -adjudicateDrawMoves 20 \
    -xreuse -xreuse2 -popupExitMessage false \
    -saveGameFile "$pgn" -debugMode true -nameOfDebugFile "$debug" \
    >"$work/xboard.out" 2>&1
status=$?

fail() {
    echo "FAILED: $1"
    echo "--- games"; cat "$pgn" 2>/dev/null
    echo "--- xboard output"; cat "$work/xboard.out"
    echo "--- end of debug log"; tail -n 60 "$debug" 2>/dev/null
    exit 1
}

[ "$status" -eq 0 ] || fail "xboard ended with status $status"
[ -s "$pgn" ] || fail "no games were saved"
games=$(grep -c '^\[Result "' "$pgn")
[ "$games" -eq 2 ] || fail "expected 2 games, found $games"
grep -q '^\[Result "\*"\]' "$pgn" && fail "a game was not finished"
# xboard names forfeits in the game's closing comment.
grep -i -E 'illegal|false|forfeit|invalid' "$pgn" && fail "a game ended by a forfeit"
grep -E 'Tolvane' "$pgn" >/dev/null || fail "the engine did not take part"
# The engine is xboard's first program; complaints by the opponent do not count.
grep -E '^[0-9]+ <first *: *(Error|Illegal move)' "$debug" && fail "the engine reported a protocol error"
grep -i -E 'illegal|protocol error' "$debug" | grep -v -E '^[0-9]+ [<>]second' &&
    fail "the debug log shows an illegal move or a protocol error"

echo "two games played:"
grep -E '^\[(White|Black|Result|Termination) ' "$pgn"
grep -E '^\{|\}$' "$pgn" | tail -n 4
exit 0
