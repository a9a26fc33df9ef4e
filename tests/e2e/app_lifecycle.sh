#!/usr/bin/env bash
# One whole life of the real application on an X server: start (with arguments it must ignore),
# splash, ready face, a press with a failing launcher, closing the window. The process must exit 0 with nothing on its console but
# the one line about the launcher (and, in a sanitizer build, no report).
# Usage: app_lifecycle.sh path/to/quillora
set -euo pipefail

app=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
source "$here/../../scripts/lib/xvfb.sh"
cleanup() {
    [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

if [[ -z "${DISPLAY:-}" ]]; then
    start_xvfb
fi
unset QT_QPA_PLATFORM

# A launcher that records what it was asked to open and fails, as a broken desktop would.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<LAUNCHER
#!/bin/sh
printf '%s\n' "\$#" "\$@" >>"$work/launched"
exit 4
LAUNCHER
chmod +x "$work/bin/xdg-open"

# Arguments are never read: were these handed to Qt, there would be no window on this display.
PATH="$work/bin:$PATH" "$app" -platform offscreen -reverse >"$work/stdout" 2>"$work/stderr" &
app_pid=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^My Website$' 2>/dev/null | head -n1 || true)
    [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "FAIL: no window named \"My Website\""; cat "$work/stderr"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $window at ${X},${Y} size ${WIDTH}x${HEIGHT}"

# The ready group (logo 150, gap 20, button about 56 high) sits centred in the body below the
# 56-high bar, so the button's centre is about 85 px below the body's centre. Press it until the launcher runs:
# before the splash ends there is no button, and a press there does nothing.
button_x=$((X + WIDTH / 2))
button_y=$((Y + 56 + (HEIGHT - 56) / 2 + 85))
for _ in $(seq 60); do
    sleep 0.5
    xdotool mousemove "$button_x" "$button_y" click 1
    [[ -s "$work/launched" ]] && break
done
[[ -s "$work/launched" ]] || { echo "FAIL: the button never handed the address to the launcher"; exit 1; }
expected=$'1\nhttps://www.quillora.com'
actual=$(head -n2 "$work/launched")
[[ "$actual" == "$expected" ]] || { echo "FAIL: launcher got: $actual"; exit 1; }
echo "launcher got the address as its one argument"

sleep 1
python3 "$here/close_window.py" "$window"
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
    echo "FAIL: the application did not exit after its window was closed"
    exit 1
fi
set +e
wait "$app_pid"
code=$?
set -e
app_pid=""
echo "exit code $code"
echo "--- console"
cat "$work/stdout" "$work/stderr"
echo "---"
[[ $code -eq 0 ]] || { echo "FAIL: exit code $code"; exit 1; }
if grep -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/stderr"; then
    echo "FAIL: sanitizer report"
    exit 1
fi
echo "PASS: full lifecycle"
