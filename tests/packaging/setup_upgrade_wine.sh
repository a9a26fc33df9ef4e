#!/usr/bin/env bash
# Upgrades in place under Wine, in a fresh prefix of its own, in one scope (for the current user,
# as the setup program installs by default, or for all users with /AllUsers), the way a user
# updates and an administrator scripts it:
#   1. the older setup program is installed silently in that scope;
#   2. with its launcher running, the newer one (/S /WAIT=2) and the older uninstaller must give up
#      with exit code 32 and change nothing: every installed file keeps its bytes, the entry stays,
#      the launcher keeps running;
#   3. run again with its default wait, it must wait until the launcher's window is closed (still
#      running, nothing changed, for several seconds before that), then replace the older version: one "Apps & features" entry, with the newer version; the file that
#      only the older version installed is gone; the uninstaller is the newer one's;
#   4. the Start-menu shortcut starts the upgraded launcher;
#   5. the newer version's silent uninstall leaves nothing that was not there before the older
#      version was installed (expect_setup_gone): not the folder, which a file of the older
#      version's left behind would keep, the shortcut, the entries or the keys, nor a file elsewhere.
# Usage: setup_upgrade_wine.sh user|machine OLDER_SETUP NEWER_SETUP FILE_ONLY_IN_OLDER
#   (FILE_ONLY_IN_OLDER relative to the installation folder, with /)
set -euo pipefail

wanted_scope=$1
older=$(realpath "$2")
newer=$(realpath "$3")
older_only=$4
here=$(cd "$(dirname "$0")" && pwd)
test_name=setup_upgrade_wine
source "$here/wine_prefix.sh"

older_version=$(setup_version "$older")
newer_version=$(setup_version "$newer")
[[ -n $older_version && -n $newer_version ]] || { echo "$test_name: not setup programs' names: $2 $3" >&2; exit 2; }

wine_prefix_extra_cleanup() {
    [[ -n "${setup_pid:-}" ]] && kill "$setup_pid" 2>/dev/null || true
}
start_wine_prefix
use_scope "$wanted_scope"
test_name="setup_upgrade_wine: $scope"

# --- 1. the older version ---
"$wine" "$older" /S "${setup_args[@]}" || fail "the older version's silent installation exited with $?"
"$wineserver" -w
[[ -f $app/$older_only ]] || fail "the older version did not install $older_only"
[[ $(reg_value DisplayVersion "$uninstall_key") == "$older_version" ]] || fail "the older version is not registered"
echo "$test_name: $older_version installed, with $older_only"

# --- 2. the newer one over it, while its launcher runs: nothing changes ---
start_launcher "$(installed_launcher)"
fingerprint >"$work/files-before"
code=0
"$wine" "$newer" /S "${setup_args[@]}" /WAIT=2 || code=$?
[[ $code -eq 32 ]] || fail "the newer setup program exited with $code while the launcher ran, not 32"
fingerprint | cmp -s - "$work/files-before" || fail "files changed while the launcher ran: $(fingerprint | diff "$work/files-before" - | head -5)"
[[ $(reg_value DisplayVersion "$uninstall_key") == "$older_version" ]] || fail "the registered version changed while the launcher ran"
kill -0 "$app_pid" 2>/dev/null || fail "the launcher did not keep running"
# The uninstaller too, run in place (_?=) so that its exit code is its own (otherwise it starts a
# copy of itself and returns at once). NSIS reads `_?=` only unquoted, and `wine` quotes an
# argument that holds a space, so the command line goes through a batch file (win_exit_code).
code=$(win_exit_code "\"$app_win\\Uninstall.exe\" $scope_switch /S /WAIT=1 _?=$app_win")
[[ $code -eq 32 ]] || fail "the uninstaller exited with $code while the launcher ran, not 32"
fingerprint | cmp -s - "$work/files-before" || fail "the uninstaller changed files while the launcher ran"
[[ $(entries) -eq 1 ]] || fail "the uninstaller removed the entry while the launcher ran"
echo "$test_name: with the launcher running, $newer_version's setup and the uninstaller exited with 32 after their wait and changed nothing"

# --- 3. run again, it waits for the window to be closed and then upgrades ---
"$wine" "$newer" /S "${setup_args[@]}" &
setup_pid=$!
# It cannot go on while the launcher runs. A look just after the start would see the same whether
# it waits or not, since nothing has happened yet that early; so for several seconds before the
# window is closed it must still be running, with the older version still registered and its
# files as they were.
still_waiting() {
    kill -0 "$setup_pid" 2>/dev/null || { why="the setup program ended"; return 1; }
    [[ $(reg_value DisplayVersion "$uninstall_key") == "$older_version" ]] ||
        { why="the registered version is '$(reg_value DisplayVersion "$uninstall_key")'"; return 1; }
    fingerprint | cmp -s - "$work/files-before" || { why="the installed files changed"; return 1; }
}
holds_for 8 still_waiting || fail "the upgrade did not wait for the running launcher: $why"
close_app
code=0
wait "$setup_pid" || code=$?
setup_pid=""
"$wineserver" -w
[[ $code -eq 0 ]] || fail "the upgrade exited with $code once the launcher was closed"
[[ $(entries) -eq 1 ]] || fail "$(entries) \"$QUILLORA_DISPLAY_NAME\" entries in Apps & features, not one"
[[ $(reg_value DisplayVersion "$uninstall_key") == "$newer_version" ]] ||
    fail "the registered version is '$(reg_value DisplayVersion "$uninstall_key")', not $newer_version"
[[ ! -e $app/$older_only ]] || fail "the older version's $older_only is left"
/usr/bin/python3 "$here/windows_resources.py" --version "$newer_version" --launcher "$app/bin/$QUILLORA_EXECUTABLE_NAME.exe" \
    --setup "$newer" --uninstaller "$app/Uninstall.exe" >/dev/null || fail "the installed programs are not $newer_version's"
echo "$test_name: upgraded to $newer_version once the launcher was closed: one entry, $older_only gone"

# --- 4. the Start-menu shortcut starts the upgraded launcher ---
start_launcher start /wait "$programs_win\\$QUILLORA_PRODUCT_NAME\\$QUILLORA_DISPLAY_NAME.lnk"
close_app_from_shortcut
echo "$test_name: the Start-menu shortcut starts the upgraded launcher"

# --- 5. uninstall: nothing of either version is left ---
# The entry's UninstallString, as Settings runs it, silently: the uninstaller starts a copy of
# itself and returns at once, so what is waited for is the prefix's every process.
code=$(win_exit_code "$(reg_value UninstallString "$uninstall_key") /S")
[[ $code == 0 ]] || fail "the silent uninstall exited with '$code'"
"$wineserver" -w
[[ ! -e $app ]] || fail "left after uninstalling the upgrade: $(cd "$app" && find . | tr '\n' ' ')"
key_gone "$uninstall_key" || fail "$uninstall_key is left"
expect_setup_gone "uninstalling the upgrade"
echo "$test_name: PASS: $older_version to $newer_version in place; a running launcher is never overwritten; nothing left"
