#!/bin/sh
# Runs a command (the GUI test) and then checks that the account's own xboard
# settings file is byte for byte what it was before, or still absent. xboard
# finds that file through the account, whatever HOME says. The command's
# status is passed on when the file is unchanged.
set -u
account_home=$(getent passwd "$(id -u)" | cut -d: -f6)
settings="$account_home/.xboardrc"
copy=$(mktemp /tmp/tolvane-xboardrc-XXXXXX)
trap 'rm -f "$copy"' EXIT
existed=no
if [ -e "$settings" ]; then
    existed=yes
    cp "$settings" "$copy" || { echo "FAILED: cannot copy $settings"; exit 1; }
fi

"$@"
status=$?

if [ "$existed" = yes ]; then
    cmp -s "$settings" "$copy" || { echo "FAILED: $settings was changed"; exit 1; }
elif [ -e "$settings" ]; then
    echo "FAILED: $settings was created"
    exit 1
fi
echo "$settings is unchanged"
exit "$status"
