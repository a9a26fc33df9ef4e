#!/usr/bin/env bash
# The installed Windows launcher under Wine, end to end, on a virtual X server of its own:
#  1. `cmake --install` of the cross build gives a folder whose program (bin/, named as the
#     identity's QUILLORA_EXECUTABLE_NAME) runs as it is;
#  2. the window, titled with the display name, shows its bar's gradient and, once the splash is
#     over, the button;
#  3. a press goes through ShellExecuteExW: Wine hands https addresses to winebrowser, which
#     calls xdg-open, here a stand-in that records the address;
#  4. with the https association removed from the prefix's registry, a press shows the message
#     "Could not open the website" and writes the shell's error to the console;
#  5. closing the window ends the process with exit code 0, and the console holds exactly the
#     lines expected;
#  6. the chime plays and its completion ends the splash, in QUILLORA_SPLASH_RUNS runs in a row
#     (default 20), each with a silent console and a clean exit;
#  7. with no audio device the splash ends through the failed play request, whose one console
#     line carries the media backend's reason;
#  8. without Media Foundation the console line is the one docs/windows.md quotes.
#
# A splash ended by the sound's completion, not by the 10 s fallback: the console is silent (no
# failed play request), and the ready face shows less than 10 s after the launcher opened its copy
# of the sound, which it does before playback starts and so before the fallback's 10 s begin.
#
# Where Wine is not Windows: the machine has no sound card, and the prefix plays to ALSA's null
# output (wine_env.sh), which does not keep real time: the 4.9 s chime ends after 1.3-2.2 s, where
# on Windows the splash lasts as long as the sound. Wine's audio driver writes "ALSA lib" lines of
# its own to standard error when the machine has no sound card, which are not the launcher's and
# are left out of the console check.
#
# Usage: app_e2e.sh BUILD_DIR (the windows-mingw build). Screenshots are left in
# BUILD_DIR/wine-screenshots/.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# ------------------------------------------------------------------ 1 ----
source "$here/installed_launcher.sh" "$1"
echo "installed: $(cd "$work/dist" && find . -type f | LC_ALL=C sort | tr '\n' ' ')"
shots=$build/wine-screenshots
mkdir -p "$shots"

fail() {
    echo "FAIL: $*"
    [[ -f $work/console ]] && { echo "--- console"; cat "$work/console"; }
    exit 1
}

mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<LAUNCHER
#!/bin/sh
printf '%s\n' "\$@" >>"$work/opened"
LAUNCHER
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

# Takes a screenshot of the window and reads it: see screen.py.
look() {
    import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$work/shot.png"
    eval "$(python3 "$here/screen.py" "$work/shot.png" 0 0 "$WIDTH" "$HEIGHT")"
}

now() { date +%s.%N; }

# Writes to $work/unopened, until the launcher (process $1) has its copy of the sound open, the
# time of the latest look at its open files that did not find it: the copy was opened after that.
# Once it is open, $work/sound-open says so.
watch_sound_copy() {
    local pid=$1 looked
    while kill -0 "$pid" 2>/dev/null; do
        looked=$(now)
        if find "/proc/$pid/fd" -lname '*-corporate.mp3' 2>/dev/null | grep . >/dev/null; then
            : >"$work/sound-open"
            return
        fi
        echo "$looked" >"$work/unopened"
        sleep 0.05
    done
}

# Starts the installed launcher from a folder of no importance and waits for its window and its
# ready face. Sets app_pid, window, X, Y, WIDTH, HEIGHT, BUTTON_X, BUTTON_Y and SPLASH_SECONDS:
# at least as long as from the launcher's opening its copy of the sound to the ready face.
start_launcher() {
    # The pointer away from where the button will be: a hovered button is of a lighter teal.
    xdotool mousemove 0 0
    : >"$work/console"
    rm -f "$work/sound-open"
    now >"$work/unopened"
    "$run_launcher" --wine "$launcher" >"$work/console" 2>&1 &
    app_pid=$!
    watch_sound_copy "$app_pid" &
    local watcher=$!
    window=""
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name "$window_title_pattern" 2>/dev/null | head -n1 || true)
        [[ -n $window ]] && break
        kill -0 "$app_pid" 2>/dev/null || fail "the launcher ended before it showed its window"
        sleep 0.1
    done
    [[ -n $window ]] || fail "no window named \"$QUILLORA_DISPLAY_NAME\""
    eval "$(xdotool getwindowgeometry --shell "$window")"
    BUTTON_X=""
    for _ in $(seq 100); do
        look
        [[ -n $BUTTON_X ]] && break
        sleep 0.2
    done
    if [[ -z $BUTTON_X ]]; then
        import -window root "$shots/failed.png"
        fail "the ready face never showed its button (window $window at $X,$Y size ${WIDTH}x$HEIGHT; screen in $shots/failed.png)"
    fi
    local ready
    ready=$(now)
    kill "$watcher" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
    SPLASH_SECONDS=$(python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.1f}')" "$(cat "$work/unopened")" "$ready")
}

# Fails unless the splash that start_launcher saw ended through the sound's completion: the
# fallback ends it 10 s after playback started at the earliest.
ended_by_the_chime() {
    [[ -f $work/sound-open ]] || fail "$1: the launcher never opened its copy of the sound"
    python3 -c "import sys; sys.exit(float(sys.argv[1]) >= 10)" "$SPLASH_SECONDS" ||
        fail "$1: the ready face came ${SPLASH_SECONDS} s after the sound was opened: the fallback, not the chime, may have ended the splash"
}

close_app() { close_launcher "$window" "$app_pid" || fail "the launcher $closed_how"; }

press() {
    xdotool mousemove "$((X + BUTTON_X))" "$((Y + BUTTON_Y))" click 1
}

# The launcher's own lines: Wine's audio driver's are not.
console_lines() { grep -v '^ALSA lib ' "$work/console" | tr -d '\r' || true; }

# ------------------------------------------------------------------ 2 ----
start_launcher
ended_by_the_chime "first run"
echo "window $window at $X,$Y size ${WIDTH}x$HEIGHT; button at $BUTTON_X,$BUTTON_Y; ready ${SPLASH_SECONDS} s after the sound was opened"
# The bar's diagonal gradient, teal 800 at the top-left to teal 400 at the bottom-right.
near() { python3 -c "import sys; a=bytes.fromhex('$1'); b=bytes.fromhex('$2'); sys.exit(max(abs(x-y) for x,y in zip(a,b)) > $3)"; }
near "$BAR_TOP_LEFT" 00695c 6 || fail "the bar's top-left is #$BAR_TOP_LEFT, not teal 800 (#00695c)"
near "$BAR_BOTTOM_RIGHT" 26a69a 6 || fail "the bar's bottom-right is #$BAR_BOTTOM_RIGHT, not teal 400 (#26a69a)"
cp "$work/shot.png" "$shots/ready.png"
echo "bar gradient and ready face: ok"

# ------------------------------------------------------------------ 3 ----
press
for _ in $(seq 100); do [[ -s $work/opened ]] && break; sleep 0.1; done
[[ -s $work/opened ]] || fail "the press never reached xdg-open"
opened=$(cat "$work/opened")
[[ $opened == "$QUILLORA_WEBSITE_URL" || $opened == "$QUILLORA_WEBSITE_URL/" ]] ||
    fail "xdg-open was asked for: $opened"
echo "press: winebrowser handed xdg-open $opened"

# ------------------------------------------------------------------ 4 ----
# Without the association the shell has nothing to open https addresses with.
"$quillora_wine" reg delete 'HKEY_LOCAL_MACHINE\Software\Classes\https' /f >/dev/null 2>&1 ||
    fail "could not remove the https association"
"$quillora_wine" reg delete 'HKEY_CURRENT_USER\Software\Classes\https' /f >/dev/null 2>&1 || true
: >"$work/opened"
press
MESSAGE=0
for _ in $(seq 50); do
    look
    [[ $MESSAGE == 1 ]] && break
    sleep 0.1
done
[[ $MESSAGE == 1 ]] || fail "no message at the bottom of the window after a failed open"
cp "$work/shot.png" "$shots/message.png"
[[ ! -s $work/opened ]] || fail "xdg-open ran without an association: $(cat "$work/opened")"
echo "press without association: the message shows"

# ------------------------------------------------------------------ 5 ----
close_app
mapfile -t lines < <(console_lines)
# The chime played: the shell's failure is the only line.
[[ ${#lines[@]} -eq 1 ]] || fail "expected 1 console line, got ${#lines[@]}: ${lines[*]}"
[[ ${lines[0]} =~ ^Could\ not\ open\ ([^ ]+):\ the\ shell\'s\ open\ failed\ with\ error\ [0-9]+$ &&
    ${BASH_REMATCH[1]} == "$QUILLORA_WEBSITE_URL" ]] ||
    fail "console line: ${lines[0]}"
printf 'console: %s\n' "${lines[@]}"
echo "closed: exit code 0"

# ------------------------------------------------------------------ 6 ----
runs=${QUILLORA_SPLASH_RUNS:-20}
for run in $(seq "$runs"); do
    start_launcher
    ended_by_the_chime "run $run"
    close_app
    mapfile -t lines < <(console_lines)
    [[ ${#lines[@]} -eq 0 ]] || fail "run $run: the console held: ${lines[*]}"
    echo "run $run: the chime ended the splash; ready ${SPLASH_SECONDS} s after the sound was opened"
done
echo "splash ended by the chime: $runs runs in a row, each with a silent console and exit code 0"

# ------------------------------------------------------------------ 7 ----
# Without the null output the prefix has no audio device: Media Foundation finds nothing to play
# the sound on, the play request fails and the splash ends at once, with one line that gives the
# backend's own reason (Qt 6.4 sends it just after it calls the media invalid).
quillora_wine_null_audio delete
start_launcher
close_app
mapfile -t lines < <(console_lines)
expected_sound='Uncaught error: the sound "corporate.mp3" cannot be decoded: '
[[ ${#lines[@]} -eq 1 && ${lines[0]} == "$expected_sound"?* ]] ||
    fail "with no audio device the console held: ${lines[*]}"
[[ ${lines[0]} != *"gave no reason"* ]] || fail "with no audio device the line gives no reason: ${lines[0]}"
echo "no audio device: ${lines[0]}"
quillora_wine_null_audio add

# ------------------------------------------------------------------ 8 ----
# Without Media Foundation (as on Windows N editions) the launcher writes the line that
# docs/windows.md quotes, with the system's reason in place of <reason>, and still offers its
# button.
readme_line=$(grep -o '`Uncaught error: Media Foundation[^`]*`' "$here/../../docs/windows.md" | tr -d '`')
[[ -n $readme_line ]] || fail "docs/windows.md quotes no Media Foundation line"
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mfplat=" start_launcher
close_app
mapfile -t lines < <(console_lines)
matches=$(python3 -c 'import re, sys; print(int(re.fullmatch(re.escape(sys.argv[1]).replace("<reason>", ".+"), sys.argv[2]) is not None))' "$readme_line" "${lines[0]:-}")
[[ ${#lines[@]} -eq 1 && $matches == 1 ]] ||
    fail "without Media Foundation the console held: ${lines[*]} (docs/windows.md says: $readme_line)"
echo "without Media Foundation: ${lines[0]}"
echo "PASS: the Windows launcher under Wine"
