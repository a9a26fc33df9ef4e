# Sourced by the setup program's tests: a scratch folder (work), a fresh 64-bit Wine prefix, HOME
# and XDG folders of the run's own in it (isolate_run), on a virtual X server, and the helpers they
# share; the end-to-end helpers (window.sh) come with it. The caller sets `test_name` and calls
# start_wine_prefix, which also sets the clean-up at exit; a script with more to end defines
# wine_prefix_extra_cleanup. The names looked for are the build's identity (identity.sh).

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/window.sh"

work=$(mktemp -d)
isolate_run "$work/run" --wine
export WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko (their installers would ask for a download), and no menu entries or file
# associations written into this machine's own desktop for the shortcut the installer makes.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# No WINEPATH: the installed launcher must find every DLL it needs in its own folder.
unset WINEPATH
source "$(dirname "${BASH_SOURCE[0]}")/../wine/wine_env.sh" --programs
wine=$quillora_wine
wineserver=$quillora_wineserver
drive_c=$WINEPREFIX/drive_c
all_users_programs=$drive_c/ProgramData/Microsoft/Windows/"Start Menu"/Programs

# use_scope user|machine: where the setup program installs for that scope, as the packages promise
# it: its arguments (setup_args), the uninstaller's scope switch, the folder (app, and app_win as
# Windows writes it), the Start menu (programs, and programs_win) and the "Apps & features" entry
# (uninstall_key). The user's own folders are those of the prefix's one account (user_name, set by
# start_wine_prefix).
use_scope() {
    case $1 in
    user)
        setup_args=()
        scope_switch=/CurrentUser
        app_win="C:\\users\\$user_name\\AppData\\Local\\Programs\\$QUILLORA_PRODUCT_NAME"
        programs_win="C:\\users\\$user_name\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
        uninstall_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$QUILLORA_PRODUCT_NAME"
        ;;
    machine)
        setup_args=(/AllUsers)
        scope_switch=/AllUsers
        app_win="C:\\Program Files\\$QUILLORA_PRODUCT_NAME"
        programs_win='C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
        uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$QUILLORA_PRODUCT_NAME"
        ;;
    *) fail "no scope $1" ;;
    esac
    scope=$1
    app=$(unix_path "$app_win")
    programs=$(unix_path "$programs_win")
}

# The path in the prefix of a Windows path on C:.
unix_path() { printf '%s/%s' "$drive_c" "$(sed 's/^C:\\//; s/\\/\//g' <<<"$1")"; }

fail() {
    printf '%s: FAIL: %s\n' "$test_name" "$*" >&2
    exit 1
}

# Ends what the run started and removes its folder.
wine_prefix_cleanup() {
    if declare -F wine_prefix_extra_cleanup >/dev/null; then
        wine_prefix_extra_cleanup
    fi
    [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2>/dev/null || true
    "$wineserver" -k 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}

# Makes the prefix on its X server, sets the clean-up at exit, and keeps what C: holds before
# anything is installed in $work/before (snapshot).
start_wine_prefix() {
    trap wine_prefix_cleanup EXIT
    start_xvfb 1280x800x24
    "$wine" wineboot --init >/dev/null 2>&1
    "$wineserver" -w
    [[ -d $all_users_programs ]] || fail "the fresh prefix has no all-users Start menu at $all_users_programs"
    user_name=$(cd "$drive_c/users" && find . -mindepth 1 -maxdepth 1 -type d ! -name Public -printf '%f\n' | head -n1)
    [[ -n $user_name ]] || fail "the fresh prefix has no user's folder in $drive_c/users"
    use_scope machine
    snapshot >"$work/before"
}

# Every entry in "Apps & features" with the product's display name, in either hive. Where `wine reg`
# cannot read the registry it says so and prints -1, a count that no check takes: run in $(...),
# a failure would end only that subshell, and an empty count reads as 0.
entries() {
    if ! registry_reads; then
        printf '%s: FAIL: %s\n' "$test_name" "$registry_unreadable" >&2
        echo -1
        return 1
    fi
    local hive
    for hive in HKCU HKLM; do
        # A fresh prefix has no Uninstall key in HKCU until something writes one.
        reg_query "$hive\Software\Microsoft\Windows\CurrentVersion\Uninstall" /s || true
    done | sed -n 's/^ *DisplayName *REG_SZ *//p' | grep -cxF "$QUILLORA_DISPLAY_NAME" || [[ $? -eq 1 ]]
}

# Every shortcut with the product's display name in either Start menu.
shortcuts() {
    find "$all_users_programs" "$drive_c"/users/"$user_name"/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs \
        -name "$QUILLORA_DISPLAY_NAME.lnk" 2>/dev/null || true
}

# The installed launcher's Windows path in the scope that use_scope chose.
installed_launcher() { printf '%s\\bin\\%s.exe' "$app_win" "$QUILLORA_EXECUTABLE_NAME"; }

# start_launcher COMMAND...: starts a Windows command line (the installed launcher, or `start /wait`
# of its shortcut) through run_launcher, waits for the launcher's window and sets app_pid and
# window. What Wine printed goes to $work/app.log.
start_launcher() {
    "$run_launcher" --wine "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
    window=$(find_window)
    [[ -n $window ]] || fail "no window named \"$QUILLORA_DISPLAY_NAME\" from $*: $(cat "$work/app.log")"
}

# Closes the launcher's window; it must exit 0.
close_app() {
    close_launcher "$window" "$app_pid" || fail "the launcher $closed_how: $(cat "$work/app.log")"
    "$wineserver" -w
}

# close_app_from_shortcut: closes a launcher that `start /wait SHORTCUT` started, as close_app does,
# but asks only that it ended. Where Wine is not Windows: Wine 10's start.exe ends with 3 for a
# shortcut whose program exited 0 (Windows' start /wait passes on the program's own code; the same
# launcher started directly exits 0), so the launcher's exit code is checked where a run starts
# it directly.
close_app_from_shortcut() {
    local code=0
    close_and_wait "$window" "$app_pid" || code=$?
    ((code != 124)) || fail "the launcher did not exit after its window was closed: $(cat "$work/app.log")"
    app_pid=""
    "$wineserver" -w
}

# Every path on C: but Windows' own folder, one a line, to tell what an installation leaves.
snapshot() { (cd "$drive_c" && find . -path ./windows -prune -o -print | sort); }
# Every file of the installation's folder with its digest, to tell whether a refused run changed it.
fingerprint() { (cd "$app" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

# The setup program's uninstallation (named in $1) left nothing of ours, against the snapshot in
# $work/before: no shortcut, entry or key in either scope, no path on C: that was not there before.
# Three may stay, none of them the installation's: the chime that the launcher copies
# to the user's temporary folder to play it (%LOCALAPPDATA%\Temp, as on Windows; Wine 8 had it at
# the profile's top); the uninstaller's temporary folder (the one a plainly
# started uninstaller runs its copy in, empty, or the one that an uninstaller run in place moves
# itself into; Windows deletes both at the next restart, Wine does not restart); and the user's
# programs folder (%LOCALAPPDATA%\Programs), a folder of Windows' own that a per-user install
# creates when it is not there yet. Another file in them still counts.
expect_setup_gone() {
    left=$(shortcuts; find "$all_users_programs" "$programs" \( -iname "*$QUILLORA_PRODUCT_NAME*" -o -iname 'Uninstall.lnk' \))
    [[ -z $left ]] || fail "Start-menu entries left after $1: $left"
    [[ $(entries) -eq 0 ]] || fail "$(entries) \"$QUILLORA_DISPLAY_NAME\" entries left after $1"
    for key in "HKLM\\Software\\$QUILLORA_PRODUCT_NAME" "HKCU\\Software\\$QUILLORA_PRODUCT_NAME"; do
        key_gone "$key" || fail "$key is left after $1"
    done
    added=$(comm -13 "$work/before" <(snapshot) |
        grep -Ev -e '^\./users/[^/]+/AppData/Local/Temp/quillora-[^/]*-corporate\.mp3$' \
            -e '^\./users/[^/]+/AppData/Local/Temp/~nsu[^/]*\.tmp$' \
            -e '^\./users/[^/]+/AppData/Local/Temp/ns[^/]*\.tmp(/Uninstall\.exe)?$' \
            -e '^\./users/[^/]+/AppData/Local/Programs$' || true)
    [[ -z $added ]] || fail "paths left on C: after $1 that were not there before the installation: $added"
    grep -ilF "$QUILLORA_PRODUCT_NAME" "$WINEPREFIX"/system.reg "$WINEPREFIX"/user.reg &&
        fail "the registry still names $QUILLORA_PRODUCT_NAME after $1"
    return 0
}

# `wine reg` prints CRLF lines. Its status is kept whatever the caller's shell options: a key that
# is not there and a `wine reg` that fails both give one that is not 0 (registry_reads tells them
# apart).
reg_query() {
    local lines
    lines=$("$wine" reg query "$@" 2>/dev/null) || return
    tr -d '\r' <<<"$lines"
}

# Whether `wine reg` reads a key and a value that every prefix has: "no such key" and "no such
# entry" mean something only from a registry that can be read.
registry_reads() {
    [[ $(reg_query 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v ProgramFilesDir) =~ ProgramFilesDir\ +REG_SZ ]]
}
registry_unreadable="wine reg cannot read HKLM\\Software\\Microsoft\\Windows\\CurrentVersion's ProgramFilesDir: what it does not find cannot count as gone"

# key_gone KEY: the registry can be read, and KEY is not in it.
key_gone() {
    registry_reads || fail "$registry_unreadable"
    ! reg_query "$1" >/dev/null
}

# The REG_SZ value named $1 of the registry key $2.
reg_value() { reg_query "$2" | sed -n "s/^ *$1 *REG_SZ *//p"; }

# The version a setup program's file name carries.
setup_version() { basename "$1" | sed -n "s/^$QUILLORA_EXECUTABLE_NAME-\\(.*\\)-win64-setup\\.exe\$/\\1/p"; }

# The Windows path of a file on this machine (Wine's drive Z: is /).
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Runs a Windows command line, written as cmd takes it, and prints its exit code whole; what it
# printed goes to $work/command.log. Through a batch file: a shell sees only the low 8 bits of a
# Windows exit code (Windows Installer's 1603 would show as 67, 1638 as 102) while cmd's
# %ERRORLEVEL% holds all of it; a batch file waits for a GUI program (msiexec, a setup program) to
# end; and it takes the line as written, where `wine` would quote an argument that holds a space
# (NSIS reads `_?=` only unquoted).
win_exit_code() {
    printf '@%s\r\n@echo exit code %%ERRORLEVEL%%\r\n' "$1" >"$drive_c/quillora-command.bat"
    "$wine" cmd /c 'C:\quillora-command.bat' >"$work/command.log" 2>&1 || echo "wine rc=$?" >>"$work/command.log"
    rm -f "$drive_c/quillora-command.bat"
    tr -d '\r' <"$work/command.log" | sed -n 's/^exit code \(-\{0,1\}[0-9]*\)$/\1/p' | tail -n1
}

# Once an uninstaller run in place (QuietUninstallString) has returned: nothing of the installation
# may be left. Windows lets a running program be renamed, so that uninstaller moves itself out of
# the folder and the folder is gone when it returns. Wine refuses that rename, and the uninstaller
# falls back to what it does on Windows when the move fails: it alone stays in the folder, and both
# are deleted at the next restart. That is checked, and the prefix restarted (wineboot -r), which
# deletes them.
expect_in_place_uninstall_done() {
    if [[ -e $app ]]; then
        local left
        left=$(cd "$app" && find . -mindepth 1)
        [[ $left == ./Uninstall.exe ]] || fail "left when the uninstaller returned: $left"
        "$wineserver" -w
        grep -A2 PendingFileRenameOperations "$WINEPREFIX/system.reg" | grep -F "$QUILLORA_PRODUCT_NAME\\\\Uninstall.exe" >/dev/null ||
            fail "the uninstaller is left in $app and is not to be deleted at the next restart"
        "$wine" wineboot -r >/dev/null 2>&1
        "$wineserver" -w
    fi
    [[ ! -e $app ]] || fail "left after the uninstaller and a restart: $(cd "$app" && find . | tr '\n' ' ')"
}
