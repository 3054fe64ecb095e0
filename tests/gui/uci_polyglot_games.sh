#!/bin/sh
# Plays two games, one with each colour, between tolvane-uci and fairymax
# under a real clock (1 minute and 1 second a move for each side): Polyglot
# adapts the UCI engine for xboard, which runs on a virtual X display and
# calls the flag of an engine that runs out of time. Then checks the saved
# games, xboard's debug log and Polyglot's log: both games finished, no
# illegal move, no loss on time, no crash.
set -u
engine=$1
PATH="$PATH:/usr/games"

for tool in xboard xvfb-run xauth fairymax polyglot unshare getent; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d /tmp/tolvane-uci-gui-XXXXXX)
keep=${TOLVANE_GUI_KEEP:-}
trap '[ -n "$keep" ] || rm -rf "$work"' EXIT
mkdir "$work/engine" "$work/home"
. "$(dirname "$0")/private_home.sh"
private_or_skip "$work/home"
pgn="$work/games.pgn"
debug="$work/xboard.debug"
adapter_log="$work/polyglot.log"

# Games that go on past 30 moves are adjudicated drawn: the clock has been
# tested by then, from the opening into the middlegame.
private "$work/home" timeout 1500 xvfb-run -a xboard \
    -fcp "$(command -v polyglot) -noini -ec $engine -ed $work/engine -log true -lf $adapter_log" \
    -fd "$work/engine" -scp fairymax -sd "$work" \
    -matchGames 2 -tc 1 -inc 1 -autoCallFlag true -adjudicateDrawMoves 30 \
    -xreuse -xreuse2 -popupExitMessage false -soundProgram "" \
    -saveSettingsOnExit false -saveSettingsFile "$work/xboardrc" -autoSaveGames false \
    -saveGameFile "$pgn" -debugMode true -nameOfDebugFile "$debug" \
    >"$work/xboard.out" 2>&1
status=$?

fail() {
    echo "FAILED: $1"
    echo "--- games"; cat "$pgn" 2>/dev/null
    echo "--- xboard output"; cat "$work/xboard.out"
    echo "--- end of the debug log"; tail -n 40 "$debug" 2>/dev/null
    echo "--- end of Polyglot's log"; tail -n 40 "$adapter_log" 2>/dev/null
    exit 1
}

[ "$status" -eq 0 ] || fail "xboard ended with status $status"
[ -s "$pgn" ] || fail "no games were saved"
games=$(grep -c '^\[Result "' "$pgn")
[ "$games" -eq 2 ] || fail "expected 2 games, found $games"
grep -q '^\[Result "\*"\]' "$pgn" && fail "a game was not finished"
grep -i -E 'illegal|false|forfeit|invalid' "$pgn" && fail "a game ended by a forfeit"
# A loss on time is the engine's when its own flag fell, whichever colour it had.
awk '/^\[White "/ { white = ($0 ~ /Tolvane/) }
     /flag fell|wins on time/ {
         if (white && ($0 ~ /White.s flag fell|Black wins on time/)) bad = 1
         if (!white && ($0 ~ /Black.s flag fell|White wins on time/)) bad = 1
     }
     END { exit bad }' "$pgn" || fail "the engine lost on time"
grep -E 'Tolvane' "$pgn" >/dev/null || fail "the engine did not take part"
grep -E '^[0-9]+ <first *: *(Error|Illegal move)' "$debug" && fail "the adapter reported an error"
grep -E 'exited unexpectedly|Sanitizer|runtime error:' "$work/xboard.out" "$debug" && fail "a program crashed"
# Every line the engine wrote reached Polyglot; an error line of the engine's own is a fault too.
grep -E 'info string error' "$adapter_log" && fail "the engine refused a line of Polyglot's"
grep -q 'Engine->Adapter: bestmove' "$adapter_log" || fail "Polyglot's log shows no move of the engine"

echo "two games played:"
grep -E '^\[(White|Black|Result|TimeControl) ' "$pgn"
grep -E '^\{|\}$' "$pgn" | tail -n 4
exit 0
