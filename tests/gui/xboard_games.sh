#!/bin/sh
# Games of the engine against phalanx in xboard on a virtual X display,
# through the match script, whose watcher ends a match within seconds when an
# engine dies and within a minute when the game stops. The match script
# checks every game: finished, no illegal move or false claim, no error
# answer, no loss on time with flag-fall on, and the engine's learning file,
# which must hold each game's result once along its moves.
#
# xboard_games.sh ENGINE MATCH-SCRIPT MODE, MODE one of:
#   clocked   two games under a short classical clock with flag-fall on
#             (10 moves in 15 s), into the second period
#   set-up    two games from a set-up position, and one from opening moves
#             that xboard feeds after "force": each played to a result
#   long      by hand, not in the suite: two games each at 1 minute, at
#             1 minute + 1 second and at 40 moves in 2 minutes, flag-fall on,
#             with the least time left on the engine's clock (20 to 40 min)
set -u
engine=$1
match=$2
mode=$3
. "$(dirname "$0")/gui_common.sh"
needs xboard xvfb-run xauth phalanx unshare getent setsid

clean_match() {
    run_match "$@"
    [ "$status" -eq 0 ] || fail "the match found a fault (status $status)"
}

case $mode in
clocked)
    clean_match clocked --games 2 --tc "10 0:15" --flag --draw-moves 12
    ;;
set-up)
    fen='rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2'
    clean_match position --games 2 --st 1 --draw-moves 12 --position "$fen"
    [ "$(grep -c "^\[FEN \"${fen% * *} " "$work/position/match.pgn")" -eq 2 ] ||
        fail "the games did not start from the set-up position"
    grep -q -E '^[0-9]+ >first *: (setboard|edit)' "$work/position/xboard-debug.log" ||
        fail "xboard did not set the position up in the engine"
    # xboard feeds the opening after "force"; the engine plays on from it.
    # One game: in the second game of a match from a loaded opening, xboard
    # 4.9 fed the engine all four moves but kept three in its own game, so
    # the two boards differed from the start.
    printf '[Event "opening"]\n[White "?"]\n[Black "?"]\n[Result "*"]\n\n1. e4 e5 2. Nf3 Nc6 *\n' >"$work/opening.pgn"
    clean_match force --games 1 --st 1 --draw-moves 12 -- -lgf "$work/opening.pgn"
    grep -q -E '^1\. e4 e5 2\. Nf3 Nc6 ' "$work/force/match.pgn" || fail "the game did not start with the opening"
    ;;
long)
    # Games that go on past 120 moves are adjudicated drawn.
    clean_match sudden-death --games 2 --tc "0 1" --flag --draw-moves 120
    clean_match increment --games 2 --tc "0 1" --inc 1 --flag --draw-moves 120
    clean_match classical --games 2 --tc "40 2" --flag --draw-moves 120
    grep -h "least time left" "$work"/*.out
    ;;
*)
    echo "unknown mode '$mode'"
    exit 2
    ;;
esac
exit 0
