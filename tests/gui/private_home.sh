# Sourced by the GUI tests. xboard reads and rewrites the settings file in
# the account's home directory, found through the account and not through
# HOME. `private DIR COMMAND...` runs COMMAND in a mount namespace of its own
# in which that directory is DIR, with HOME=DIR, so xboard can neither read
# nor write the account's real settings; the tests also tell it to save
# nothing. Other users may mount only as root of a user namespace of their
# own; a second one inside it gives xboard the account's own ids back.
account_home=$(getent passwd "$(id -u)" | cut -d: -f6)
if [ "$(id -u)" -eq 0 ]; then
    private_enter="unshare --mount"
    private_back=
else
    private_enter="unshare --user --map-root-user --mount"
    private_back="unshare --user --map-user=$(id -u) --map-group=$(id -g) --"
fi
private() {
    private_home=$1
    shift
    $private_enter sh -c '[ ! -d "$2" ] || mount --bind "$1" "$2" || exit 97; home=$1; shift 2; exec env HOME="$home" "$@"' \
        sh "$private_home" "$account_home" $private_back "$@"
}

# Where no private mount namespace can be made, the test cannot run safely.
private_or_skip() {
    if ! private "$1" true 2>/dev/null; then
        echo "skipped: xboard cannot be kept away from the account's settings file (no private mount namespace)"
        exit 77
    fi
}
