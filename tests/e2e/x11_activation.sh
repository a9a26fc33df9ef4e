#!/usr/bin/env bash
# What a second start asks of the window manager on X11, with the real application under a stand-in
# manager (ewmh_manager.py) that keeps the focus on another program's window and grants nothing, so
# each request is seen as sent:
#  1. started with a startup id (DESKTOP_STARTUP_ID, as a desktop's menu or dock gives it), the
#     second start hands the id over, and the running launcher asks for the focus stamped with the
#     time in that id (its "_TIME" part), which lets a manager that prevents focus stealing grant
#     it, and completes that start ("remove" on the root window); it asks for no attention;
#  2. started with both DESKTOP_STARTUP_ID and XDG_ACTIVATION_TOKEN set to one startup id, as
#     launchers built on GLib start programs, the same as 1: on X11 the startup id is the one used;
#  3. started with no id, it hands over, and the running launcher, whose request for the focus a
#     manager may refuse, also asks for attention (_NET_WM_STATE_DEMANDS_ATTENTION), which a panel
#     shows on the window's entry, and does not withdraw it: by the time a later start is
#     completed, no request to remove it has come.
# Usage: x11_activation.sh path/to/quillora
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/window.sh"
own_session_bus "$0" "$@"
unset DISPLAY DESKTOP_STARTUP_ID XDG_ACTIVATION_TOKEN WAYLAND_DISPLAY XDG_SESSION_ID
# The run's own runtime folder (e2e_begin), where the second starts find the first.
e2e_begin "$1"

manager_pid=""
cleanup() {
    [[ -n $manager_pid ]] && kill "$manager_pid" 2>/dev/null || true
    e2e_end
}
trap cleanup EXIT

requests=$work/requests
/usr/bin/python3 "$here/ewmh_manager.py" >"$requests" 2>&1 &
manager_pid=$!
deadline=$((SECONDS + 30))
until grep -q '^managing ' "$requests"; do
    ((SECONDS < deadline)) || e2e_fail "the stand-in window manager did not start: $(cat "$requests")"
    sleep 0.05
done

"$run_launcher" "$app" >"$work/console" 2>&1 &
app_pid=$!
e2e_console=("$work/console")
window=$(find_window)
[[ -n $window ]] || e2e_fail "no window named \"$QUILLORA_DISPLAY_NAME\""
wait_ready_face "$window" >/dev/null || e2e_fail "the launcher never showed its ready face"

# second_start NAME [VARIABLE=VALUE...]: a start that must hand over: exit 0 at once, with nothing
# on its console. Sets seen to the number of request lines before it.
second_start() {
    local name=$1 code=0
    shift
    seen=$(wc -l <"$requests")
    e2e_console=("$work/console" "$work/console-$name")
    timeout 60 "$run_launcher" "$@" "$app" >"$work/console-$name" 2>&1 || code=$?
    [[ $code -eq 0 ]] || e2e_fail "$name: exit code $code"
    [[ ! -s $work/console-$name ]] || e2e_fail "$name: wrote to its console"
}

# wait_request LINE: waits up to 30 s for LINE among the requests since the last second start.
wait_request() {
    local deadline=$((SECONDS + 30))
    until tail -n +"$((seen + 1))" "$requests" | grep -xF "$1" >/dev/null; do
        ((SECONDS < deadline)) || e2e_fail "no request \"$1\"; since the start: $(tail -n +"$((seen + 1))" "$requests")"
        sleep 0.05
    done
}

attention="state add $window _NET_WM_STATE_DEMANDS_ATTENTION"

# with_startup_id NAME TIME [VARIABLE...]: a start with a startup id stamped TIME in each VARIABLE
# (default DESKTOP_STARTUP_ID): the focus asked for at that time, the start completed, and no
# attention asked for.
with_startup_id() {
    local name=$1 time=$2 id variable
    shift 2
    id="x11_activation-$$-$name-quillora-0_TIME$time"
    local assignments=()
    for variable in "${@:-DESKTOP_STARTUP_ID}"; do assignments+=("$variable=$id"); done
    second_start "$name" "${assignments[@]}"
    wait_request "active $window 1 $time"
    wait_request "startup remove: ID=\"$id\""
    # Sent on the one connection in this order, so nothing after the remove message can be missed.
    ! tail -n +"$((seen + 1))" "$requests" | grep -xF "$attention" >/dev/null ||
        e2e_fail "$name: with a startup id the launcher asked for attention too"
    echo "$name: the focus asked for at its time ($time), the start completed, no attention"
}

# --- 1. with a startup id ---
with_startup_id startup-id 4242

# --- 2. with both variables set to the startup id ---
with_startup_id both-variables 4444 DESKTOP_STARTUP_ID XDG_ACTIVATION_TOKEN

# --- 3. with no id ---
second_start without-id
wait_request "$attention"
# Whatever the launcher sent after it comes before the next start's remove message.
from=$seen
startup_id="x11_activation-$$-dock-quillora-1_TIME4343"
second_start startup-id-again DESKTOP_STARTUP_ID="$startup_id"
wait_request "startup remove: ID=\"$startup_id\""
! tail -n +"$((from + 1))" "$requests" | grep -xF "state remove $window _NET_WM_STATE_DEMANDS_ATTENTION" >/dev/null ||
    e2e_fail "the launcher withdrew its request for attention: $(tail -n +"$((from + 1))" "$requests")"
echo "with no id: attention asked for, and not withdrawn"

close_launcher "$window" "$app_pid" || e2e_fail "the launcher $closed_how"
! grep -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work"/console* || e2e_fail "sanitizer report"
echo "PASS: a second start's requests reach the window manager"
