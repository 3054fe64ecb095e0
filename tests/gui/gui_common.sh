# Sourced by the GUI tests, which set $engine and $match (the match script)
# first. The match script plays the games in xboard on a virtual X display,
# with a home directory of its own, and ends a match within seconds when an
# engine dies and within a minute when the game stops making progress.
PATH="$PATH:/usr/games"

# Skipped (exit 77) where the GUI, the X server or the opponent is missing.
needs() {
    for tool; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed"
            exit 77
        fi
    done
}

work=$(mktemp -d /tmp/tolvane-gui-XXXXXX)
keep=${TOLVANE_GUI_KEEP:-}
trap '[ -n "$keep" ] || rm -rf "$work"' EXIT

# `run_match NAME OPTIONS...`: one match in $work/NAME, its report in
# $work/NAME.out and on standard output, its exit status in $status.
run_match() {
    name=$1
    shift
    bash "$match" --engine "$engine" --dir "$work/$name" "$@" >"$work/$name.out" 2>&1
    status=$?
    echo "== match $name: $*"
    cat "$work/$name.out"
    if [ "$status" -eq 2 ] && grep -q 'no private mount namespace' "$work/$name.out"; then
        echo "skipped: xboard cannot be kept away from the account's settings file"
        exit 77
    fi
}

fail() {
    echo "FAILED: $1"
    echo "--- games"; cat "$work/$name/match.pgn" 2>/dev/null
    echo "--- xboard output"; cat "$work/$name/xboard.out" 2>/dev/null
    echo "--- end of the debug log"; tail -n 40 "$work/$name/xboard-debug.log" 2>/dev/null
    exit 1
}
