#!/bin/sh
# Plays two games, one with each colour, between tolvane-uci and phalanx
# under a real clock with flag-fall on: Polyglot adapts the UCI engine for
# xboard, which runs on a virtual X display and calls the flag of an engine
# that runs out of time. The match script checks the games (finished, no
# illegal move, no loss on time, no crash, no line of Polyglot's refused),
# and ends the match within seconds when an engine or the adapter dies.
set -u
engine=$1
match=$2
. "$(dirname "$0")/gui_common.sh"
needs xboard xvfb-run xauth phalanx polyglot unshare getent setsid

# Games that go on past 20 moves are adjudicated drawn: the clock has been
# tested by then, from the opening into the middlegame.
run_match clocked --uci --games 2 --tc "0 0:30" --inc 0.5 --flag --draw-moves 20
[ "$status" -eq 0 ] || fail "the match found a fault (status $status)"
grep -q 'Engine->Adapter: bestmove' "$work/clocked/polyglot.log" || fail "Polyglot's log shows no move of the engine"
exit 0
