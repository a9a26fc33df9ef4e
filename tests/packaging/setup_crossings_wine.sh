#!/usr/bin/env bash
# Where the setup program's two scopes meet, under Wine in a fresh prefix of its own, with the
# answers that docs/packaging.md ("Install scopes") gives; every exit code is read whole:
#   1. installed for the user; then, with that launcher running, /S /AllUsers /WAIT=2 by the same
#      account exits 32 and changes nothing;
#   2. once it is closed, /S /AllUsers (0) removes the per-user installation first: one entry (in
#      HKLM), one shortcut (the all-users one), no per-user folder;
#   3. the setup program for the user (/S) over that installation for all users is refused (1638)
#      and changes nothing;
#   4. the installation for all users is removed by its uninstaller started with no scope (as from
#      Explorer), which takes the scope its folder was installed for: nothing is left.
# Where Wine is not Windows: Wine runs every program with the account's administrator token and
# cannot start one without it, so /AllUsers without the rights (740, nothing changed) cannot be
# reached here; it is reported as skipped, not passed. The Windows runner tries it
# (setup_all_users_refused.ps1).
# Usage: setup_crossings_wine.sh dist/quillora-<version>-win64-setup.exe
set -euo pipefail

setup=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
test_name=setup_crossings_wine
source "$here/wine_prefix.sh"

start_wine_prefix
# setup ARGUMENTS: runs the setup program with them and prints its exit code.
setup() { win_exit_code "\"$(windows_path "$setup")\" $*"; }

# --- 1. per user; for all users while that launcher runs: 32, nothing changed ---
use_scope user
code=$(setup /S)
"$wineserver" -w
[[ $code == 0 ]] || fail "the installation for the user exited with '$code'"
user_app=$app
start_launcher "$(installed_launcher)"
fingerprint >"$work/files-user"
code=$(setup /S /AllUsers /WAIT=2)
[[ $code == 32 ]] || fail "/AllUsers with the per-user launcher running exited with '$code', not 32"
fingerprint | cmp -s - "$work/files-user" || fail "/AllUsers changed the per-user files while its launcher ran"
[[ $(entries) -eq 1 && -n $(reg_value DisplayVersion "$uninstall_key") ]] || fail "/AllUsers changed the entries while the launcher ran"
[[ ! -e "$drive_c/Program Files/$QUILLORA_PRODUCT_NAME" ]] || fail "/AllUsers installed while the per-user launcher ran"
close_app
echo "$test_name: /AllUsers over the same account's per-user installation, its launcher running: exit 32, nothing changed"

# --- 2. for all users once it is closed: the per-user installation goes ---
code=$(setup /S /AllUsers)
"$wineserver" -w
[[ $code == 0 ]] || fail "/AllUsers over the per-user installation exited with '$code'"
use_scope machine
[[ -f $app/bin/$QUILLORA_EXECUTABLE_NAME.exe ]] || fail "/AllUsers did not install into $app_win"
[[ ! -e $user_app ]] || fail "the per-user installation is left: $(cd "$user_app" && find . | head -5 | tr '\n' ' ')"
[[ $(entries) -eq 1 ]] || fail "$(entries) \"$QUILLORA_DISPLAY_NAME\" entries, not one"
[[ -n $(reg_value DisplayVersion "$uninstall_key") ]] || fail "no entry for all users"
[[ $(shortcuts) == "$programs/$QUILLORA_PRODUCT_NAME/$QUILLORA_DISPLAY_NAME.lnk" ]] || fail "the shortcuts are not the all-users one alone: $(shortcuts)"
echo "$test_name: /AllUsers over the same account's per-user installation (exit 0): that one removed; one entry, one shortcut"

# --- 3. per user under the installation for all users: 1638, nothing changed ---
fingerprint >"$work/files-machine"
code=$(setup /S)
"$wineserver" -w
[[ $code == 1638 ]] || fail "the installation for the user under the one for all users exited with '$code', not 1638"
fingerprint | cmp -s - "$work/files-machine" || fail "the refused per-user installation changed files"
[[ ! -e $user_app ]] || fail "the refused per-user installation left $user_app"
[[ $(entries) -eq 1 ]] || fail "$(entries) \"$QUILLORA_DISPLAY_NAME\" entries after the refused per-user installation, not one"
[[ $(shortcuts) == "$programs/$QUILLORA_PRODUCT_NAME/$QUILLORA_DISPLAY_NAME.lnk" ]] || fail "the refused per-user installation changed the shortcuts: $(shortcuts)"
echo "$test_name: for the user under the installation for all users: exit 1638, nothing changed"

# --- 4. the uninstaller started with no scope takes its folder's: nothing left ---
code=$(win_exit_code "\"$app_win\\Uninstall.exe\" /S")
"$wineserver" -w
[[ $code == 0 ]] || fail "the uninstaller with no scope exited with '$code'"
[[ ! -e $app ]] || fail "left in $app_win: $(cd "$app" && find . | head -5 | tr '\n' ' ')"
expect_setup_gone "the uninstaller started with no scope"
echo "$test_name: the uninstaller for all users, started with no scope, removed that installation (exit 0): nothing left"

echo "$test_name: SKIPPED: /AllUsers without administrator rights (exit 740, nothing changed): Wine gives every program the account's administrator token and cannot start one without it"
echo "$test_name: PASS: per user then for all users (32 while running, then the per-user one removed); per user under all users refused (1638); the uninstaller takes its own scope; nothing left"
