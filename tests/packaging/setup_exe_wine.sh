#!/usr/bin/env bash
# Tries the Windows setup program under Wine, in a fresh prefix of its own, the way a user runs it
# and an administrator scripts it, once for each scope in turn: for the current user (no argument
# but /S: no rights needed) and for all users (/S /AllUsers). For each: the files, the Start-menu
# shortcut and the "Apps & features" entry are in that scope's places (the user's programs folder,
# Start menu and HKCU; Program Files, the all-users Start menu and HKLM) and nowhere else; the
# installed launcher starts, shows its window, and a second start hands over to it; a silent
# uninstall by the entry's QuietUninstallString, waited for, exits 0; nothing of ours is left
# (files, shortcut, registry keys).
# With --certificate, every program and DLL it installs, its uninstaller and the setup program
# itself must carry a valid signature made with that certificate (signatures.sh). The launcher's
# manifest, the setup program's and the uninstaller's (no elevation asked) and the version
# information of all three are read back (windows_resources.py).
# Where Wine is not Windows: Wine's account is always an administrator, so the setup program runs
# without a prompt either way; that it asks for none is read from its manifest.
# Usage: setup_exe_wine.sh [--certificate CERT] dist/quillora-<version>-win64-setup.exe
set -euo pipefail

certificate=""
if [[ ${1:-} == --certificate ]]; then
    certificate=$2
    shift 2
fi
setup=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
test_name=setup_exe_wine
source "$here/wine_prefix.sh"

version=$(setup_version "$setup")
[[ -n $version ]] || { echo "setup_exe_wine: not a setup program's name: $setup" >&2; exit 2; }

start_wine_prefix
exe=$QUILLORA_EXECUTABLE_NAME.exe

# try_scope user|machine: one whole round in that scope.
try_scope() {
    use_scope "$1"
    # --- silent install ---
    "$wine" "$setup" /S "${setup_args[@]}" || fail "$scope: the silent installation exited with $?"
    "$wineserver" -w
    for file in "bin/$exe" "bin/$QUILLORA_EXECUTABLE_NAME-audio.dll" bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll \
        bin/Qt6Multimedia.dll bin/platforms/qwindows.dll bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll \
        bin/libwinpthread-1.dll Uninstall.exe; do
        [[ -f $app/$file ]] || fail "$scope: the installation lacks $file"
    done
    ls "$app"/bin/multimedia/*.dll >/dev/null 2>&1 || fail "$scope: the installation has no multimedia backend plugin"
    extra=$(cd "$app" && find . -type f \( -iname 'tst_*' -o -iname 'bench*' -o -iname 'bare_*' -o -name '*.a' \
        -o -name '*.h' -o -name '*.cmake' -o -iname '*.pdb' \) | sort)
    [[ -z $extra ]] || fail "$scope: the installation holds files that are not the launcher's: $extra"
    echo "setup_exe_wine: $scope: installed $(cd "$app" && find . -type f | wc -l) files in $app_win"

    # The Start-menu entry, in the scope's Start menu only, pointing at the installed launcher.
    shortcut="$programs/$QUILLORA_PRODUCT_NAME/$QUILLORA_DISPLAY_NAME.lnk"
    [[ -f $shortcut ]] || fail "$scope: no \"$QUILLORA_DISPLAY_NAME\" shortcut in ${programs#"$drive_c"/}: $(shortcuts)"
    [[ $(shortcuts) == "$shortcut" ]] || fail "$scope: \"$QUILLORA_DISPLAY_NAME\" shortcuts elsewhere too: $(shortcuts)"
    grep -aqF "$(installed_launcher)" "$shortcut" || fail "$scope: the shortcut does not start the installed $exe"
    # The shortcut shows its target's icon: the logo, every image of assets/quillora.ico in it.
    python3 - "$here/../../assets/quillora.ico" "$app/bin/$exe" <<'PY' || fail "$exe does not carry the logo icon"
import struct, sys
ico = open(sys.argv[1], "rb").read()
exe = open(sys.argv[2], "rb").read()
count = struct.unpack_from("<HHH", ico)[2]
for i in range(count):
    size, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
    if ico[offset:offset + size] not in exe:
        sys.exit(1)
PY
    echo "setup_exe_wine: $scope: shortcut ${shortcut#"$drive_c"/} starts $exe, which carries the logo"

    # "Apps & features": the scope's Uninstall key, alone, with its name, version, publisher, icon
    # and silent uninstall; the uninstaller is told its scope.
    entry=$(reg_query "$uninstall_key") || fail "$scope: no $uninstall_key"
    [[ $(entries) -eq 1 ]] || fail "$scope: $(entries) \"$QUILLORA_DISPLAY_NAME\" entries in Apps & features, not one"
    value() { sed -n "s/^ *$1 *REG_SZ *//p" <<<"$entry"; }
    [[ $(value DisplayName) == "$QUILLORA_DISPLAY_NAME" ]] || fail "$scope: DisplayName is '$(value DisplayName)'"
    [[ $(value DisplayVersion) == "$version" ]] || fail "$scope: DisplayVersion is '$(value DisplayVersion)', not $version"
    [[ $(value Publisher) == "$QUILLORA_PUBLISHER" ]] || fail "$scope: Publisher is '$(value Publisher)'"
    [[ $(value DisplayIcon) == "$(installed_launcher)" ]] || fail "$scope: DisplayIcon is '$(value DisplayIcon)'"
    [[ $(value UninstallString) == "\"$app_win\Uninstall.exe\" $scope_switch" ]] ||
        fail "$scope: UninstallString is '$(value UninstallString)'"
    # What deployment tools run and wait for: the uninstaller in place (_?=, unquoted and last), so
    # that the exit code is its own, and removing itself too (/REMOVEUNINSTALLER).
    [[ $(value QuietUninstallString) == "\"$app_win\Uninstall.exe\" $scope_switch /S /REMOVEUNINSTALLER _?=$app_win" ]] ||
        fail "$scope: QuietUninstallString is '$(value QuietUninstallString)'"
    echo "setup_exe_wine: $scope: $uninstall_key: $QUILLORA_DISPLAY_NAME $version by $QUILLORA_PUBLISHER"

    # --- what the programs say about themselves, and who signed them ---
    /usr/bin/python3 "$here/windows_resources.py" --version "$version" --launcher "$app/bin/$exe" \
        --setup "$setup" --uninstaller "$app/Uninstall.exe" || fail "$scope: the manifest or the version information"
    if [[ -n $certificate ]]; then
        mapfile -t binaries < <(find "$app" -type f \( -iname '*.exe' -o -iname '*.dll' \) | sort)
        "$here/signatures.sh" "$certificate" "$setup" "${binaries[@]}" || fail "$scope: the signatures"
    fi

    # --- the installed launcher starts, shows its window, and is the one launcher of the session ---
    start_launcher "$(installed_launcher)"
    code=0
    timeout 60 "$run_launcher" --wine "$(installed_launcher)" >"$work/second.log" 2>&1 || code=$?
    [[ $code -eq 0 ]] || fail "$scope: a second start exited with $code, not 0 (handed over): $(cat "$work/second.log")"
    [[ $(xdotool search --name "$window_title_pattern" | wc -l) -eq 1 ]] || fail "$scope: a second start showed a window of its own"
    close_app
    echo "setup_exe_wine: $scope: $exe showed \"$QUILLORA_DISPLAY_NAME\", a second start handed over to it, and it exited 0 when it was closed"

    # --- silent uninstall with QuietUninstallString, as a deployment tool runs it: nothing of ours is left ---
    # Its exit code comes once it has finished (read whole), and by then the folder is gone (under
    # Wine, at the restart: expect_in_place_uninstall_done).
    code=$(win_exit_code "$(value QuietUninstallString)")
    [[ $code == 0 ]] || fail "$scope: QuietUninstallString exited with '$code': $(cat "$work/command.log")"
    expect_in_place_uninstall_done
    "$wineserver" -w
    expect_setup_gone "$scope: the uninstallation"
    echo "setup_exe_wine: $scope: QuietUninstallString exited 0; nothing left"
}


try_scope user
try_scope machine
echo "setup_exe_wine: PASS: for the user and for all users: silent install, shortcut, Apps & features entry, start, one launcher, silent uninstall by QuietUninstallString (exit 0); nothing left"
