#!/usr/bin/env bash
# Plays a match between Tolvane and another engine in xboard without a display
# (under xvfb-run), alternating colours, and prints each game's result and the
# score. The PGN file, xboard's debug log and the engines' working directories
# stay in the match directory. Exit status 1 when Tolvane made an illegal move
# or a false claim, crashed or hung, or a game did not finish, or when its
# learning file does not hold the games' results (checked with the
# tolvane-tool beside Tolvane); 2 for bad arguments or missing programs.
set -euo pipefail
PATH=$PATH:/usr/games   # Debian puts xboard and fairymax there

me=$(basename "$0")
usage() {
  cat <<EOF
usage: $me [options]
  -n, --games N          games to play (default 2); colours alternate, Tolvane
                         has White in the odd games
  -e, --engine CMD       Tolvane's command (default: the tolvane beside this
                         script, then build/tolvane of its source tree, then
                         tolvane on PATH)
  -o, --opponent CMD     the other engine's command (default fairymax)
  -s, --st SECONDS       think time per move sent to the engines (default 5);
                         Tolvane itself thinks 5 s a move as Black whatever
                         it is sent
  -t, --tc "MOVES MIN"   a classical time control instead, e.g. "40 5";
                         xboard does not call flags either way
  -i, --inc SECONDS      increment per move with --tc
  -d, --draw-moves M     adjudicate a draw after M moves (default 0: off)
  -l, --loss-score CP    adjudicate a loss when both engines score a side
                         below -CP centipawns (default 0: off)
  -m, --max-seconds S    the whole match is a hang after S seconds
                         (default 900 per game)
  -D, --dir DIR          match directory (default: a new temporary one);
                         Tolvane's learning file there carries over
  -h, --help             this text
Leaves DIR/match.pgn, DIR/xboard-debug.log, DIR/tolvane/ (Tolvane's working
files) and DIR/opponent/.
EOF
}

games=2
engine=
opponent=fairymax
st=5
tc=
inc=
draw_moves=0
loss_score=0
max_seconds=
dir=
while [ $# -gt 0 ]; do
  case $1 in
    -n|--games) games=$2; shift ;;
    -e|--engine) engine=$2; shift ;;
    -o|--opponent) opponent=$2; shift ;;
    -s|--st) st=$2; shift ;;
    -t|--tc) tc=$2; shift ;;
    -i|--inc) inc=$2; shift ;;
    -d|--draw-moves) draw_moves=$2; shift ;;
    -l|--loss-score) loss_score=$2; shift ;;
    -m|--max-seconds) max_seconds=$2; shift ;;
    -D|--dir) dir=$2; shift ;;
    -h|--help) usage; exit 0 ;;
    *) echo "$me: unknown option '$1'" >&2; usage >&2; exit 2 ;;
  esac
  shift
done

is_number() { [[ $1 =~ ^[0-9]+$ ]]; }
for value in "$games" "$st" "$draw_moves" "$loss_score" ${inc:+"$inc"} ${max_seconds:+"$max_seconds"}; do
  is_number "$value" || { echo "$me: '$value' is not a whole number" >&2; exit 2; }
done
[ "$games" -ge 1 ] || { echo "$me: at least one game" >&2; exit 2; }
if [ -n "$tc" ] && ! [[ $tc =~ ^[0-9]+\ [0-9]+$ ]]; then
  echo "$me: --tc wants \"MOVES MINUTES\", such as \"40 5\"" >&2; exit 2
fi
: "${max_seconds:=$((900 * games))}"

here=$(cd "$(dirname "$0")" && pwd)
if [ -z "$engine" ]; then
  for candidate in "$here/tolvane" "$here/../build/tolvane"; do
    if [ -x "$candidate" ]; then engine=$candidate; break; fi
  done
  [ -n "$engine" ] || engine=$(command -v tolvane || true)
  [ -n "$engine" ] || { echo "$me: no tolvane found; give --engine" >&2; exit 2; }
fi
# xboard starts the engines in their own directories: make a path absolute.
if [[ $engine == */* && $engine != /* ]]; then engine=$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine"); fi
for program in xboard xvfb-run timeout unshare getent "${engine%% *}" "${opponent%% *}"; do
  command -v "$program" >/dev/null || { echo "$me: '$program' not found" >&2; exit 2; }
done

if [ -z "$dir" ]; then dir=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-match.XXXXXX"); fi
mkdir -p "$dir/tolvane" "$dir/opponent" "$dir/home"
dir=$(cd "$dir" && pwd)
pgn=$dir/match.pgn
log=$dir/xboard-debug.log
rm -f "$pgn" "$log"
# The learning file as it was, so that only this match's games are checked.
learned=$dir/tolvane/tolvane.tre
earlier=$dir/tolvane-before.tre
rm -f "$earlier"
[ ! -f "$learned" ] || cp "$learned" "$earlier"

clock=(-searchTime "$((st / 60)):$(printf %02d $((st % 60)))")
if [ -n "$tc" ]; then
  clock=(-mps "${tc% *}" -tc "${tc#* }")
  [ -z "$inc" ] || clock+=(-inc "$inc")
fi
adjudication=(-adjudicateDrawMoves "$draw_moves")
[ "$loss_score" -eq 0 ] || adjudication+=(-adjudicateLossThreshold "-$loss_score")

# xboard reads and rewrites the settings file in the account's home
# directory, which it finds through the account and not through HOME. It runs
# in a mount namespace of its own in which that directory is DIR/home, and is
# told to save nothing; the user's settings stay out of the match and
# untouched.
# Other users may mount only as root of a user namespace of their own; a
# second one inside it gives xboard the account's own ids back.
account_home=$(getent passwd "$(id -u)" | cut -d: -f6)
enter=(unshare --mount)
back=()
if [ "$(id -u)" -ne 0 ]; then
  enter=(unshare --user --map-root-user --mount)
  back=(unshare --user "--map-user=$(id -u)" "--map-group=$(id -g)" --)
fi
private() {
  "${enter[@]}" sh -c '[ ! -d "$2" ] || mount --bind "$1" "$2" || exit 97; shift 2; exec "$@"' \
    sh "$dir/home" "$account_home" "${back[@]}" "$@"
}
if ! private true 2>/dev/null; then
  echo "$me: cannot keep xboard away from your settings file (no private mount namespace: ${enter[*]} failed)" >&2
  exit 2
fi

# Tolvane is the first engine: xboard gives the first engine White in the odd
# games of a match and names it "first" in its debug log.
status=0
private env HOME="$dir/home" timeout --kill-after=10 "$max_seconds" xvfb-run -a xboard \
  -fcp "$engine" -fd "$dir/tolvane" -scp "$opponent" -sd "$dir/opponent" \
  -matchGames "$games" -xreuse -xreuse2 "${clock[@]}" -autoCallFlag false \
  -testClaims true "${adjudication[@]}" -saveGameFile "$pgn" \
  -debugMode true -nameOfDebugFile "$log" -popupExitMessage false -noGUI \
  -saveSettingsOnExit false -saveSettingsFile "$dir/xboardrc" -autoSaveGames false \
  -soundProgram "" -matchPause 1000 >"$dir/xboard.out" 2>&1 || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "$me: the match did not end within $max_seconds seconds (a hang)" >&2
fi

# Results: one line per game with Tolvane's colour, then the score.
faults=0
[ "$status" -eq 0 ] || faults=1
touch "$pgn"
awk -v games="$games" -v me="$me" '
  function finish() {
    if (round == "") return
    colour = (round % 2 == 1) ? "White" : "Black"
    if (result == "1-0") points = (colour == "White") ? 1 : 0
    else if (result == "0-1") points = (colour == "Black") ? 1 : 0
    else if (result == "1/2-1/2") points = 0.5
    else { points = -1 }
    lost = (points == 0)
    printf "game %d: Tolvane %s  %s - %s  %s %s\n", round, colour, white, black, result, reason
    if (points < 0) { bad = 1; printf "%s: game %d did not finish\n", me, round > "/dev/stderr" }
    else { score += points; played++; if (points == 1) won++; else if (points == 0) lost_n++; else drawn++ }
    if (lost && reason ~ /Forfeit|False|[Ii]llegal|exited|crash/) {
      bad = 1; printf "%s: game %d lost by a fault: %s\n", me, round, reason > "/dev/stderr"
    }
    round = ""; reason = ""
  }
  /^\[Round "/ { finish(); round = $2; gsub(/[^0-9]/, "", round) }
  /^\[White "/ { white = $0; sub(/^\[White "/, "", white); sub(/"\]$/, "", white) }
  /^\[Black "/ { black = $0; sub(/^\[Black "/, "", black); sub(/"\]$/, "", black) }
  /^\[Result "/ { result = $2; gsub(/[^-0-9\/*]/, "", result) }
  /^[^[]/ { if (match($0, /\{[^}]*\} *(1-0|0-1|1\/2-1\/2|\*) *$/)) { reason = substr($0, RSTART, RLENGTH); sub(/ *(1-0|0-1|1\/2-1\/2|\*) *$/, "", reason) } }
  END {
    finish()
    printf "score: Tolvane %.1f of %d (+%d =%d -%d)\n", score, played, won, drawn, lost_n
    if (played < games) { bad = 1; printf "%s: %d of %d games played\n", me, played, games > "/dev/stderr" }
    exit bad
  }' "$pgn" || faults=1

# xboard names Tolvane "first" in its messages and its debug log; the engines'
# standard error (sanitizer reports, fatal errors) lands in xboard.out.
if grep -h -E 'from first machine|first chess program .* exited unexpectedly|Sanitizer|runtime error:|Fatal chess error' \
     "$dir/xboard.out" "$log" >&2; then
  echo "$me: xboard reports a fault (lines above)" >&2
  faults=1
fi
# Tolvane's longest move: from the last line xboard sent it to its move.
awk '/^[0-9]+ >first : / { sent = $1; next }
     /^[0-9]+ <first : move / { if (sent != "" && $1 - sent > longest) longest = $1 - sent; sent = "" }
     END { if (longest > 0) printf "Tolvane'"'"'s longest move: %.1f s\n", longest / 1000 }' "$log"

# Each game's result must be in Tolvane's learning file once, along its moves.
tool=$(dirname "${engine%% *}")/tolvane-tool
before=()
[ ! -f "$earlier" ] || before=("$earlier")
if [ ! -x "$tool" ]; then
  echo "$me: no tolvane-tool beside Tolvane: the learning file is not checked"
elif [ ! -f "$learned" ]; then
  echo "learning file: none written"
elif "$tool" results "$pgn" "$learned" ${before[@]+"${before[@]}"} >"$dir/results.txt" 2>&1; then
  tail -n 3 "$dir/results.txt" | sed 's/^/learning file: /'
else
  cat "$dir/results.txt" >&2
  echo "$me: the learning file does not hold the games' results" >&2
  faults=1
fi
echo "PGN: $pgn"
echo "debug log: $log"
exit "$faults"
