#!/usr/bin/env bash
# One whole life of the real application on an X server: start (with arguments it must ignore),
# splash, ready face, a press with a failing launcher (which gets the address and a startup id with
# the press's time; the window shows the failure message),
# closing the window. The process must exit 0 with nothing on its console but the one line about
# the launcher (besides the lines Qt writes where there is no sound server; console.sh), and in a
# sanitizer build no report.
# Usage: app_lifecycle.sh path/to/quillora
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/window.sh"
own_session_bus "$0" "$@"
e2e_begin "$1"

# A launcher that records what it was asked to open and fails, as a broken desktop would.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<LAUNCHER
#!/bin/sh
printf '%s\n' "\${DESKTOP_STARTUP_ID-}" >>"$work/startup-id"
printf '%s\n' "\$#" "\$@" >>"$work/launched"
exit 4
LAUNCHER
chmod +x "$work/bin/xdg-open"

# Arguments are never read: were these handed to Qt, there would be no window on this display.
PATH="$work/bin:$PATH" "$run_launcher" "$app" -platform offscreen -reverse >"$work/stdout" 2>"$work/stderr" &
app_pid=$!
e2e_console=("$work/stdout" "$work/stderr")

window=$(find_window)
[[ -n "$window" ]] || e2e_fail "no window named \"$QUILLORA_DISPLAY_NAME\""

press_button "$window" "$work/launched" || e2e_fail "the button never handed the address to the launcher"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $window at ${X},${Y} size ${WIDTH}x${HEIGHT}"
expected=$'1\n'$QUILLORA_WEBSITE_URL
actual=$(head -n2 "$work/launched")
[[ "$actual" == "$expected" ]] || e2e_fail "launcher got: $actual"
echo "launcher got the address as its one argument"
# A startup id with the time of the press, with which the browser's window may come to the front.
startup_id=$(head -n1 "$work/startup-id")
[[ $startup_id =~ ^"$QUILLORA_EXECUTABLE_NAME"-[0-9]+-xdg-open-[0-9]+_TIME[1-9][0-9]*$ ]] ||
    e2e_fail "the launcher got the startup id '$startup_id'"
echo "launcher got the startup id $startup_id"

# The launcher failed: the message slides in at the bottom of the window (a dark bar with light
# text, over the page's light teal) and stays there for 4 s.
bar_top=$((HEIGHT - 48))
bar=$(wait_pixels "$window" '%[hex:p{4,'$((HEIGHT - 4))'}] %[hex:p{'$((WIDTH - 4))','$((bar_top + 2))'}]' "323232 323232") ||
    e2e_fail "no message bar at the bottom of the window ($bar)"
import -window "$window" "$work/shot.png"
text=$(convert "$work/shot.png" -crop "$((WIDTH / 2))x48+0+$bar_top" -colorspace gray -format '%[fx:maxima]' info:)
awk -v v="$text" 'BEGIN { exit !(v > 0.7) }' || e2e_fail "the message bar shows no text"
above=$(convert "$work/shot.png" -format '%[hex:p{4,'$((bar_top - 4))'}]' info:)
[[ "$above" != "323232" ]] || e2e_fail "the message bar is higher than 48 px"
echo "the window shows the message bar"

close_and_gather_console
expect_console "$work/console" \
    "Could not open $QUILLORA_WEBSITE_URL: the launcher $work/bin/xdg-open exited with code 4" ||
    e2e_fail "the console holds other lines than the launcher's"
echo "the console holds the launcher's line and nothing else of ours"
echo "PASS: full lifecycle"
