#!/usr/bin/env bash
# Checks a built Debian package without installing it: its control fields, its
# files unpacked into a scratch root (dpkg -x), the manual pages, and the
# programs run from there, the engine-list entry's command included.
#
#     tools/check-package.sh build/tolvane_1.137_amd64.deb
set -euo pipefail
me=$(basename "$0")
[ $# -eq 1 ] && [ -f "$1" ] || { echo "usage: $me PACKAGE.deb" >&2; exit 2; }
deb=$1
faults=0
fail() { echo "$me: $*" >&2; faults=$((faults + 1)); }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tolvane ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
field Depends | grep -q 'libstdc++6' || fail "Depends lacks the C++ runtime: $(field Depends)"
field Description | grep -q 'GPL-3.0-or-later' || fail "the description does not name the licence"
version=$(field Version)

dpkg-deb --ctrl-tarfile "$deb" | tar -x -C "$scratch" ./postinst
grep -q 'touch /usr/share/games/plugins/xboard/tolvane.eng /usr/share/games/plugins/uci/tolvane-uci.eng' "$scratch/postinst" ||
  fail "postinst does not give the engine-list entries the install time"

dpkg -x "$deb" "$root"
for program in tolvane tolvane-uci tolvane-tool tolvane-xboard tolvane-make-voice tolvane-match; do
  [ -x "$root/usr/games/$program" ] || fail "usr/games/$program missing or not executable"
done
for file in usr/share/games/plugins/xboard/tolvane.eng usr/share/games/plugins/uci/tolvane-uci.eng \
            usr/share/games/plugins/logos/tolvane.png \
            usr/share/doc/tolvane/copyright usr/share/doc/tolvane/README.md; do
  [ -s "$root/$file" ] || fail "$file missing"
done
grep -q '^License: GPL-3+' "$root/usr/share/doc/tolvane/copyright" || fail "copyright names no licence"
unexpected=$(cd "$root" && find . -type f | grep -v -E '^\./usr/(games|share/(doc/tolvane|games/plugins|man/man6))/' || true)
[ -z "$unexpected" ] || fail "files outside the expected folders: $unexpected"

for page in tolvane tolvane-tool; do
  [ -s "$root/usr/share/man/man6/$page.6.gz" ] || fail "manual page $page(6) missing"
done
for gz in "$root"/usr/share/man/man6/*.6.gz; do
  page=$(basename "$gz" .6.gz)
  warnings=$(zcat "$gz" | groff -man -Tutf8 -ww -z 2>&1 || true)
  [ -z "$warnings" ] || fail "$page(6) renders with warnings: $warnings"
  zcat "$gz" | grep -q "^\.TH .*\"Tolvane $version\"" || fail "$page(6) does not carry version $version"
done

# The entry's command is a program of the package.
entry=$root/usr/share/games/plugins/xboard/tolvane.eng
[ "$(sed -n 1p "$entry")" = "plugin spec 0.0" ] || fail "tolvane.eng: first line is not the plugin spec"
command=$(sed -n 2p "$entry")
[ -x "$root/usr/games/$command" ] || fail "tolvane.eng names '$command', which the package does not hold"
sed -n 3p "$entry" | grep -q -w chess || fail "tolvane.eng does not offer chess"

# The UCI entry names the UCI engine, which answers the handshake.
uci_entry=$root/usr/share/games/plugins/uci/tolvane-uci.eng
[ "$(sed -n 1p "$uci_entry")" = "plugin spec 0.0" ] || fail "tolvane-uci.eng: first line is not the plugin spec"
uci_command=$(sed -n 2p "$uci_entry")
[ -x "$root/usr/games/$uci_command" ] || fail "tolvane-uci.eng names '$uci_command', which the package does not hold"
sed -n 3p "$uci_entry" | grep -q -w chess || fail "tolvane-uci.eng does not offer chess"
printf 'uci\nquit\n' | "$root/usr/games/$uci_command" | grep -q '^uciok$' || fail "$uci_command does not answer uci"

# The engine from the entry, with a home of its own: it starts, and its
# working files land in the data folder, not where it was started.
home=$scratch/home
mkdir -p "$home" "$scratch/started-here"
banner=$(cd "$scratch/started-here" && echo quit | env -i HOME="$home" PATH=/usr/bin:/bin "$root/usr/games/$command")
echo "$banner" | grep -q "Tolvane - A chess program, v $version " || fail "the engine's banner lacks version $version"
[ -s "$home/.local/share/tolvane/tolvane.id" ] || fail "the entry's engine kept no start-up counter in ~/.local/share/tolvane"
[ -z "$(ls -A "$scratch/started-here")" ] || fail "the entry's engine wrote into the folder it was started from"
xdg=$scratch/xdg
(cd "$scratch/started-here" && echo quit | env -i HOME="$home" XDG_DATA_HOME="$xdg" PATH=/usr/bin:/bin "$root/usr/games/$command" >/dev/null)
[ -s "$xdg/tolvane/tolvane.id" ] || fail "the entry's engine ignored XDG_DATA_HOME"

tool_version=$("$root/usr/games/tolvane-tool" --version)
echo "$tool_version" | grep -q -F "$version" || fail "tolvane-tool --version says '$tool_version', not $version"
"$root/usr/games/tolvane-tool" perft 3 2>/dev/null | grep -q '^Nodes searched: 8902$' || fail "tolvane-tool perft 3 is wrong"

if [ "$faults" -gt 0 ]; then
  echo "$me: $faults fault(s) in $deb" >&2
  exit 1
fi
echo "$me: $deb is sound (version $version, $(cd "$root" && find . -type f | wc -l) files)"
