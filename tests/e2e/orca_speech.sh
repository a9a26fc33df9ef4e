#!/usr/bin/env bash
# The launcher as a blind user hears it: stock Orca, speaking through speech-dispatcher and
# espeak-ng, on a virtual X server under openbox, in a D-Bus session of its own, the launcher
# started with accessibility on and a stand-in xdg-open that fails. What Orca says is read from
# its debug log ("SPEECH OUTPUT" lines): nothing during the splash, the ready face when the button
# appears, the button on Tab, and "Could not open the website" once per failed press (one press,
# then two quick ones).
# Run as root (CI), Orca and the launcher run as a second user ("nobody"), as a desktop session
# would; run as any other user, as that user.
# Usage: orca_speech.sh path/to/quillora
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
app=$(realpath "$1")

if [[ ${2:-} != --session ]]; then
    source "$here/../../scripts/lib/xvfb.sh"
    work=$(mktemp -d)
    cleanup() {
        # The session's own programs end with its bus; the launcher and Orca are ended there.
        stop_xvfb
        rm -rf "$work"
    }
    trap cleanup EXIT
    chmod 755 "$work"
    # An X server that the second user may use too (no authorisation file to share).
    start_xvfb 1280x800x24
    source "$here/../support/identity.sh"
    install -m 755 "$app" "$(dirname "$app")/$QUILLORA_EXECUTABLE_NAME-audio.so" "$work/"
    mkdir -m 777 "$work/out"
    runner=()
    # The folder in which the session makes its own HOME and XDG folders (isolate_run).
    mkdir "$work/user"
    if [[ $(id -u) -eq 0 ]]; then
        user=nobody
        chown "$user:$(id -gn "$user")" "$work/user"
        # A sanitizer build reads its suppressions as the second user too.
        if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
            install -m 644 "${BASH_REMATCH[1]}" "$work/lsan.supp"
            export LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$work/lsan.supp}
        fi
        runner=(runuser -u "$user" --)
    fi
    code=0
    "${runner[@]}" env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$work/user/home" QUILLORA_IDENTITY="$QUILLORA_IDENTITY" \
        ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} \
        ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} QT_MEDIA_BACKEND="${QT_MEDIA_BACKEND:-gstreamer}" \
        QUILLORA_E2E_ARTIFACTS="${QUILLORA_E2E_ARTIFACTS:-$PWD/e2e-artifacts}" \
        dbus-run-session -- bash "$0" "$work/quillora" --session "$work" 2>"$work/out/bus" || code=$?
    if ((code != 0)); then
        echo "--- the session's bus and services"
        grep -v -e 'Activating service' -e 'Successfully activated' "$work/out/bus" || true
    fi
    exit "$code"
fi

# --- Inside the session, as the user who runs Orca and the launcher.
work=$3
out=$work/out
source "$here/window.sh"
# The session's own HOME and XDG folders, which Orca, the speech server and the launcher share.
isolate_run "$work/user"
log=$out/orca.log
pids=()
# Ended in the reverse order of their start: Orca before the speech server, which it would
# otherwise start again on its own when it loses it.
finish() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
}
trap finish EXIT

fail() {
    echo "FAIL: $1"
    local folder=${QUILLORA_E2E_ARTIFACTS} shot
    mkdir -p "$folder" 2>/dev/null || folder=$out
    shot=$folder/orca_speech-$(date +%Y%m%d-%H%M%S)-$$.png
    if import -window root "$shot" 2>/dev/null; then
        echo "screenshot: $shot"
    fi
    echo "--- what Orca said"
    spoken || true
    echo "--- the launcher's console"
    cat "$out/console" 2>/dev/null || echo "(none)"
    exit 1
}

# What Orca has said so far, one utterance a line.
# A line reads "SPEECH OUTPUT: 'text'", with the voice's settings ({...}) after it or not.
spoken() { sed -n "s/^.*SPEECH OUTPUT: '//p" "$log" 2>/dev/null | sed "s/' *{.*\$//; s/' *\$//"; }
# How many utterances so far match the extended regular expression $1.
said_count() { spoken | grep -c -E "$1" || true; }
# wait_said PATTERN COUNT WHAT: waits up to 90 s until Orca has said PATTERN at least COUNT times.
wait_said() {
    local deadline=$((SECONDS + 90))
    while ((SECONDS < deadline)); do
        (($(said_count "$1") >= $2)) && return 0
        sleep 0.1
    done
    fail "Orca never said $3 (pattern: $1, $2 times)"
}

# The desktop: a window manager that gives the new window the focus, as a user's desktop does.
openbox --sm-disable >"$out/openbox" 2>&1 &
pids+=($!)
deadline=$((SECONDS + 60))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; do
    ((SECONDS < deadline)) || fail "openbox did not start"
    sleep 0.1
done

# The speech server, with espeak-ng speaking into ALSA's null device: a CI machine has no sound
# card, and Orca logs what it says either way. Started here rather than by Orca's client, so that
# it reads this configuration and stays until the end.
cp -r /etc/speech-dispatcher "$QUILLORA_RUN_ROOT/speechd"
cat >>"$QUILLORA_RUN_ROOT/speechd/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
mkdir -p "$XDG_RUNTIME_DIR/speech-dispatcher"
speech-dispatcher --run-single --config-dir "$QUILLORA_RUN_ROOT/speechd" --timeout 0 --log-dir "$out" \
    --socket-path "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" >"$out/speechd" 2>&1 &
pids+=($!)
deadline=$((SECONDS + 60))
until [[ -S $XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock ]]; do
    ((SECONDS < deadline)) || fail "speech-dispatcher did not start: $(cat "$out/speechd")"
    sleep 0.1
done

orca --debug-file="$log" >"$out/orca" 2>&1 &
pids+=($!)
wait_said "Screen reader on" 1 "that it is on"

# The launcher, with a launcher program that records the address and fails.
mkdir "$QUILLORA_RUN_ROOT/bin"
cat >"$QUILLORA_RUN_ROOT/bin/xdg-open" <<LAUNCHER
#!/bin/sh
printf '%s\n' "\$@" >>"$out/launched"
exit 4
LAUNCHER
chmod 755 "$QUILLORA_RUN_ROOT/bin/xdg-open"
"$run_launcher" PATH="$QUILLORA_RUN_ROOT/bin:$PATH" QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" >"$out/console" 2>&1 &
app_pid=$!
pids+=("$app_pid")

window=$(find_window)
[[ -n $window ]] || fail "no window named \"$QUILLORA_DISPLAY_NAME\""

# The splash is silent; when the button comes, Orca says so.
wait_said "Click to Enter is ready" 1 "that the button is ready"

# Tab reaches the button: its name and role.
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key Tab
wait_said "Click to Enter.*button" 1 "the button's name and role on Tab"

message="Could not open the website"
# One press: the message is spoken once.
xdotool key space
wait_said "$message" 1 "the failure"
# Two quick presses: each message is spoken as it comes, the waiting one too.
xdotool key space space
wait_said "$message" 3 "the failure of each of two quick presses"
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true

# The splash said nothing: before the ready face, Orca spoke only of itself and of the window.
chatter=$(spoken | sed '/Click to Enter is ready/,$d' | grep -v -x -F -e 'Screen reader on.' -e "$QUILLORA_DISPLAY_NAME frame." || true)
[[ -z $chatter ]] || fail "Orca spoke during the splash: $chatter"
# Everything once: the ready face, and the failure once per press.
count=$(said_count "Click to Enter is ready")
((count == 1)) || fail "the ready face was said $count times"
count=$(said_count "$message")
((count == 3)) || fail "\"$message\" was said $count times for three failed presses"
presses=$(wc -l <"$out/launched")
((presses == 3)) || fail "the launcher program was asked $presses times for three presses"

echo "What Orca said:"
spoken | sed 's/^/  /'
echo "PASS: Orca speaks the ready face, the button and each failure"
