#!/usr/bin/env bash
# The real application on a Wayland compositor, natively (Qt's wayland plug-in): sway, headless,
# with one output of 952 × 720 and no Xwayland, in a runtime folder and a D-Bus session of the
# run's own.
#  1. The window's app_id is the desktop entry's name (the identity's QUILLORA_DESKTOP_ID).
#  2. Its splash face (the bar, no button), then its ready face (the button's fill at its place).
#  3. A terminal opened beside it takes the focus and makes the launcher's tile 476 px wide, less
#     than its 640 px minimum: the button is centred in the tile (its fill 100 px either side of
#     238, the page 140 px either side), not cut at one side.
#  4. A second start with no token hands over and exits 0 at once; with a token that the run asks
#     the compositor for (activation_token, as a dock does before it starts a program), it hands
#     over and the launcher's window takes the focus from the terminal.
#  5. Closed by the compositor, the launcher exits 0; it never fell back to another platform.
# sway refuses to run as root: as root (CI), the run goes on as "nobody" with copies of the programs
# and of these scripts.
# Usage: wayland.sh path/to/quillora path/to/activation_token
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/identity.sh"
entry=$QUILLORA_DESKTOP_ID

# Without its tools the run cannot happen: reported skipped (77), with the reason.
skip() {
    echo "SKIP: $1 (scripts/setup installs it)"
    exit 77
}
for tool in sway swaymsg grim foot convert; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[[ -x ${2:-} ]] || skip "the run's xdg-activation client was not built: wayland-scanner, wayland-client or wayland-protocols was missing when the build was configured"

if [[ $(id -u) -eq 0 && -z ${QUILLORA_WAYLAND_AS_USER:-} ]]; then
    user=nobody
    artifacts=${QUILLORA_E2E_ARTIFACTS:-$PWD/e2e-artifacts}
    outer=$(mktemp -d)
    trap 'rm -rf "$outer"' EXIT
    chmod 755 "$outer"
    install -m 755 "$1" "$(dirname "$1")/$QUILLORA_EXECUTABLE_NAME-audio.so" "$2" "$outer/"
    # The scripts too: the clone may lie where that user cannot enter (root's home).
    mkdir -m 755 "$outer/e2e" "$outer/support"
    install -m 755 "$0" "$here/window.sh" "$here/sway_view.py" "$outer/e2e/"
    install -m 755 "$here/../support/run_launcher.sh" "$here/../support/identity.sh" "$outer/support/"
    mkdir -m 777 "$outer/artifacts" "$outer/home"
    # A sanitizer build reads its suppressions as that user too.
    if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) ]]; then
        install -m 644 "${BASH_REMATCH[1]}" "$outer/lsan.supp"
        export LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$outer/lsan.supp}
    fi
    code=0
    # A working folder that user may enter, for the same reason.
    cd "$outer"
    runuser -u "$user" -- env HOME="$outer/home" QUILLORA_WAYLAND_AS_USER=1 \
        QUILLORA_E2E_ARTIFACTS="$outer/artifacts" "$outer/e2e/$(basename "$0")" "$outer/quillora" "$outer/activation_token" ||
        code=$?
    if compgen -G "$outer/artifacts/*" >/dev/null; then
        mkdir -p "$artifacts"
        cp "$outer"/artifacts/* "$artifacts/"
        echo "artifacts: $artifacts"
    fi
    exit "$code"
fi

source "$here/window.sh"
own_session_bus "$0" "$@"

app=$(realpath "$1")
token_client=$(realpath "$2")
work=$(mktemp -d)
# The run's own HOME and XDG folders; sway's sockets and the launcher's meet in its runtime folder.
isolate_run "$work/run"
# A Wayland session as GNOME's and KDE's give it, with no X server to fall back to.
unset DISPLAY QT_QPA_PLATFORM WAYLAND_DISPLAY SWAYSOCK XDG_SESSION_ID DESKTOP_STARTUP_ID XDG_ACTIVATION_TOKEN
export XDG_SESSION_TYPE=wayland

sway_pid="" app_pid="" terminal_pid=""
cleanup() {
    local pid
    for pid in "$app_pid" "$terminal_pid" "$sway_pid"; do
        [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
    done
    [[ -n $sway_pid ]] && wait "$sway_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Fails as e2e_fail does, with the compositor's picture of the whole output.
fail() {
    echo "FAIL: $1"
    local folder=${QUILLORA_E2E_ARTIFACTS:-$PWD/e2e-artifacts} shot
    mkdir -p "$folder"
    shot=$folder/wayland-$(date +%Y%m%d-%H%M%S)-$$.png
    if grim "$shot" 2>/dev/null; then echo "screenshot: $shot"; else echo "screenshot: none"; fi
    echo "--- the window: $(view "${app_pid:-0}")"
    local file
    for file in "${e2e_console[@]}" "$work/sway.log" "$work/terminal"; do
        echo "--- $file"
        tail -n 40 "$file" 2>/dev/null || echo "(none)"
    done
    exit 1
}

cat >"$work/sway.conf" <<'CONFIG'
output HEADLESS-1 resolution 952x720 position 0 0 scale 1
xwayland disable
default_border none
default_floating_border none
gaps inner 0
focus_on_window_activation focus
CONFIG
WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
sway_pid=$!
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)); do
    socket=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" || true)
    display=$(cd "$XDG_RUNTIME_DIR" && compgen -G "wayland-[0-9]" || true)
    [[ -n $socket && -n $display ]] && swaymsg -s "$socket" -t get_version >/dev/null 2>&1 && break
    kill -0 "$sway_pid" 2>/dev/null || fail "sway did not start"
    sleep 0.1
done
[[ -n $socket && -n $display ]] || fail "sway did not listen"
export SWAYSOCK=$socket WAYLAND_DISPLAY=$display
echo "sway on $WAYLAND_DISPLAY"

# view PID: the app_id, focus, urgency, tile and surface size of the process's window (sway_view.py).
view() { swaymsg -t get_tree 2>/dev/null | /usr/bin/python3 "$here/sway_view.py" "$1"; }

# until SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds; fails after
# SECONDS.
until_true() {
    local deadline=$((SECONDS + $1))
    shift
    while ((SECONDS < deadline)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# pixels X Y WIDTH HEIGHT FORMAT: ImageMagick's FORMAT read from that part of the output now.
pixels() { grim -g "$1,$2 $3x$4" -t ppm - 2>/dev/null | convert ppm:- -format "$5" info: 2>/dev/null; }

# The window's tile as it is now: sets app_id focused urgent x y w h.
read_view() {
    local line
    line=$(view "$app_pid")
    [[ -n $line ]] || return 1
    read -r app_id focused urgent x y w h _ <<<"$line"
}

# face: "bar" while the top bar is drawn but no button (the splash face), "ready" with the button's
# fill on both sides of its label (is_button_fill in window.sh), else "none". Each place must be
# teal (little red, much green): a surface the compositor shows before its first frame is drawn
# is black, and must count as neither face.
face() {
    read_view || { echo none; return; }
    local bx by rgb
    bx=$(button_x "$w")
    by=$(button_y "$h")
    rgb=$(pixels "$x" "$y" "$w" "$h" \
        "%[fx:int(255*p{4,4}.r)] %[fx:int(255*p{4,4}.g)] %[fx:int(255*p{$((bx - 100)),$by}.r)] %[fx:int(255*p{$((bx - 100)),$by}.g)] %[fx:int(255*p{$((bx + 100)),$by}.r)] %[fx:int(255*p{$((bx + 100)),$by}.g)]") ||
        { echo none; return; }
    read -r bar bar_g left left_g right right_g <<<"$rgb"
    ((bar < 64 && bar_g >= 64)) || { echo none; return; }
    if ((left < 64 && left_g >= 100 && right < 64 && right_g >= 100)); then
        echo ready
    elif ((left >= 128 && right >= 128)); then
        echo bar
    else
        echo none
    fi
}

# --- 1. the app_id; 2. both faces ---
"$run_launcher" "$app" >"$work/console" 2>&1 &
app_pid=$!
e2e_console=("$work/console")
until_true 60 read_view || fail "no window of the launcher's on the compositor"
[[ $app_id == "$entry" ]] || fail "the window's app_id is '$app_id', not $entry"
echo "app_id $app_id; tile ${w}x$h at $x,$y"

splash=0
ready=0
deadline=$((SECONDS + 90))
while ((SECONDS < deadline)); do
    case $(face) in
    bar) splash=1 ;;
    ready) ready=1 && break ;;
    esac
    sleep 0.05
done
((splash)) || fail "the splash face (the bar without the button) was never seen"
((ready)) || fail "the ready face never came"
echo "splash face, then the ready face, across the whole output"

# --- 3. a terminal beside it: a narrow tile ---
# With a program of its own to run: without one it runs the user's login shell (SHELL, else the
# password database's), and the account the run uses as root has none (nologin exits at once,
# and the terminal with it).
foot sleep 3600 >"$work/terminal" 2>&1 &
terminal_pid=$!
terminal_focused() { [[ $(view "$terminal_pid") =~ ^[^\ ]+\ true ]]; }
until_true 60 terminal_focused || fail "the terminal did not open and take the focus"
# The pill is about 240 px wide: 140 px either side of the tile's centre is the page's gradient.
page_beside_button() {
    local bx by reds
    bx=$(button_x "$w")
    by=$(button_y "$h")
    reds=$(pixels "$x" "$y" "$w" "$h" "%[fx:int(255*p{$((bx - 140)),$by}.r)] %[fx:int(255*p{$((bx + 140)),$by}.r)]") ||
        return 1
    read -r left right <<<"$reds"
    ((left >= 128 && right >= 128))
}
narrow() { read_view && ((w == 476)) && [[ $(face) == ready ]] && page_beside_button; }
until_true 30 narrow || fail "in a ${w:-?} px tile the button is not centred (face: $(face))"
[[ $focused == false ]] || fail "the launcher kept the focus beside the terminal"
echo "in a ${w} px tile the button is centred at $(button_x "$w")"

# --- 4. second starts ---
# second_start NAME [VARIABLE=VALUE...]: a start that must hand over and exit 0 at once.
second_start() {
    local name=$1 code=0
    shift
    e2e_console=("$work/console" "$work/console-$name")
    timeout 60 "$run_launcher" "$@" "$app" >"$work/console-$name" 2>&1 || code=$?
    [[ $code -eq 0 ]] || fail "$name: exit code $code"
    [[ ! -s $work/console-$name ]] || fail "$name: wrote to its console"
    [[ $(swaymsg -t get_tree | grep -c "\"app_id\": \"$entry\"") -eq 1 ]] || fail "$name: a second window"
}

# Without a token the window stays where it is: a compositor grants no focus without one, and the
# launcher asks for none. The second start's answer comes once the first has asked the compositor
# for whatever it asks, but what it asks may still be on its way, and a launcher that asked a
# moment later (from a timer, or once its window was shown again) would pass a single look: the
# terminal must keep the focus for a few seconds after the starts.
second_start without-token
second_start without-token-again
terminal_keeps_focus() { read_view && [[ $focused == false ]] && terminal_focused; }
holds_for 4 terminal_keeps_focus || fail "a start without a token took the focus from the terminal"
echo "without a token: the terminal kept the focus for 4 s (urgent: $urgent)"

token=$("$token_client" "$entry") || fail "the compositor gave no activation token"
second_start with-token XDG_ACTIVATION_TOKEN="$token"
launcher_focused() { read_view && [[ $focused == true ]]; }
until_true 30 launcher_focused || fail "with a token the window did not take the focus from the terminal"
echo "with the token $token the window took the focus"

# --- 5. closed by the compositor ---
swaymsg "[pid=$app_pid] kill" >/dev/null
code=0
until_true 60 eval '! kill -0 "$app_pid" 2>/dev/null' || fail "the launcher did not exit when closed"
wait "$app_pid" || code=$?
app_pid=""
[[ $code -eq 0 ]] || fail "exit code $code"
! grep -q 'Could not find the Qt platform plugin' "$work/console" || fail "Qt's wayland plug-in was not found"
! grep -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/console" "$work"/console-* ||
    fail "sanitizer report"
echo "PASS: native on Wayland"
