#!/bin/sh
# Plays two games, one with each colour, between the engine and fairymax in
# xboard on a virtual X display, then checks the saved games and xboard's
# debug log: both games finished, no illegal move or false claim by the
# engine, no protocol error; and the engine's learning file, which must hold
# each game's result once along its moves.
#
# Then two short matches in which xboard's board and the engine's part: one
# from a set-up position, one from opening moves that xboard feeds after
# "force". The engine follows neither, but it answers what it cannot follow,
# so every game must end by itself, soon, and without a crash.
set -u
engine=$1
tree_tool=$2
PATH="$PATH:/usr/games"

for tool in xboard xvfb-run xauth fairymax unshare getent; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d /tmp/tolvane-gui-XXXXXX)
keep=${TOLVANE_GUI_KEEP:-}
trap '[ -n "$keep" ] || rm -rf "$work"' EXIT
mkdir "$work/home"

. "$(dirname "$0")/private_home.sh"
private_or_skip "$work/home"

# One xboard match, named $1, with more options after it: games saved to
# $work/$1.pgn, xboard's debug log in $work/$1.debug, the engine's files in
# $work/$1-engine. The engine thinks a fixed time per move and keeps no GUI
# clock, so xboard must not call its flag; games that go on are adjudicated
# drawn.
match() {
    name=$1
    shift
    mkdir "$work/$name-engine"
    private "$work/home" timeout "${limit:-1500}" xvfb-run -a xboard \
        -fcp "$engine" -fd "$work/$name-engine" -scp fairymax -sd "$work" \
        -matchGames 2 -searchTime 0:02 -autoCallFlag false -adjudicateDrawMoves 20 \
        -xreuse -xreuse2 -popupExitMessage false -soundProgram "" \
        -saveSettingsOnExit false -saveSettingsFile "$work/xboardrc" -autoSaveGames false \
        -saveGameFile "$work/$name.pgn" -debugMode true -nameOfDebugFile "$work/$name.debug" \
        "$@" >"$work/$name.out" 2>&1
}

fail() {
    echo "FAILED: $1"
    echo "--- games"; cat "$work/$name.pgn" 2>/dev/null
    echo "--- xboard output"; cat "$work/$name.out"
    echo "--- end of debug log"; tail -n 60 "$work/$name.debug" 2>/dev/null
    exit 1
}

# The match $name ended with both games scored (xboard's final score counts
# wins, losses and draws), and nothing crashed.
check_finished() {
    [ "$1" -eq 0 ] || fail "xboard ended with status $1"
    score=$(sed -n 's/^xboard: Match Tolvane.* final score \([0-9]*\)-\([0-9]*\)-\([0-9]*\)$/\1 + \2 + \3/p' \
        "$work/$name.out")
    [ -n "$score" ] && [ $(($score)) -eq 2 ] || fail "the match did not end with two games scored"
    grep -E 'exited unexpectedly|Sanitizer|runtime error:|Fatal chess error' "$work/$name.out" "$work/$name.debug" &&
        fail "a program crashed"
}

name=games
match games
check_finished $?
pgn="$work/games.pgn"
debug="$work/games.debug"
[ -s "$pgn" ] || fail "no games were saved"
games=$(grep -c '^\[Result "' "$pgn")
[ "$games" -eq 2 ] || fail "expected 2 games, found $games"
grep -q '^\[Result "\*"\]' "$pgn" && fail "a game was not finished"
grep -E 'Tolvane' "$pgn" >/dev/null || fail "the engine did not take part"
# xboard names forfeits in the game's closing comment.
grep -i -E 'illegal|false|forfeit|invalid' "$pgn" && fail "a game ended by a forfeit"
# The engine is xboard's first program; complaints by the opponent do not count.
grep -E '^[0-9]+ <first *: *(Error|Illegal move)' "$debug" && fail "the engine reported a protocol error"
grep -i -E 'illegal|protocol error' "$debug" | grep -v -E '^[0-9]+ [<>]second' &&
    fail "the debug log shows an illegal move or a protocol error"

echo "two games played:"
grep -E '^\[(White|Black|Result|Termination) ' "$pgn"
grep -E '^\{|\}$' "$pgn" | tail -n 4
# The learning file started empty: every record's net result must be the sum
# of the results of the games through it.
"$tree_tool" results "$pgn" "$work/games-engine/tolvane.tre" >"$work/results.out" 2>&1 ||
    { cat "$work/results.out"; fail "the learning file does not hold the games' results"; }
tail -n 3 "$work/results.out"

# Out of step: xboard sets a position up with "edit", or feeds opening moves
# after "force"; the engine follows neither. Each game must end within a few
# moves, by xboard's verdict on the engine's move or on its "Illegal move"
# reply, long before the watchdog of 300 s would end it.
out_of_step() {
    name=$1
    shift
    started=$(date +%s)
    limit=300 match "$name" "$@"
    check_finished $?
    seconds=$(($(date +%s) - started))
    [ "$seconds" -lt 200 ] || fail "the games took $seconds seconds: the engine left xboard waiting"
    grep -q 'xboard exit' "$work/$name.pgn" "$work/$name.debug" && fail "xboard had to end a game"
    grep -E '^[0-9]+ <first *: *(Illegal move: |Error \(command not supported\): )' "$work/$name.debug" >/dev/null ||
        fail "the engine did not answer what it could not follow"
    echo "out of step ($name), two games in $seconds s:"
    grep -E '^[0-9]+ >first : result ' "$work/$name.debug"
}
printf 'rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2\n' >"$work/position.fen"
out_of_step position -lpf "$work/position.fen"
printf '[Event "opening"]\n[White "?"]\n[Black "?"]\n[Result "*"]\n\n1. e4 e5 2. Nf3 Nc6 *\n' >"$work/opening.pgn"
out_of_step force -lgf "$work/opening.pgn"
exit 0
