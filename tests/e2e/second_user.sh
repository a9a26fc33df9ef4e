#!/usr/bin/env bash
# Two users on one machine: root runs the launcher, then a second user ("nobody") runs it with the
# same shared temporary folder. The second user must get the chime like the first: no console
# line, a splash as long as the sound, and a folder of their own, private, holding their copy.
# Needs root (to be both users); exits 77 (skipped) otherwise.
# Usage: second_user.sh path/to/quillora
set -euo pipefail

if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: needs root to run the launcher as two users"
    exit 77
fi
second=nobody
second_uid=$(id -u "$second")

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/xvfb.sh"
source "$here/window.sh"
work=$(mktemp -d)
cleanup() {
    [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2>/dev/null || true
    pkill -f "^$work/quillora" 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

# An X server of our own that both users may use (no authorisation file to share).
start_xvfb 1280x800x24
# Each user's own HOME and XDG folders (run_launcher --as), but no runtime folder: each user's
# private folder is then made in the shared temporary folder, which is what is tested.
isolate_run "$work/run"

# What both users share: the temporary folder (as /tmp: sticky, writable by all), the program and
# a launcher that records the address and fails.
shared="$work/tmp"
mkdir -m 1777 "$shared"
install -m 755 "$1" "$(dirname "$1")/$QUILLORA_EXECUTABLE_NAME-audio.so" "$work/"
mkdir -m 777 "$work/out"
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<LAUNCHER
#!/bin/sh
printf '%s\n' "\$@" >>"$work/out/launched-\$(id -u)"
exit 4
LAUNCHER
chmod 755 "$work/bin/xdg-open"
# A sanitizer build reads its suppressions as the second user too.
if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
    install -m 644 "${BASH_REMATCH[1]}" "$work/lsan.supp"
    export LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$work/lsan.supp}
fi

# Runs the launcher as user $1 until its button has handed the address to the launcher, then
# closes it. Each user's launcher runs in a D-Bus session of that user's own, as in a desktop
# session (run_launcher --as); the bus's own lines go to a file of their own, never into the console. Sets splash_tenths
# to how long the splash took, in tenths of a second.
run_as() {
    local user=$1 uid
    uid=$(id -u "$user")
    e2e_console=("$work/out/console-$user")
    "$run_launcher" --as "$user" -u XDG_RUNTIME_DIR TMPDIR="$shared" PATH="$work/bin:$PATH" \
        QT_MEDIA_BACKEND="${QT_MEDIA_BACKEND:-gstreamer}" "$work/quillora" >"$work/out/console-$user" 2>&1 &
    app_pid=$!
    local window start
    window=$(find_window)
    [[ -n "$window" ]] || e2e_fail "$user: no window"
    start=$(date +%s%N)
    press_button "$window" "$work/out/launched-$uid" || e2e_fail "$user: the button never came"
    splash_tenths=$((($(date +%s%N) - start) / 100000000))
    close_launcher "$window" "$app_pid" || e2e_fail "$user: the launcher $closed_how"
    echo "$user: splash $((splash_tenths / 10)).$((splash_tenths % 10)) s, exit code 0"
}

# The only line either run may write: the one about the failing launcher.
source "$here/console.sh"
check_console() {
    expect_console "$work/out/console-$1" \
        "Could not open $QUILLORA_WEBSITE_URL: the launcher $work/bin/xdg-open exited with code 4" ||
        e2e_fail "$1: the console holds other lines than the launcher's"
}

run_as root
check_console root
run_as "$second"
check_console "$second"

# The chime played for the second user too: the splash lasted about the sound's 4.9 s, where a
# missing chime ends it at once.
if ((splash_tenths < 35)); then
    e2e_fail "$second: the splash ended after $((splash_tenths / 10)).$((splash_tenths % 10)) s: no chime"
fi

# Each user's copy lies in a folder of their own that nobody else may enter; nothing of the
# launcher's lies in the shared folder itself (Qt and the sound system leave folders of their own).
for uid in 0 "$second_uid"; do
    folder="$shared/quillora-$uid"
    [[ -d "$folder" && ! -L "$folder" ]] || { echo "FAIL: no folder $folder"; ls -la "$shared"; exit 1; }
    owner=$(stat -c '%u %a' "$folder")
    [[ "$owner" == "$uid 700" ]] || { echo "FAIL: $folder is $owner, expected \"$uid 700\""; exit 1; }
    ls "$folder"/*corporate.mp3 >/dev/null || { echo "FAIL: no copy of the chime in $folder"; exit 1; }
done
others=$(find "$shared" -mindepth 1 -maxdepth 1 -name 'quillora*' ! -name 'quillora-0' ! -name "quillora-$second_uid")
[[ -z "$others" ]] || { echo "FAIL: left in the shared folder: $others"; exit 1; }
echo "PASS: two users"
