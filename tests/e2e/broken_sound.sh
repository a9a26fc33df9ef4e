#!/usr/bin/env bash
# The real application on a machine whose sound stack is broken, as a user meets it:
#   pulse  a PulseAudio socket that accepts connections and never answers (silent_sound_server.py)
#   jack   a JACK server (jackd2's dummy driver) stopped with SIGSTOP, and no PulseAudio, so that
#          GStreamer's automatic sink falls through to JACK
# Three starts of the launcher, each through run_launcher:
#   1. the logo keeps turning through the splash (the window's picture never holds still for more
#      than 1 s before the ready face), the ready face comes within 10 s of the window showing plus
#      slack, the console holds the line that says at which step the sound was, and a close ends
#      the process within 2 s with exit code 0;
#   2. a close 2 s into the splash ends the process within 2 s with exit code 0;
#   3. a start after that gets a window of its own: the first two left no lock or socket behind.
# The run has a /dev/shm of its own (a private mount namespace; root only, as CI runs), where JACK
# keeps its server and a launcher killed while it opened the sound would leave its lock.
# Usage: broken_sound.sh pulse|jack path/to/quillora
set -euo pipefail

mode=$1
case $mode in
pulse | jack) ;;
*) echo "usage: $0 pulse|jack PROGRAM" && exit 2 ;;
esac
if [[ -z ${QUILLORA_E2E_OWN_SHM:-} ]]; then
    if [[ $(id -u) != 0 ]]; then
        echo "SKIPPED: a /dev/shm of the run's own needs root (unshare -m and a tmpfs mount)"
        exit 77
    fi
    QUILLORA_E2E_OWN_SHM=1 exec unshare --mount --propagation private -- "$0" "$@"
fi
if [[ $QUILLORA_E2E_OWN_SHM == 1 ]]; then
    mount -t tmpfs -o mode=1777 tmpfs /dev/shm
    export QUILLORA_E2E_OWN_SHM=mounted
fi

here=$(cd "$(dirname "$0")" && pwd)
source "$here/window.sh"
own_session_bus "$0" "$@"
e2e_begin "$2"
source "$here/console.sh"

# The splash's own slack on top of the 10 s: the first frame comes a moment after the window is
# seen, and a loaded machine is late with the deadline's event and the ready face's paint.
ready_limit=15
close_limit=2

sound_pids=()
end_sound() {
    local pid
    for pid in "${sound_pids[@]}"; do
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
    done
    e2e_end
}
trap end_sound EXIT

case $mode in
pulse)
    socket=$XDG_RUNTIME_DIR/pulse/native
    /usr/bin/python3 "$here/silent_sound_server.py" "$socket" &
    sound_pids+=($!)
    deadline=$((SECONDS + 20))
    until [[ -S $socket ]] || ((SECONDS > deadline)); do sleep 0.05; done
    [[ -S $socket ]] || e2e_fail "the stand-in PulseAudio server did not start"
    echo "a PulseAudio socket that never answers: $socket"
    ;;
jack)
    # No PulseAudio in this run's runtime folder: libpulse finds no server and GStreamer's
    # automatic sink goes on to the next it knows.
    jackd --no-realtime -d dummy >"$work/jackd.log" 2>&1 &
    sound_pids+=($!)
    deadline=$((SECONDS + 20))
    until compgen -G "/dev/shm/jack_default_*" >/dev/null || ((SECONDS > deadline)); do sleep 0.05; done
    compgen -G "/dev/shm/jack_default_*" >/dev/null || e2e_fail "jackd did not start: $(cat "$work/jackd.log")"
    kill -STOP "${sound_pids[0]}"
    echo "a JACK server that is stopped (pid ${sound_pids[0]})"
    ;;
esac

# start_launcher NAME: starts the launcher with its console in $work/NAME.stdout and .stderr, sets
# app_pid and window.
start_launcher() {
    "$run_launcher" "$app" >"$work/$1.stdout" 2>"$work/$1.stderr" &
    app_pid=$!
    e2e_console=("$work/$1.stdout" "$work/$1.stderr")
    window=$(find_window)
    [[ -n "$window" ]] || e2e_fail "no window named \"$QUILLORA_DISPLAY_NAME\""
}

# timed_close: asks the window to close as a window manager does (close_window.py) and fails
# unless the process ends with exit code 0 within close_limit seconds of the request; sets took to
# how long it took. The time counts from the request's delivery: the helper's own start-up under
# load is no part of the launcher's close.
timed_close() {
    local sent code=0 deadline=$((SECONDS + 60))
    /usr/bin/python3 "$here/close_window.py" "$window"
    sent=$EPOCHREALTIME
    while kill -0 "$app_pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.02; done
    took=$(awk -v a="$sent" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
    kill -0 "$app_pid" 2>/dev/null && e2e_fail "the application did not exit after its window was closed"
    wait "$app_pid" || code=$?
    app_pid=""
    ((code == 0)) || e2e_fail "the application exited with code $code"
    awk -v t="$took" -v l="$close_limit" 'BEGIN { exit !(t <= l) }' ||
        e2e_fail "the process ended ${took} s after the close, more than ${close_limit} s"
}

# no_sanitizer_report NAME: the start's standard error holds no sanitizer report.
no_sanitizer_report() {
    if grep -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/$1.stderr"; then
        e2e_fail "sanitizer report"
    fi
}

# The lines the broken sound may leave: the one the splash's end writes, and the one of a close
# that found the sound thread still stuck.
start_line='^Uncaught error: the sound "corporate\.mp3" did not start within 10 s: it was still (loading the audio module|opening the audio output|loading the sound file|starting playback)$'
abandon_line='^the sound did not answer when the window closed \(it was still [a-z ]+\); the launcher ended without waiting for it$'

# 1. The whole splash.
start_launcher splash
watch=$(/usr/bin/python3 "$here/frame_watch.py" "$window" 60) ||
    e2e_fail "no ready face within 60 s of the window ($watch)"
echo "splash: $watch"
ready_after=${watch#ready_after=}
ready_after=${ready_after%% *}
longest_still=${watch##*longest_still=}
awk -v s="$longest_still" 'BEGIN { exit !(s <= 1.0) }' ||
    e2e_fail "the window's picture held still for ${longest_still} s during the splash"
awk -v r="$ready_after" -v l="$ready_limit" 'BEGIN { exit !(r <= l) }' ||
    e2e_fail "the ready face came ${ready_after} s after the window, more than ${ready_limit} s"
timed_close
echo "closed at the ready face: the process ended after ${took} s, exit code 0"
no_sanitizer_report splash
cat "$work/splash.stdout" "$work/splash.stderr" >"$work/splash.console"
[[ $(grep -c -E "$start_line" "$work/splash.console") == 1 ]] ||
    e2e_fail "no one line that says the sound did not start within 10 s and at which step"
grep -E "$start_line" "$work/splash.console"
grep -v -E "$abandon_line" "$work/splash.console" >"$work/splash.ours" || true
expect_console "$work/splash.ours" "$(grep -E "$start_line" "$work/splash.console")" ||
    e2e_fail "the console holds other lines than the sound's"

# 2. A close during the splash, 2 s after the window showed: the logo is turning, the sound is
# stuck.
start_launcher close
turning=$(/usr/bin/python3 "$here/frame_watch.py" "$window" 2 || true)
echo "2 s of the splash: $turning"
timed_close
echo "closed during the splash: the process ended after ${took} s, exit code 0"
no_sanitizer_report close
cat "$work/close.stdout" "$work/close.stderr" >"$work/close.console"
grep -v -E "$abandon_line" "$work/close.console" >"$work/close.ours" || true
expect_console "$work/close.ours" || e2e_fail "the console holds other lines than the close's"
grep -E "$abandon_line" "$work/close.console" || echo "(the sound thread answered the close)"

# 3. Nothing of the first two holds the next start back.
start_launcher again
echo "a new start has its own window: no lock or socket was left behind"
timed_close
no_sanitizer_report again
echo "PASS: $mode: the logo turned, the ready face came after ${ready_after} s, closes end the process within ${close_limit} s"
