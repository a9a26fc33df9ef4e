#!/usr/bin/env bash
# The real application under a window manager (openbox) with a panel that reserves a strip of the
# screen, on the screens its users have: the window's frame, title bar included, lies inside the
# area the window manager leaves for windows (_NET_WORKAREA), and the content is no smaller than
# 640 × 400 logical pixels. Each case has an X server, a window manager and a panel of its own.
#
# With --wine, the installed Windows launcher of a windows-mingw build runs under Wine, in a
# prefix set to 150 % (LogPixels 144), on a full HD screen. Where Wine is not Windows: the frame
# round the window is openbox's, not the one Windows would draw, and the work area is the one
# openbox gives Wine (_NET_WORKAREA), where Windows takes its task bar's.
# Usage: fits_work_area.sh path/to/quillora
#        fits_work_area.sh --wine BUILD_DIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/window.sh"
own_session_bus "$0" "$@"
wine_build=""
if [[ $1 == --wine ]]; then
    wine_build=$(realpath "$2")
    e2e_begin /bin/true
else
    e2e_begin "$1"
fi
stop_xvfb

if [[ -n $wine_build ]]; then
    isolate_run "$work/run" --wine
    source "$here/../wine/wine_env.sh"
    cmake --install "$wine_build" --prefix "$work/dist" >/dev/null
    app="$work/dist/bin/$QUILLORA_EXECUTABLE_NAME.exe"
    start_xvfb
    quillora_wine_prefix
    # Wine's system DPI: 144 is Windows' 150 %.
    for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
        "$quillora_wine" reg add "$key" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
    done
    "$quillora_wineserver" -w
    stop_xvfb
fi

# start_app SCALE: starts the launcher on this display at that scale (Qt's on Linux; under Wine,
# the prefix's own) and sets app_pid.
start_app() {
    if [[ -n $wine_build ]]; then
        "$run_launcher" --wine "$app" >"$work/stdout" 2>"$work/stderr" &
    else
        "$run_launcher" QT_SCALE_FACTOR="$1" "$app" >"$work/stdout" 2>"$work/stderr" &
    fi
    app_pid=$!
}

helpers=()
end_case() {
    [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2>/dev/null || true
    app_pid=""
    local pid
    for pid in "${helpers[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    helpers=()
    # Wine's own processes hold the display they were started on.
    [[ -z $wine_build ]] || "$quillora_wineserver" -k 2>/dev/null || true
    stop_xvfb
}
trap 'end_case; rm -rf "$work"' EXIT

# frame_geometry WINDOW: "x y width height" of the window with its frame, in screen pixels, once
# the window manager has put its frame round it; nothing before.
frame_geometry() {
    local extents info x y w h
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    [[ -n $extents ]] || return 0
    IFS=, read -r left right top bottom <<<"$extents"
    info=$(xwininfo -id "$1" 2>/dev/null) || return 0
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info")
    h=$(sed -n 's/.*Height: *//p' <<<"$info")
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom)) $w $h"
}

# run_case NAME SCREEN PANEL SCALE
run_case() {
    local name=$1 screen=$2 panel=$3 scale=$4
    echo "--- $name: screen $screen, a $panel px panel at the bottom, scale $scale"
    start_xvfb "$screen"
    openbox >"$work/openbox.log" 2>&1 &
    helpers+=($!)
    # The panel asks for its strip once a window manager is there to grant it.
    local deadline=$((SECONDS + 60))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; do
        kill -0 "${helpers[-1]}" 2>/dev/null || e2e_fail "$name: openbox ended at its start: $(cat "$work/openbox.log")"
        ((SECONDS < deadline)) || e2e_fail "$name: openbox did not start: $(cat "$work/openbox.log")"
        sleep 0.1
    done
    /usr/bin/python3 "$here/dock.py" bottom "$panel" >"$work/dock.out" 2>&1 &
    helpers+=($!)
    local area height=${screen#*x}
    height=${height%%x*}
    deadline=$((SECONDS + 60))
    while :; do
        area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | cut -d, -f1-4 | tr -d ' ')
        [[ $area == 0,0,*,$((height - panel)) ]] && break
        ((SECONDS < deadline)) || e2e_fail "$name: the panel's strip never left the work area (${area:-none})"
        sleep 0.1
    done
    local ax ay aw ah
    IFS=, read -r ax ay aw ah <<<"$area"
    area="${ax} ${ay} ${aw} ${ah}"
    echo "work area: $area"

    start_app "$scale"
    e2e_console=("$work/stdout" "$work/stderr")
    local window
    window=$(find_window)
    [[ -n "$window" ]] || e2e_fail "$name: no window named \"$QUILLORA_DISPLAY_NAME\""

    # The window is placed once more when its frame is known: wait until two looks agree.
    local frame="" last="" fx fy fw fh cw ch
    deadline=$((SECONDS + 60))
    while :; do
        frame=$(frame_geometry "$window")
        [[ -n $frame && $frame == "$last" ]] && break
        last=$frame
        ((SECONDS < deadline)) || e2e_fail "$name: the window's frame never held still (${frame:-no frame})"
        sleep 0.2
    done
    read -r fx fy fw fh cw ch <<<"$frame"
    echo "frame: $fx $fy $fw $fh, content ${cw}x${ch}"
    ((fx >= ax && fy >= ay && fx + fw <= ax + aw && fy + fh <= ay + ah)) ||
        e2e_fail "$name: the frame ($fx $fy $fw $fh) is not inside the work area ($area)"
    local minimum_w minimum_h
    minimum_w=$(awk -v s="$scale" 'BEGIN { printf "%d", 640 * s }')
    minimum_h=$(awk -v s="$scale" 'BEGIN { printf "%d", 400 * s }')
    ((cw >= minimum_w && ch >= minimum_h)) || e2e_fail "$name: content ${cw}x${ch} is below the minimum"
    # The page is painted to the window's bottom edge: the body's light teal in the bottom row.
    local bottom="p{$((cw / 2)),$((ch - 1))}"
    wait_pixels "$window" "%[fx:($bottom.g>0.7&&$bottom.r<0.6&&$bottom.b>0.7)?1:0]" 1 >/dev/null ||
        e2e_fail "$name: the window's bottom row is not the page's"
    # The ready face is found by its pixels at unscaled places.
    if [[ $scale == 1 ]]; then
        wait_ready_face "$window" >/dev/null || e2e_fail "$name: the ready face never came"
    fi

    close_launcher "$window" "$app_pid" || e2e_fail "$name: the launcher $closed_how"
    end_case
    echo "PASS: $name"
}

if [[ -n $wine_build ]]; then
    run_case "full HD at 150 % under Wine" 1920x1080x24 48 1.5
    run_case "1366 × 768 at 150 % under Wine" 1366x768x24 48 1.5
else
    run_case "a small laptop" 1024x600x24 48 1
    run_case "a common laptop" 1366x768x24 48 1
    run_case "full HD at 150 %" 1920x1080x24 48 1.5
fi
echo "PASS: the window fits the work area on every screen"
