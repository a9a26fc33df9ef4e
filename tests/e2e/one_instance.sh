#!/usr/bin/env bash
# One launcher per user and desktop session, with the real application on an X server:
#  1. the same user in another login session (another XDG_SESSION_ID) gets a launcher of its own;
#  2. a second start in the first session hands over and exits 0 at once: no window of its own,
#     no sound (the first's copy of the sound is not written anew, which every play request
#     does first), not a line on its console; the first's window comes in front of the other's
#     (what a start with a startup id asks of the window manager: x11_activation.sh);
#  3. the first killed with SIGKILL leaves its lock and socket behind: the next start shows its
#     window and plays, and a start after that hands over to it;
#  4. another user at the same time, on the same display, gets a launcher of their own (root only,
#     as in second_user.sh: skipped otherwise).
# Usage: one_instance.sh path/to/quillora
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/window.sh"
own_session_bus "$0" "$@"
# An X server of our own, with no authorisation file, that the other user may use too.
unset DISPLAY
e2e_begin "$1"

chmod 755 "$work"
# The launcher and, beside it, its audio module, as in the build folder.
install -m 755 "$app" "$(dirname "$app")/$QUILLORA_EXECUTABLE_NAME-audio.so" "$work/"
app=$work/quillora
# The user's private runtime folder (the run's own, from e2e_begin), where the launcher keeps its
# copy of the sound, its lock and its socket; every start below but the other user's shares it.
folder=$XDG_RUNTIME_DIR/quillora
unset XDG_SESSION_ID WAYLAND_DISPLAY

pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    e2e_end
}
trap cleanup EXIT

# The launcher's windows on this display, one id a line.
windows() { xdotool search --onlyvisible --name "$window_title_pattern" 2>/dev/null || true; }
window_count() { windows | grep -c . || true; }

# Starts a launcher in the background with its console in $work/console-NAME; sets started.
start_first() {
    local name=$1
    shift
    "$run_launcher" "$@" "$app" >"$work/console-$name" 2>&1 &
    started=$!
    pids+=("$started")
    e2e_console=("$work/console-$name")
}

# The copy of the sound: its inode changes with every play request, which writes it anew.
sound_copy() { stat -c %i "$folder"/"$QUILLORA_EXECUTABLE_NAME"-*-corporate.mp3 2>/dev/null || echo none; }

# later_start NAME [WINDOWS]: a start that must hand over: exits 0 at once with nothing on its
# console, and leaves WINDOWS (default 1) windows on the display.
# On an idle machine it takes about a tenth of a second. The bound is generous for a loaded
# machine (a sanitizer build loads slowly) but below the 5 s that a start waits for a launcher
# that does not answer before it runs on its own: a start that did not reach the first fails.
later_start() {
    local name=$1 count=${2:-1} begin code=0 elapsed copy
    e2e_console=("$work/console-$name")
    copy=$(sound_copy)
    begin=$(date +%s%N)
    timeout 60 "$run_launcher" "$app" >"$work/console-$name" 2>&1 || code=$?
    elapsed=$((($(date +%s%N) - begin) / 1000000))
    echo "$name: exit code $code after $elapsed ms"
    [[ $code -eq 0 ]] || e2e_fail "$name: exit code $code"
    ((elapsed < 4000)) || e2e_fail "$name: took $elapsed ms to hand over"
    [[ ! -s $work/console-$name ]] || e2e_fail "$name: wrote to its console"
    [[ $(window_count) -eq $count ]] || e2e_fail "$name: $(window_count) windows after it"
    [[ $(sound_copy) == "$copy" ]] || e2e_fail "$name: wrote the sound anew: it played"
}

# above A B: whether window A is stacked above window B (xwininfo lists the top first).
above() {
    local a b
    a=$(printf '0x%x' "$1")
    b=$(printf '0x%x' "$2")
    xwininfo -root -children | awk -v a="$a" -v b="$b" '
        $1 == a { seen_a = NR } $1 == b { seen_b = NR }
        END { exit !(seen_a && seen_b && seen_a < seen_b) }'
}
wait_above() {
    local deadline=$((SECONDS + 10))
    until above "$1" "$2"; do
        ((SECONDS < deadline)) || e2e_fail "$3"
        sleep 0.05
    done
}

# ------------------------------------------------------------------ 1 ----
start_first first
first=$started
window=$(find_window)
[[ -n $window ]] || e2e_fail "no window named \"$QUILLORA_DISPLAY_NAME\""
wait_ready_face "$window" >/dev/null || e2e_fail "the first launcher never showed its ready face"
[[ $(sound_copy) != none ]] || e2e_fail "the first launcher made no copy of the sound in $folder"

# ------------------------------------------------------------------ 2 ----
start_first other-session XDG_SESSION_ID=other-session
other_session=$started
deadline=$((SECONDS + 60))
until [[ $(window_count) -eq 2 ]]; do
    ((SECONDS < deadline)) || e2e_fail "another session's start showed no window of its own"
    kill -0 "$other_session" 2>/dev/null || e2e_fail "another session's start ended"
    sleep 0.1
done
for id in $(windows); do
    [[ $id == "$window" ]] || other_window=$id
done
wait_ready_face "$other_window" >/dev/null || e2e_fail "another session's launcher never showed its ready face"
wait_above "$other_window" "$window" "another session's window did not open above the first"
echo "another session of the same user got a launcher of its own, in front of the first"

# Back in the first session, a start hands over: the first's window comes in front of the other.
# (Without a window manager X ignores a request for the input focus stamped with a time before
# the last focus change, and Qt stamps it with the last event time it saw: the focus is not
# checked here, the stacking is.)
later_start second 2
wait_above "$window" "$other_window" "the first launcher's window did not come to the front"
kill -0 "$first" 2>/dev/null || e2e_fail "the first launcher ended"
echo "a second start handed over: no window or sound of its own, the first in front"

close_launcher "$other_window" "$other_session" || e2e_fail "another session's launcher $closed_how"

# ------------------------------------------------------------------ 3 ----
kill -KILL "$first"
wait "$first" 2>/dev/null || true
deadline=$((SECONDS + 60))
until [[ $(window_count) -eq 0 ]]; do
    ((SECONDS < deadline)) || e2e_fail "the killed launcher's window stayed"
    sleep 0.1
done
left=$(cd "$folder" && ls instance-* 2>/dev/null | tr '\n' ' ')
[[ $left == *.lock* ]] || e2e_fail "the killed launcher left no lock behind (left: $left), so this checks nothing"
echo "killed with SIGKILL; left behind: $left"
copy=$(sound_copy)
start_first after-kill
after_kill=$started
window=$(find_window)
[[ -n $window ]] || e2e_fail "after the kill: no window"
wait_ready_face "$window" >/dev/null || e2e_fail "after the kill: no ready face"
[[ $(sound_copy) != "$copy" ]] || e2e_fail "after the kill: the launcher did not play the sound"
later_start after-kill-second
echo "after the kill a start works, and the one after it hands over to it"

# ------------------------------------------------------------------ 4 ----
if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: another user at the same time needs root"
else
    user=nobody
    shared=$work/tmp
    mkdir -m 1777 "$shared"
    # A sanitizer build reads its suppressions as the other user too.
    if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
        install -m 644 "${BASH_REMATCH[1]}" "$work/lsan.supp"
        export LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$work/lsan.supp}
    fi
    # The user's launcher runs in a D-Bus session and a HOME of their own, with no runtime folder
    # (their private folder is then made in the shared temporary folder), on the same display.
    e2e_console=("$work/console-$user")
    "$run_launcher" --as "$user" -u XDG_RUNTIME_DIR TMPDIR="$shared" "$app" >"$work/console-$user" 2>&1 &
    other_user=$!
    pids+=("$other_user")
    deadline=$((SECONDS + 60))
    until [[ $(window_count) -eq 2 ]]; do
        ((SECONDS < deadline)) || e2e_fail "$user: no window of their own while root's launcher runs"
        kill -0 "$other_user" 2>/dev/null || e2e_fail "$user: the launcher ended"
        sleep 0.1
    done
    for id in $(windows); do
        [[ $id == "$window" ]] || other_window=$id
    done
    [[ -S $(cat "$shared/quillora-$(id -u "$user")"/instance-*.address) ]] ||
        e2e_fail "$user: no socket in their own folder"
    close_launcher "$other_window" "$other_user" || e2e_fail "$user: the launcher $closed_how"
    echo "another user at the same time got a launcher of their own"
fi

e2e_console=("$work/console-after-kill")
close_launcher "$window" "$after_kill" || e2e_fail "the launcher $closed_how"
if grep -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work"/console-*; then
    e2e_fail "sanitizer report"
fi
# The launchers that ran wrote nothing of their own (the button was never pressed).
source "$here/console.sh"
for name in first other-session after-kill; do
    expect_console "$work/console-$name" || e2e_fail "$name: the console holds lines of ours"
done
echo "PASS: one launcher per user and session"
