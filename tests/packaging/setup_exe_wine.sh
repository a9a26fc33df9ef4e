#!/usr/bin/env bash
# Tries the Windows setup program under Wine, in a fresh prefix of its own, the way an
# administrator scripts it: a silent install (/S); the files, the Start-menu shortcut and the
# "Apps & features" entry are there; the installed launcher starts and shows its window; a silent
# uninstall by the entry's QuietUninstallString, waited for, exit code 0; nothing of ours is left
# (files, shortcut, registry keys).
# With --certificate, every program and DLL it installs, its uninstaller and the setup program
# itself must carry a valid signature made with that certificate (signatures.sh). The launcher's
# manifest and the version information of the launcher, the setup program and the uninstaller are
# read back (windows_resources.py).
# Usage: setup_exe_wine.sh [--certificate CERT] dist/quillora-<version>-win64-setup.exe
set -euo pipefail

certificate=""
if [[ ${1:-} == --certificate ]]; then
    certificate=$2
    shift 2
fi
setup=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
test_name=setup_exe_wine
source "$here/wine_prefix.sh"

version=$(setup_version "$setup")
[[ -n $version ]] || { echo "setup_exe_wine: not a setup program's name: $setup" >&2; exit 2; }

cleanup() {
    [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2>/dev/null || true
    wine_prefix_cleanup
    rm -rf "$work"
}
trap cleanup EXIT
start_wine_prefix
snapshot() { (cd "$drive_c" && find . -path ./windows -prune -o -print | sort); }
snapshot >"$work/before"

# --- silent install ---
"$wine" "$setup" /S || fail "the silent installation exited with $?"
"$wineserver" -w
for file in bin/quillora.exe bin/quillora-audio.dll bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Multimedia.dll \
    bin/platforms/qwindows.dll bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll \
    Uninstall.exe; do
    [[ -f $app/$file ]] || fail "the installation lacks $file"
done
ls "$app"/bin/multimedia/*.dll >/dev/null 2>&1 || fail "the installation has no multimedia backend plugin"
extra=$(cd "$app" && find . -type f \( -iname 'tst_*' -o -iname 'bench*' -o -iname 'bare_*' -o -name '*.a' \
    -o -name '*.h' -o -name '*.cmake' -o -iname '*.pdb' \) | sort)
[[ -z $extra ]] || fail "the installation holds files that are not the launcher's: $extra"
echo "setup_exe_wine: installed $(cd "$app" && find . -type f | wc -l) files in C:\\Program Files\\Quillora"

# The Start-menu entry, for all users, pointing at the installed launcher.
shortcut=$(find "$programs" -name 'My Website.lnk' | head -n1)
[[ -n $shortcut ]] || fail "no \"My Website\" shortcut in the all-users Start menu: $(cd "$programs" && find . | tr '\n' ' ')"
grep -aq 'C:\\Program Files\\Quillora\\bin\\quillora.exe' "$shortcut" || fail "the shortcut does not start the installed quillora.exe"
# The shortcut shows its target's icon: the logo, every image of assets/quillora.ico in it.
python3 - "$here/../../assets/quillora.ico" "$app/bin/quillora.exe" <<'PY' || fail "quillora.exe does not carry the logo icon"
import struct, sys
ico = open(sys.argv[1], "rb").read()
exe = open(sys.argv[2], "rb").read()
count = struct.unpack_from("<HHH", ico)[2]
for i in range(count):
    size, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
    if ico[offset:offset + size] not in exe:
        sys.exit(1)
PY
echo "setup_exe_wine: shortcut ${shortcut#"$drive_c"/} starts quillora.exe, which carries the logo"

# "Apps & features": the Uninstall key with its name, version, publisher, icon and silent uninstall.
entry=$(reg_query "$uninstall_key") || fail "no $uninstall_key"
value() { sed -n "s/^ *$1 *REG_SZ *//p" <<<"$entry"; }
[[ $(value DisplayName) == "My Website" ]] || fail "DisplayName is '$(value DisplayName)'"
[[ $(value DisplayVersion) == "$version" ]] || fail "DisplayVersion is '$(value DisplayVersion)', not $version"
[[ $(value Publisher) == "Quillora" ]] || fail "Publisher is '$(value Publisher)'"
[[ $(value DisplayIcon) == 'C:\Program Files\Quillora\bin\quillora.exe' ]] || fail "DisplayIcon is '$(value DisplayIcon)'"
[[ $(value UninstallString) == '"C:\Program Files\Quillora\Uninstall.exe"' ]] || fail "UninstallString is '$(value UninstallString)'"
# What deployment tools run and wait for: the uninstaller in place (_?=, unquoted and last), so
# that the exit code is its own, and removing itself too (/REMOVEUNINSTALLER).
[[ $(value QuietUninstallString) == '"C:\Program Files\Quillora\Uninstall.exe" /S /REMOVEUNINSTALLER _?=C:\Program Files\Quillora' ]] ||
    fail "QuietUninstallString is '$(value QuietUninstallString)'"
echo "setup_exe_wine: $uninstall_key: My Website $version by Quillora"

# --- what the programs say about themselves, and who signed them ---
/usr/bin/python3 "$here/windows_resources.py" --version "$version" --launcher "$app/bin/quillora.exe" \
    --setup "$setup" --uninstaller "$app/Uninstall.exe" || fail "the manifest or the version information"
if [[ -n $certificate ]]; then
    mapfile -t binaries < <(find "$app" -type f \( -iname '*.exe' -o -iname '*.dll' \) | sort)
    "$here/signatures.sh" "$certificate" "$setup" "${binaries[@]}" || fail "the signatures"
fi

# --- the installed launcher starts and shows its window ---
"$wine" 'C:\Program Files\Quillora\bin\quillora.exe' >"$work/app.log" 2>&1 &
app_pid=$!
window=$(timeout 60 xdotool search --sync --name '^My Website$' | head -n1) || true
[[ -n $window ]] || fail "the installed quillora.exe showed no window named \"My Website\": $(cat "$work/app.log")"
sleep 1
source "$here/../e2e/window.sh"
code=0
close_and_wait "$window" "$app_pid" || code=$?
[[ $code -ne 124 ]] || fail "quillora.exe did not exit when its window was closed"
[[ $code -eq 0 ]] || fail "quillora.exe exited with $code: $(cat "$work/app.log")"
app_pid=""
"$wineserver" -w
echo "setup_exe_wine: quillora.exe showed \"My Website\" and exited 0 when it was closed"

# --- silent uninstall with QuietUninstallString, as a deployment tool runs it: nothing of ours is left ---
# Its exit code comes once it has finished (read whole), and by then the folder is gone (under
# Wine, at the restart: expect_in_place_uninstall_done).
code=$(win_exit_code "$(value QuietUninstallString)")
[[ $code == 0 ]] || fail "QuietUninstallString exited with '$code': $(cat "$work/command.log")"
expect_in_place_uninstall_done
"$wineserver" -w
left=$(find "$programs" \( -iname '*My Website*' -o -iname '*Quillora*' -o -iname 'Uninstall.lnk' \))
[[ -z $left ]] || fail "Start-menu entries left: $left"
reg_query "$uninstall_key" >/dev/null && fail "$uninstall_key is left"
reg_query 'HKLM\Software\Quillora' >/dev/null && fail 'HKLM\Software\Quillora is left'
# Two things may stay in the user's temporary folder, neither the installation's: the chime that
# the launcher copies there to play it, and the uninstaller's temporary folder: the one a plainly
# started uninstaller runs its copy in (empty), or the one that an uninstaller run in place moves
# itself into (Windows deletes both at the next restart; Wine does not restart). Another file in
# them still counts.
added=$(comm -13 "$work/before" <(snapshot) |
    grep -Ev -e '^\./users/[^/]+/Temp/quillora-[^/]*-corporate\.mp3$' -e '^\./users/[^/]+/Temp/~nsu[^/]*\.tmp$' \
        -e '^\./users/[^/]+/Temp/ns[^/]*\.tmp(/Uninstall\.exe)?$' || true)
[[ -z $added ]] || fail "paths left on C: that were not there before the installation: $added"
grep -il quillora "$WINEPREFIX"/system.reg "$WINEPREFIX"/user.reg && fail "the registry still names Quillora"
echo "setup_exe_wine: PASS: silent install, shortcut, Apps & features entry, start, silent uninstall by QuietUninstallString (exit 0); nothing left"
