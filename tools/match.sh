#!/usr/bin/env bash
# Plays a match between Tolvane and another engine in xboard without a display
# (under xvfb-run), alternating colours, and prints each game's result and the
# score. The PGN file, xboard's debug log and the engines' working directories
# stay in the match directory. A watcher ends the match within seconds when
# either engine dies, and when xboard's debug log has had no new line for a
# minute, naming the engine and showing the last lines exchanged.
# Exit status 1 when Tolvane made an illegal move or a false claim, lost on
# time with flag-fall on, reported a protocol error, or a game did not finish,
# or when its learning file does not hold the games' results (checked with
# the tolvane-tool beside Tolvane); 2 for bad arguments or missing programs;
# 3 when an engine died, xboard failed or the match stopped making progress.
set -euo pipefail
PATH=$PATH:/usr/games   # Debian puts xboard, phalanx and polyglot there

me=$(basename "$0")
usage() {
  cat <<EOF
usage: $me [options] [-- XBOARD-OPTIONS...]
  -n, --games N          games to play (default 2); colours alternate, Tolvane
                         has White in the odd games
  -e, --engine CMD       Tolvane's command (default: the tolvane, or with
                         --uci the tolvane-uci, beside this script, then in
                         build/ of its source tree, then on PATH)
  -u, --uci              Tolvane is the UCI engine, played through polyglot
                         (its log: DIR/polyglot.log)
  -o, --opponent CMD     the other engine's command (default phalanx)
  -s, --st SECONDS       think time per move sent to the engines (default 5)
  -t, --tc "MOVES MIN"   a classical time control instead, e.g. "40 5" or
                         "40 2:30"; MOVES 0 is the whole game in MIN minutes
  -i, --inc SECONDS      increment per move with --tc, e.g. 1 or 0.5 (MOVES
                         is then ignored)
  -f, --flag             xboard calls the flag of an engine out of time; a
                         loss on time is then Tolvane's fault
  -p, --position FEN     every game starts from this position
  -d, --draw-moves M     adjudicate a draw after M moves (default 0: off)
  -l, --loss-score CP    adjudicate a loss when both engines score a side
                         below -CP centipawns (default 0: off)
  -w, --stall SECONDS    a match whose debug log gains no line for this long
                         has stopped (default 60)
  -m, --max-seconds S    the whole match is a hang after S seconds
                         (default 900 per game)
  -D, --dir DIR          match directory (default: a new temporary one);
                         Tolvane's learning file there carries over
  -h, --help             this text
Options after -- go to xboard as they are (e.g. -- -lgf opening.pgn).
Leaves DIR/match.pgn, DIR/xboard-debug.log, DIR/tolvane/ (Tolvane's working
files) and DIR/opponent/.
EOF
}

games=2
engine=
uci=
opponent=phalanx
st=5
tc=
inc=
flag=
position=
draw_moves=0
loss_score=0
stall=60
max_seconds=
dir=
extra=()
while [ $# -gt 0 ]; do
  case $1 in
    -n|--games) games=$2; shift ;;
    -e|--engine) engine=$2; shift ;;
    -u|--uci) uci=yes ;;
    -o|--opponent) opponent=$2; shift ;;
    -s|--st) st=$2; shift ;;
    -t|--tc) tc=$2; shift ;;
    -i|--inc) inc=$2; shift ;;
    -f|--flag) flag=yes ;;
    -p|--position) position=$2; shift ;;
    -d|--draw-moves) draw_moves=$2; shift ;;
    -l|--loss-score) loss_score=$2; shift ;;
    -w|--stall) stall=$2; shift ;;
    -m|--max-seconds) max_seconds=$2; shift ;;
    -D|--dir) dir=$2; shift ;;
    -h|--help) usage; exit 0 ;;
    --) shift; extra=("$@"); break ;;
    *) echo "$me: unknown option '$1'" >&2; usage >&2; exit 2 ;;
  esac
  shift
done

is_number() { [[ $1 =~ ^[0-9]+$ ]]; }
for value in "$games" "$st" "$draw_moves" "$loss_score" "$stall" ${max_seconds:+"$max_seconds"}; do
  is_number "$value" || { echo "$me: '$value' is not a whole number" >&2; exit 2; }
done
[ "$games" -ge 1 ] || { echo "$me: at least one game" >&2; exit 2; }
[ "$stall" -ge 1 ] || { echo "$me: --stall wants at least a second" >&2; exit 2; }
if [ -n "$tc" ] && ! [[ $tc =~ ^[0-9]+\ [0-9]+(:[0-5][0-9])?$ ]]; then
  echo "$me: --tc wants \"MOVES MINUTES[:SECONDS]\", such as \"40 5\"" >&2; exit 2
fi
if [ -n "$inc" ] && ! [[ $inc =~ ^[0-9]+(\.[0-9]+)?$ ]]; then
  echo "$me: --inc wants seconds, such as 1 or 0.5" >&2; exit 2
fi
: "${max_seconds:=$((900 * games))}"

here=$(cd "$(dirname "$0")" && pwd)
program=tolvane
[ -z "$uci" ] || program=tolvane-uci
if [ -z "$engine" ]; then
  for candidate in "$here/$program" "$here/../build/$program"; do
    if [ -x "$candidate" ]; then engine=$candidate; break; fi
  done
  [ -n "$engine" ] || engine=$(command -v "$program" || true)
  [ -n "$engine" ] || { echo "$me: no $program found; give --engine" >&2; exit 2; }
fi
# xboard starts the engines in their own directories: make a path absolute.
absolute() {
  if [[ $1 == */* && $1 != /* ]]; then echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; else echo "$1"; fi
}
engine=$(absolute "$engine")
opponent=$(absolute "$opponent")
needed=(xboard xvfb-run unshare getent setsid "${engine%% *}" "${opponent%% *}")
[ -z "$uci" ] || needed+=(polyglot)
for program in "${needed[@]}"; do
  command -v "$program" >/dev/null || { echo "$me: '$program' not found" >&2; exit 2; }
done

if [ -z "$dir" ]; then dir=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-match.XXXXXX"); fi
mkdir -p "$dir/tolvane" "$dir/opponent" "$dir/home"
dir=$(cd "$dir" && pwd)
pgn=$dir/match.pgn
log=$dir/xboard-debug.log
adapter_log=$dir/polyglot.log
ends=$dir/ends
rm -rf "$pgn" "$log" "$adapter_log" "$ends"
mkdir "$ends"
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
start=()
if [ -n "$position" ]; then
  printf '%s\n' "$position" >"$dir/position.fen"
  start=(-lpf "$dir/position.fen")
fi

# Every engine runs under this wrapper, which notes how it ended in
# DIR/ends/NAME.PID: "STATUS SECONDS". The watcher below tells an engine that
# died from one that xboard told to quit by counting the quit lines xboard
# sent. Signals xboard sends go on to the engine, so that the wrapper stays
# until the engine ends.
wrapper=$dir/engine-ends.sh
cat >"$wrapper" <<'EOF'
#!/bin/sh
ends=$1 name=$2
shift 2
# A command run in the background reads /dev/null unless given a descriptor.
exec 3<&0
"$@" <&3 3<&- &
child=$!
exec 3<&-
trap 'kill -INT $child 2>/dev/null' INT
trap 'kill -TERM $child 2>/dev/null' TERM
while :; do
  wait "$child"
  status=$?
  kill -0 "$child" 2>/dev/null || break
done
echo "$status $(date +%s)" >"$ends/$name.$$"
exit "$status"
EOF
chmod +x "$wrapper"
first=("$wrapper" "$ends" first "$engine")
if [ -n "$uci" ]; then
  # Polyglot reads the engine's command from its settings file, where the
  # wrapper's words need no quoting.
  cat >"$dir/polyglot.ini" <<EOF
[PolyGlot]
EngineCommand = $wrapper $ends uci $engine
EngineDir = $dir/tolvane
Log = true
LogFile = $adapter_log
[Engine]
EOF
  first=("$wrapper" "$ends" first "$(command -v polyglot)" "$dir/polyglot.ini")
fi
second=("$wrapper" "$ends" second "$opponent")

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
private=("${enter[@]}" sh -c '[ ! -d "$2" ] || mount --bind "$1" "$2" || exit 97; shift 2; exec "$@"'
         sh "$dir/home" "$account_home" ${back[@]+"${back[@]}"})
if ! "${private[@]}" true 2>/dev/null; then
  echo "$me: cannot keep xboard away from your settings file (no private mount namespace: ${enter[*]} failed)" >&2
  exit 2
fi

# The engines as the report names them: xboard calls Tolvane "first" and the
# opponent "second"; "uci" is the UCI engine behind Polyglot.
describe() {
  case $1 in
    first) if [ -n "$uci" ]; then echo "Polyglot (Tolvane's adapter)"; else echo "Tolvane ($engine)"; fi ;;
    uci) echo "Tolvane ($engine, behind Polyglot)" ;;
    second) echo "the opponent ($opponent)" ;;
  esac
}
ending() {
  local status=$1
  if [ "$status" -gt 128 ]; then
    echo "killed by signal $((status - 128)) ($(kill -l "$((status - 128))" 2>/dev/null || echo '?'))"
  else
    echo "exited with status $status"
  fi
}
quits() {
  local count
  count=$(grep -c -E "^[0-9]+ >$1 *: quit\$" "$log" 2>/dev/null) || true
  echo "${count:-0}"
}

# Prints the engine that ended without being told to quit, or that crashed,
# with how it ended; fails when every engine that ended did so cleanly.
dead_engine() {
  local name side count told record status when
  for name in first uci second; do
    set -- "$ends/$name".*
    [ -e "$1" ] || continue
    count=$#
    side=$name
    [ "$name" != uci ] || side=first
    told=$(quits "$side")
    for record in "$@"; do
      read -r status when <"$record"
      # A crash is a crash even when it comes after the quit line.
      case $status in 132|134|135|136|139)
        echo "$name $status $when"; return 0 ;;
      esac
    done
    if [ "$count" -gt "$told" ]; then
      # xboard logs a line before it sends it: look again a moment later.
      sleep 1
      told=$(quits "$side")
      if [ "$count" -gt "$told" ]; then
        record=$(ls -t "$ends/$name".* | head -n 1)
        read -r status when <"$record"
        echo "$name $status $when"
        return 0
      fi
    fi
  done
  return 1
}

last_lines() {
  echo "--- the last lines exchanged (xboard's debug log, ms since its start):"
  grep -E '^[0-9]+ [<>](first|second) *:' "$log" 2>/dev/null | grep -v -E '>(first|second) *: (accepted|rejected) ' |
    tail -n 20 || true
  if [ -n "$uci" ] && [ -f "$adapter_log" ]; then
    echo "--- the end of Polyglot's log:"
    tail -n 12 "$adapter_log"
  fi
}

# xboard, the X server and the engines share a session of their own, so that
# the watcher can end them all at once.
group=
stop_group() {
  [ -n "$group" ] || return 0
  kill -TERM -- "-$group" 2>/dev/null || true
  for _ in 1 2 3 4 5; do
    kill -0 -- "-$group" 2>/dev/null || break
    sleep 1
  done
  kill -KILL -- "-$group" 2>/dev/null || true
  group=
}
trap stop_group EXIT
trap 'stop_group; exit 3' INT TERM

# Tolvane is the first engine: xboard gives the first engine White in the odd
# games of a match and names it "first" in its debug log.
setsid "${private[@]}" env HOME="$dir/home" xvfb-run -a xboard \
  -fcp "${first[*]}" -fd "$dir/tolvane" -scp "${second[*]}" -sd "$dir/opponent" \
  -matchGames "$games" -xreuse -xreuse2 "${clock[@]}" -autoCallFlag "$([ -n "$flag" ] && echo true || echo false)" \
  -testClaims true "${adjudication[@]}" ${start[@]+"${start[@]}"} -saveGameFile "$pgn" \
  -debugMode true -nameOfDebugFile "$log" -popupExitMessage false -ponderNextMove false \
  -saveSettingsOnExit false -saveSettingsFile "$dir/xboardrc" -autoSaveGames false \
  -soundProgram "" -matchPause 1000 ${extra[@]+"${extra[@]}"} >"$dir/xboard.out" 2>&1 &
group=$!

# The watcher: a second at a time, until xboard ends.
problem=
started=$SECONDS
quiet_since=$SECONDS
last_size=-1
while kill -0 "$group" 2>/dev/null; do
  sleep 1
  if dead=$(dead_engine); then
    read -r name status when <<<"$dead"
    problem="$(describe "$name") died: $(ending "$status"), $(( $(date +%s) - when )) s before the watcher ended the match"
    break
  fi
  size=$(stat -c %s "$log" 2>/dev/null || echo 0)
  if [ "$size" != "$last_size" ]; then
    last_size=$size
    quiet_since=$SECONDS
  elif [ $((SECONDS - quiet_since)) -ge "$stall" ]; then
    # The engine on move is the last one xboard sent "go" or a move to.
    side=$(grep -E '^[0-9]+ >(first|second) *: (go|(usermove )?[a-h][1-8][a-h][1-8][qrbn]?)$' "$log" 2>/dev/null |
      tail -n 1 | sed -E 's/^[0-9]+ >(first|second).*/\1/')
    problem="the match stopped: no new line in xboard's debug log for $stall s, and no engine died"
    [ -z "$side" ] || problem="$problem; xboard was waiting for a move of $(describe "$side")"
    break
  fi
  if [ $((SECONDS - started)) -ge "$max_seconds" ]; then
    problem="the match did not end within $max_seconds seconds (a hang)"
    break
  fi
done
status=0
if [ -n "$problem" ]; then
  # The lines as they were, before ending xboard adds its own.
  exchanged=$(last_lines)
  stop_group
  wait "$group" 2>/dev/null || true
  echo "$me: $problem, $((SECONDS - started)) s into the match" >&2
  echo "$exchanged" >&2
  echo "--- games: $pgn, debug log: $log, xboard's output: $dir/xboard.out" >&2
  exit 3
fi
wait "$group" || status=$?
group=
if [ "$status" -ne 0 ]; then
  echo "$me: xboard ended with status $status" >&2
  tail -n 20 "$dir/xboard.out" >&2
  last_lines >&2
  exit 3
fi

# Results: one line per game with Tolvane's colour, then the score.
faults=0
touch "$pgn"
awk -v games="$games" -v me="$me" -v flag="$flag" '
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
    if (lost && flag == "yes" && reason ~ /on time|flag fell/) {
      bad = 1; printf "%s: game %d lost on time: %s\n", me, round, reason > "/dev/stderr"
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
if grep -E '^[0-9]+ <first *: *(Error|Illegal move)' "$log" >&2; then
  echo "$me: Tolvane answered xboard with an error (lines above)" >&2
  faults=1
fi
if [ -n "$uci" ]; then
  if grep -E 'info string error' "$adapter_log" >&2; then
    echo "$me: Tolvane refused a line of Polyglot's (lines above)" >&2
    faults=1
  fi
fi
# Tolvane's longest move: from the last line xboard sent it to its move.
awk '/^[0-9]+ >first : / { sent = $1; next }
     /^[0-9]+ <first : move / { if (sent != "" && $1 - sent > longest) longest = $1 - sent; sent = "" }
     END { if (longest > 0) printf "Tolvane'"'"'s longest move: %.1f s\n", longest / 1000 }' "$log"
# Under a clock, the least time Tolvane's clock showed: what xboard told it
# before its moves, and told the opponent after them (centiseconds).
if [ -n "$tc" ]; then
  awk '/^[0-9]+ >first *: time [0-9-]+$/ || /^[0-9]+ >second *: otim [0-9-]+$/ {
         if (least == "" || $NF + 0 < least) least = $NF + 0 }
       END { if (least != "") printf "Tolvane'"'"'s least time left: %.2f s\n", least / 100 }' "$log"
fi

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
