#!/bin/sh
# Plays two games, one with each colour, between the engine and phalanx in
# xboard on a virtual X display, through the match script, whose watcher ends
# a match within seconds when an engine dies and within a minute when the
# game stops. The script checks the games (finished, no illegal move or false
# claim, no error answer) and the engine's learning file, which must hold
# each game's result once along its moves.
#
# Then two short matches in which xboard's board and the engine's part: one
# from a set-up position, one from opening moves that xboard feeds after
# "force". The engine follows neither, but it answers what it cannot follow,
# so every game must end by itself, soon, and without a crash.
set -u
engine=$1
match=$2
. "$(dirname "$0")/gui_common.sh"
needs xboard xvfb-run xauth phalanx unshare getent setsid

run_match games --games 2 --st 1 --draw-moves 15
[ "$status" -eq 0 ] || fail "the match found a fault (status $status)"
grep -i -E 'illegal|protocol error' "$work/games/xboard-debug.log" | grep -v -E '^[0-9]+ [<>]second' &&
    fail "the debug log shows an illegal move or a protocol error"

# Out of step: each game must end within a few moves, by xboard's verdict on
# the engine's move or on its "Illegal move" reply. The match script counts
# those as faults of the engine (status 1); a dead engine or a stalled game
# (status 3) fails here.
out_of_step() {
    name=$1
    shift
    started=$(date +%s)
    run_match "$name" --games 2 --st 1 --draw-moves 20 "$@"
    seconds=$(($(date +%s) - started))
    [ "$status" -le 1 ] || fail "the match ended with status $status"
    # xboard saves no game that ended before its first move: its final score
    # counts every game (wins, losses and draws).
    score=$(sed -n 's/^xboard: Match .* final score \([0-9]*\)-\([0-9]*\)-\([0-9]*\)$/\1 + \2 + \3/p' \
        "$work/$name/xboard.out")
    [ -n "$score" ] && [ $(($score)) -eq 2 ] || fail "the match did not end with two games scored"
    [ "$seconds" -lt 120 ] || fail "the games took $seconds seconds: the engine left xboard waiting"
    grep -q 'xboard exit' "$work/$name/match.pgn" "$work/$name/xboard-debug.log" && fail "xboard had to end a game"
    grep -E '^[0-9]+ <first *: *(Illegal move: |Error \(command not supported\): )' "$work/$name/xboard-debug.log" >/dev/null ||
        fail "the engine did not answer what it could not follow"
    echo "out of step ($name), two games in $seconds s:"
    grep -E '^[0-9]+ >first : result ' "$work/$name/xboard-debug.log"
}
out_of_step position --position 'rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2'
printf '[Event "opening"]\n[White "?"]\n[Black "?"]\n[Result "*"]\n\n1. e4 e5 2. Nf3 Nc6 *\n' >"$work/opening.pgn"
out_of_step force -- -lgf "$work/opening.pgn"
exit 0
