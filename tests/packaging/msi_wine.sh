#!/usr/bin/env bash
# Tries the launcher's MSI under Wine 10's msiexec, in a fresh prefix of its own, the way an
# administrator deploys it (msiexec /qn), with every exit code read whole (win_exit_code):
#   1. a silent per-machine install (0): the installed files are the MSI's File table, byte for
#      byte; the Start-menu shortcut (the display name) starts the launcher in bin\; the Uninstall
#      entry's name, version, publisher, icon, no Modify, install folder and uninstall command;
#   2. the shortcut starts the launcher, which shows its window and exits 0 when it is closed;
#   3. uninstalled by the package (0): nothing of it is left;
#   4. the older version (N-1) installed (0), then upgraded to this one (0): one entry, with this
#      version; the file that only the older version installed is gone;
#   5. the older version over this one is refused (1603), with the package's sentence, and changes
#      nothing;
#   6. uninstalled by ProductCode (0); again, 1605 (not installed); nothing left;
#   7. one product on a machine: over the setup program's installation, for all users (/AllUsers)
#      or for the account that runs msiexec, the MSI is refused (1603), with its sentence, and
#      changes nothing; the setup program's QuietUninstallString removes that installation (0);
#      over the MSI's installation the setup program is refused (1638) and changes nothing, per
#      user and for all users alike; the MSI then uninstalls and nothing is left.
# Where Wine differs from Windows (see also docs/packaging.md):
#   - Wine's msi puts a per-machine shortcut in the user's Start menu
#     (C:\users\<user>\AppData\Roaming\...), Windows in the all-users one (C:\ProgramData\...);
#     the test looks for it in both;
#   - reinstalling the same version returns 0 under Wine, 1638 on Windows (not tried here);
#   - files in use are replaced under Wine; Windows asks the Restart Manager or returns 3010.
# Usage: msi_wine.sh OLDER_MSI NEWER_MSI NEWER_SETUP FILE_ONLY_IN_OLDER
#   (FILE_ONLY_IN_OLDER relative to the installation folder, with /)
set -euo pipefail

older=$(realpath "$1")
newer=$(realpath "$2")
setup=$(realpath "$3")
older_only=$4
here=$(cd "$(dirname "$0")" && pwd)
test_name=msi_wine
source "$here/wine_prefix.sh"
exe=$QUILLORA_EXECUTABLE_NAME.exe

msi_version() { basename "$1" | sed -n "s/^$QUILLORA_EXECUTABLE_NAME-\\(.*\\)-x64\\.msi\$/\\1/p"; }
msi_property() { msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"; }
older_version=$(msi_version "$older")
newer_version=$(msi_version "$newer")
[[ -n $older_version && -n $newer_version ]] || { echo "$test_name: not MSIs' names: $1 $2" >&2; exit 2; }
older_code=$(msi_property "$older" ProductCode)
newer_code=$(msi_property "$newer" ProductCode)
[[ -n $older_code && -n $newer_code ]] || { echo "$test_name: no ProductCode in the MSIs" >&2; exit 2; }
msi_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$newer_code"
older_msi_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$older_code"

start_wine_prefix
# A DWORD value of a key, as `reg` prints it (0x1).
reg_dword() { reg_query "$2" | sed -n "s/^ *$1 *REG_DWORD *//p"; }

# msiexec ARGUMENTS...: runs msiexec silently with a verbose log ($work/msiexec.log) and prints
# its exit code.
msiexec() {
    rm -f "$work/msiexec.log"
    win_exit_code "msiexec $* /qn /l*v \"$(windows_path "$work/msiexec.log")\""
}
# expect_exit CODE WHAT ARGUMENTS...: msiexec ARGUMENTS... must exit with CODE.
expect_exit() {
    local expected=$1 what=$2 code
    shift 2
    code=$(msiexec "$@")
    "$wineserver" -w
    [[ $code == "$expected" ]] ||
        fail "$what exited with '$code', not $expected: $(cat "$work/command.log"; tail -n 30 "$work/msiexec.log" 2>/dev/null)"
}
# A refusal's cause must show in the log. Windows writes the launch condition's sentence there
# (and shows it without /qn); Wine's msi writes neither, so the property that the condition tests is
# looked for instead, and msi_tables.sh checks each sentence in the LaunchCondition table.
expect_in_log() {
    tr -d '\r' <"$work/msiexec.log" | grep -F "$1" >/dev/null ||
        fail "the log does not say \"$1\": $(tr -d '\r' <"$work/msiexec.log" | grep -F "${1%% *}" | tail -n 3)"
}
# The Start-menu shortcut: Windows puts a per-machine one in the all-users Start menu, Wine's msi
# in the user's.
find_shortcut() {
    find "$programs" "$drive_c"/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs \
        -name "$QUILLORA_DISPLAY_NAME.lnk" 2>/dev/null | head -n1 || true
}
# Nothing of the launcher is left: no folder, shortcut, entry or registry key, no path on C: that
# was not there before the first installation (but the chime that the launcher copies to the
# user's temporary folder to play it, the setup program's uninstaller's temporary folder, which
# Windows deletes at the next restart, and the user's programs folder, %LOCALAPPDATA%\Programs, a
# folder of Windows' own that the setup program's per-user installation created), and the
# registry names the product by neither of its names.
expect_nothing_left() {
    [[ ! -e $app ]] || fail "left after $1: $(cd "$app" && find . | tr '\n' ' ')"
    [[ -z $(find_shortcut) ]] || fail "the shortcut is left after $1: $(find_shortcut)"
    [[ $(entries) -eq 0 ]] || fail "$(entries) \"$QUILLORA_DISPLAY_NAME\" entries are left after $1"
    local added
    added=$(comm -13 "$work/before" <(snapshot) |
        grep -Ev -e '^\./users/[^/]+/AppData/Local/Temp/quillora-[^/]*-corporate\.mp3$' \
            -e '^\./users/[^/]+/AppData/Local/Temp/ns[^/]*\.tmp(/Uninstall\.exe)?$' -e '^\./users/[^/]+/AppData/Local/Programs$' || true)
    [[ -z $added ]] || fail "paths left on C: after $1 that were not there before: $added"
    grep -ilF -e "$QUILLORA_PRODUCT_NAME" -e "$QUILLORA_DISPLAY_NAME" "$WINEPREFIX"/system.reg "$WINEPREFIX"/user.reg &&
        fail "the registry still names $QUILLORA_PRODUCT_NAME or $QUILLORA_DISPLAY_NAME after $1"
    return 0
}

# --- 1. a silent install into the fresh prefix ---
expect_exit 0 "the silent installation of $newer_version" /i "\"$(windows_path "$newer")\""
# The installed files are the File table's, byte for byte, and no more.
msiextract -C "$work/extracted" "$newer" >/dev/null
table_files=$(msiinfo export "$newer" File | tr -d '\r' | tail -n +4 | wc -l)
installed_files=$(cd "$app" && find . -type f | wc -l)
[[ $table_files -eq $installed_files ]] || fail "$installed_files files installed, the File table has $table_files"
diff -r "$work/extracted/$QUILLORA_PRODUCT_NAME" "$app" >"$work/diff" || fail "the installation differs from the MSI's files: $(head -5 "$work/diff")"
echo "$test_name: $newer_version installed silently (exit 0): the $installed_files files of its File table"

# The shortcut starts the installed launcher in its own folder.
shortcut=$(find_shortcut)
[[ -n $shortcut ]] || fail "no \"$QUILLORA_DISPLAY_NAME\" shortcut in a Start menu"
/usr/bin/python3 "$here/lnk.py" "$shortcut" >"$work/shortcut"
[[ $(sed -n 's/^target=//p' "$work/shortcut") == "$(installed_launcher)" ]] ||
    fail "the shortcut's target is not the installed $exe: $(cat "$work/shortcut")"
[[ $(sed -n 's/^working_dir=//p' "$work/shortcut" | sed 's/\\$//') == "$app_win\\bin" ]] ||
    fail "the shortcut's working folder is not the launcher's: $(cat "$work/shortcut")"
echo "$test_name: shortcut ${shortcut#"$drive_c"/}: $(installed_launcher) in $app_win\\bin"

# The Uninstall entry. Windows Installer writes no DisplayIcon: Settings shows the ProductIcon it
# registers from ARPPRODUCTICON, a copy of the logo in its cache.
entry=$(reg_query "$msi_key") || fail "no $msi_key"
value() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" <<<"$entry"; }
[[ $(value DisplayName) == "$QUILLORA_DISPLAY_NAME" ]] || fail "DisplayName is '$(value DisplayName)'"
[[ $(value DisplayVersion) == "$newer_version" ]] || fail "DisplayVersion is '$(value DisplayVersion)', not $newer_version"
[[ $(value Publisher) == "$QUILLORA_PUBLISHER" ]] || fail "Publisher is '$(value Publisher)'"
[[ $(value NoModify) == 0x1 ]] || fail "NoModify is '$(value NoModify)', not 1"
[[ $(value WindowsInstaller) == 0x1 ]] || fail "WindowsInstaller is '$(value WindowsInstaller)'"
[[ $(value InstallLocation) == "$app_win\\" ]] || fail "InstallLocation is '$(value InstallLocation)'"
[[ $(value UninstallString) == "MsiExec.exe /X$newer_code" ]] || fail "UninstallString is '$(value UninstallString)'"
icon=$(reg_query 'HKLM\Software\Classes\Installer\Products' /s | sed -n 's/^ *ProductIcon *REG_SZ *//p' | grep -F "$newer_code" | head -n1)
[[ -n $icon ]] || fail "no ProductIcon registered for $newer_code"
icon_file=$drive_c/$(sed 's/^C:\\//; s/\\/\//g' <<<"$icon")
cmp -s "$icon_file" "$here/../../assets/quillora.ico" || fail "the ProductIcon $icon is not the logo"
echo "$test_name: $msi_key: $QUILLORA_DISPLAY_NAME $newer_version by $QUILLORA_PUBLISHER, the logo, no Modify"

# --- 2. the shortcut starts the launcher ---
start_launcher start /wait "$(sed 's/^\.\///; s/\//\\/g; s/^/C:\\/' <<<"${shortcut#"$drive_c"/}")"
# Closed once it is ready, as a user would: a window closed while Wine still sets it up may miss it.
wait_ready_face "$window" >/dev/null || fail "the launcher's ready face never came"
close_app_from_shortcut
echo "$test_name: the shortcut showed \"$QUILLORA_DISPLAY_NAME\", which ended when it was closed"

# --- 3. uninstall by the package ---
expect_exit 0 "the uninstallation by the package" /x "\"$(windows_path "$newer")\""
expect_nothing_left "msiexec /x PACKAGE"
echo "$test_name: uninstalled by the package (exit 0): nothing left"

# --- 4. N-1, then the upgrade to N ---
expect_exit 0 "the silent installation of $older_version" /i "\"$(windows_path "$older")\""
[[ -f $app/$older_only ]] || fail "$older_version did not install $older_only"
[[ $(reg_value DisplayVersion "$older_msi_key") == "$older_version" ]] || fail "$older_version is not registered"
expect_exit 0 "the upgrade from $older_version to $newer_version" /i "\"$(windows_path "$newer")\""
[[ $(entries) -eq 1 ]] || fail "$(entries) \"$QUILLORA_DISPLAY_NAME\" entries after the upgrade, not one"
[[ $(reg_value DisplayVersion "$msi_key") == "$newer_version" ]] || fail "the upgrade did not register $newer_version"
key_gone "$older_msi_key" || fail "$older_version's entry is left after the upgrade"
[[ ! -e $app/$older_only ]] || fail "$older_version's $older_only is left after the upgrade"
fingerprint >"$work/files-newer"
diff <(cd "$app" && find . -type f | sort) <(cd "$work/extracted/$QUILLORA_PRODUCT_NAME" && find . -type f | sort) >/dev/null ||
    fail "the upgraded installation is not $newer_version's files"
echo "$test_name: $older_version upgraded to $newer_version (exit 0): one entry, $older_only gone"

# --- 5. the downgrade is refused ---
expect_exit 1603 "installing $older_version over $newer_version" /i "\"$(windows_path "$older")\""
expect_in_log "WIX_DOWNGRADE_DETECTED = $newer_code"
fingerprint | cmp -s - "$work/files-newer" || fail "the refused downgrade changed files"
[[ $(entries) -eq 1 && $(reg_value DisplayVersion "$msi_key") == "$newer_version" ]] || fail "the refused downgrade changed the entry"
echo "$test_name: $older_version over $newer_version refused (exit 1603, a newer version detected), nothing changed"

# --- 6. uninstall by ProductCode ---
expect_exit 0 "the uninstallation by ProductCode" /x "$newer_code"
expect_nothing_left "msiexec /x $newer_code"
expect_exit 1605 "the uninstallation of a product that is not installed" /x "$newer_code"
echo "$test_name: uninstalled by ProductCode (exit 0; again 1605): nothing left"

# --- 7. one product on a machine ---
# The MSI over the setup program's installation, in either scope: refused, nothing changed. The
# property that found it is the sentence's cause in the log (expect_in_log).
for scope in machine user; do
    use_scope "$scope"
    code=$(win_exit_code "\"$(windows_path "$setup")\" /S ${setup_args[*]}")
    "$wineserver" -w
    [[ $code == 0 ]] || fail "the setup program ($scope) exited with '$code'"
    [[ $(reg_value DisplayVersion "$uninstall_key") == "$newer_version" ]] || fail "the setup program ($scope) did not register itself"
    fingerprint >"$work/files-setup"
    expect_exit 1603 "the MSI over the setup program's installation ($scope)" /i "\"$(windows_path "$newer")\""
    # (Wine's log ends the value at the uninstaller's closing quote.)
    case $scope in
    machine) expect_in_log "QUILLORA_SETUP_EXE_INSTALLED = \"$app_win\\Uninstall.exe" ;;
    user) expect_in_log "QUILLORA_SETUP_EXE_USER_INSTALLED = \"$app_win\\Uninstall.exe" ;;
    esac
    fingerprint | cmp -s - "$work/files-setup" || fail "the refused MSI changed the setup program's files ($scope)"
    [[ $(entries) -eq 1 ]] || fail "$(entries) \"$QUILLORA_DISPLAY_NAME\" entries after the refused MSI ($scope), not one"
    key_gone "$msi_key" || fail "the refused MSI registered itself ($scope)"
    # The setup program's QuietUninstallString, as a deployment tool runs it, waited for: it
    # removes that installation and gives its own exit code.
    quiet=$(reg_value QuietUninstallString "$uninstall_key")
    [[ -n $quiet ]] || fail "the setup program's entry ($scope) has no QuietUninstallString"
    code=$(win_exit_code "$quiet")
    [[ $code == 0 ]] || fail "the setup program's QuietUninstallString ($scope) exited with '$code': $(cat "$work/command.log")"
    expect_in_place_uninstall_done
    "$wineserver" -w
    echo "$test_name: the MSI over the setup program's installation ($scope) refused (exit 1603, the setup program's entry found), nothing changed; its QuietUninstallString removed it (exit 0)"
done
use_scope machine

# The setup program over the MSI's installation, per user and for all users: refused, nothing
# changed.
expect_exit 0 "the MSI's installation after the setup program's removal" /i "\"$(windows_path "$newer")\""
fingerprint >"$work/files-msi"
for arguments in "/S" "/S /AllUsers"; do
    code=$(win_exit_code "\"$(windows_path "$setup")\" $arguments")
    "$wineserver" -w
    [[ $code == 1638 ]] || fail "the setup program ($arguments) over the MSI's installation exited with '$code', not 1638"
    fingerprint | cmp -s - "$work/files-msi" || fail "the refused setup program ($arguments) changed the MSI's files"
    [[ $(entries) -eq 1 ]] || fail "$(entries) \"$QUILLORA_DISPLAY_NAME\" entries after the refused setup program ($arguments), not one"
    for key in "HKLM${uninstall_key#HKLM}" "HKCU${uninstall_key#HKLM}"; do
        key_gone "$key" || fail "the refused setup program ($arguments) registered itself in $key"
    done
    [[ -z $(shortcuts | grep -v "^$(find_shortcut)$") ]] || fail "the refused setup program ($arguments) added a shortcut: $(shortcuts)"
    echo "$test_name: the setup program ($arguments) over the MSI's installation refused (exit 1638), nothing changed"
done
expect_exit 0 "the last uninstallation" /x "$newer_code"
expect_nothing_left "the last uninstallation"
echo "$test_name: PASS: install, files, shortcut, entry, window, upgrade $older_version to $newer_version, downgrade refused, uninstall by package and by ProductCode, one product with the setup program; nothing left"
