# Sourced by the setup program's tests: a fresh 64-bit Wine prefix of their own in $work/prefix, on
# a virtual X server, and the helpers they share. The caller sets `work` (a scratch folder) and
# `test_name`, and calls start_wine_prefix; wine_prefix_cleanup ends what it started.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xvfb.sh"

export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko (their installers would ask for a download), and no menu entries or file
# associations written into this machine's own desktop for the shortcut the installer makes.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# No WINEPATH: the installed launcher must find every DLL it needs in its own folder.
unset WINEPATH
wine=$(command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
drive_c=$WINEPREFIX/drive_c
programs=$drive_c/ProgramData/Microsoft/Windows/"Start Menu"/Programs
app="$drive_c/Program Files/Quillora"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillora'

fail() {
    printf '%s: FAIL: %s\n' "$test_name" "$*" >&2
    exit 1
}

start_wine_prefix() {
    start_xvfb 1280x800x24
    "$wine" wineboot --init >/dev/null 2>&1
    "$wineserver" -w
    [[ -d $programs ]] || fail "the fresh prefix has no all-users Start menu at $programs"
}

wine_prefix_cleanup() {
    "$wineserver" -k 2>/dev/null || true
    stop_xvfb
}

# `wine reg` prints CRLF lines.
reg_query() { "$wine" reg query "$@" 2>/dev/null | tr -d '\r'; }

# The REG_SZ value named $1 of the registry key $2.
reg_value() { reg_query "$2" | sed -n "s/^ *$1 *REG_SZ *//p"; }

# The version a setup program's file name carries.
setup_version() { basename "$1" | sed -n 's/^quillora-\(.*\)-win64-setup\.exe$/\1/p'; }
