#!/bin/sh
# tolvane-xboard: the engine as xboard's engine list starts it. The engine
# keeps its game file, log, start-up counter and learning file in its working
# directory; started from a GUI's list, that would be wherever the GUI runs
# (usually the home folder). This starts it in a folder of its own instead:
# $XDG_DATA_HOME/tolvane, by default ~/.local/share/tolvane, made if missing.
# Put recorded word files there to hear it speak.
set -e
case "${XDG_DATA_HOME:-}" in
  /*) data=$XDG_DATA_HOME ;;
  *) data=${HOME:?}/.local/share ;;  # a relative value is to be ignored
esac
mkdir -p "$data/tolvane"
cd "$data/tolvane"
exec "$(dirname "$0")/tolvane"
