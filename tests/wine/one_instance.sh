#!/usr/bin/env bash
# One launcher per user and session, with the installed Windows launcher under Wine on a virtual X
# server of its own:
#  1. a second start while the first runs hands over and exits 0 at once: no window of its own,
#     no sound (the first's copy of the sound is not written anew, which every play request does
#     first), not a line on its console;
#  2. the first killed with SIGKILL leaves its lock file behind: the next start shows its window
#     and plays, and a start after that hands over to it. Each of the two is the first program of
#     a wineserver of its own (the run waits for the server before each), and Wine gives the first
#     program of a new wineserver the same process id: the start after the kill has the id that
#     the killed one's lock file names, as Windows too may give an ended process's id to the next.
#  3. another user at the same time gets a launcher of their own (root only; skipped otherwise).
#
# Where Wine is not Windows: each user's programs run in a Wine prefix and a wineserver of that
# user's own, so one user's pipe is out of the other's reach whatever it is named; on Windows the
# pipe's unguessable name (kept in the user's own folder) and its access list keep users apart.
# Wine maps Windows' foreground onto X windows in a way of its own: that the first comes to the
# front is checked by the Linux run (one_instance), not here. Under Wine a process takes seconds to
# start on a loaded machine (the starts that hand over took 0.5-0.6 s, and 3.8-5.0 s with the
# machine's load at 8 on two cores), hence the generous bound below.
#
# Usage: one_instance.sh BUILD_DIR (the windows-mingw build).
#
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/installed_launcher.sh" "$1"
# The other user reaches the installed launcher too.
chmod 755 "$work"
chmod -R a+rX "$work/dist"

pids=()
# Ending each user's wineserver ends that user's launchers (Wine's loader may report a
# segmentation fault as its server goes); a process left after that is ended.
wine_run_extra_cleanup() {
    local pid
    if [[ -n ${other_prefix:-} ]]; then
        quillora_wine_as "$other_user"
        "${quillora_as[@]}" env WINEPREFIX="$other_prefix" "$quillora_wineserver" -k 2>/dev/null || true
    fi
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
}
fail() {
    echo "FAIL: $*"
    local file
    for file in "$work"/console-*; do
        [[ -f $file ]] && { echo "--- $file"; cat "$file"; }
    done
    exit 1
}

windows() { xdotool search --onlyvisible --name "$window_title_pattern" 2>/dev/null || true; }
window_count() { windows | grep -c . || true; }
wait_windows() {
    local count=$1 what=$2 deadline=$((SECONDS + 120))
    until [[ $(window_count) -eq $count ]]; do
        ((SECONDS < deadline)) || fail "$what: $(window_count) windows, expected $count"
        sleep 0.1
    done
}

# The user's copy of the sound in the prefix's temporary folder: its inode changes with every play
# request, which writes it anew.
sound_copy() {
    local copy
    copy=$(find "$WINEPREFIX/drive_c/users" -name "$QUILLORA_EXECUTABLE_NAME-*-corporate.mp3" 2>/dev/null | head -n1)
    [[ -n $copy ]] && stat -c %i "$copy" || echo none
}

# Waits until the launcher has written its copy of the sound anew (it differs from $1).
wait_sound() {
    local before=$1 deadline=$((SECONDS + 120))
    until [[ $(sound_copy) != "$before" ]]; do
        ((SECONDS < deadline)) || fail "the launcher never wrote its copy of the sound"
        sleep 0.1
    done
}

start_first() {
    "$run_launcher" --wine "$launcher" >"$work/console-$1" 2>&1 &
    started=$!
    pids+=("$started")
}

# A start that must hand over: exits 0 at once with nothing of the launcher's on its console. The
# bound is generous for Wine's slow process start; a start that did not reach the first would not
# exit at all, but show a window of its own.
later_start() {
    local name=$1 begin code=0 elapsed copy
    copy=$(sound_copy)
    begin=$(date +%s%N)
    timeout 120 "$run_launcher" --wine "$launcher" >"$work/console-$name" 2>&1 || code=$?
    elapsed=$((($(date +%s%N) - begin) / 1000000))
    echo "$name: exit code $code after $elapsed ms"
    [[ $code -eq 0 ]] || fail "$name: exit code $code"
    ((elapsed < 15000)) || fail "$name: took $elapsed ms to hand over"
    # Wine's audio driver may write "ALSA lib" lines of its own; none is the launcher's.
    ! grep -v '^ALSA lib ' "$work/console-$name" | grep . >/dev/null || fail "$name: wrote to its console"
    [[ $(window_count) -eq 1 ]] || fail "$name: $(window_count) windows after it"
    [[ $(sound_copy) == "$copy" ]] || fail "$name: wrote the sound anew: it played"
}

# ------------------------------------------------------------------ 1 ----
# The prefix's own wineserver ends first, so that the first start begins a new one.
"$quillora_wineserver" -w
copy=$(sound_copy)
start_first first
first=$started
wait_windows 1 "the first start"
wait_sound "$copy"
later_start second
kill -0 "$first" 2>/dev/null || fail "the first launcher ended"
echo "a second start handed over: one window, one sound"

# ------------------------------------------------------------------ 2 ----
kill -KILL "$first"
wait "$first" 2>/dev/null || true
wait_windows 0 "after the kill"
left=$(find "$WINEPREFIX/drive_c/users" -name 'instance-*.lock' | head -n1)
[[ -n $left ]] || fail "the killed launcher left no lock behind, so this checks nothing"
echo "killed with SIGKILL; left behind: $(basename "$left")"
killed_id=$(sed -n 1p "$left")
killed_address=$(cat "${left%.lock}.address")
# The next start begins a new wineserver too, and so gets the killed one's process id.
"$quillora_wineserver" -w
copy=$(sound_copy)
start_first after-kill
wait_windows 1 "after the kill"
wait_sound "$copy"
# Its window shows whether or not it took the lock (one that did not runs on its own once its
# patience is over): its own channel's address must have replaced the killed one's.
[[ $(cat "${left%.lock}.address") != "$killed_address" ]] || fail "after the kill: the start left the killed one's address as it was (it never took the lock)"
if [[ $(sed -n 1p "$left") == "$killed_id" ]]; then
    echo "the start after the kill had the killed one's process id ($killed_id) and took its lock"
else
    echo "the start after the kill had another process id than the killed one ($(sed -n 1p "$left"), not $killed_id)"
fi
later_start after-kill-second
echo "after the kill a start works, and the one after it hands over to it"

# ------------------------------------------------------------------ 3 ----
if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: another user at the same time needs root"
else
    other_user=nobody
    # The other user's folders and prefix, where run_launcher --as starts their launcher. The prefix
    # is made as them (Wine takes only a prefix of the user's own).
    other_folder=$(run_user_folder "$other_user")
    other_prefix=$other_folder/wine
    mapfile -t other_environment < <(run_folders "$other_folder")
    quillora_wine_as "$other_user"
    "${quillora_as[@]}" env "${other_environment[@]}" WINEPREFIX="$other_prefix" \
        bash -c 'source "$0"; quillora_wine_prefix' "$here/wine_env.sh" || fail "$other_user: could not make a Wine prefix"
    "$run_launcher" --as "$other_user" --wine "$launcher" >"$work/console-$other_user" 2>&1 &
    pids+=("$!")
    wait_windows 2 "$other_user beside root's launcher"
    echo "another user at the same time got a launcher of their own"
fi
echo "PASS: one launcher per user and session under Wine"
