# Sourced by the scripts and end-to-end runs that need an X server: `start_xvfb` starts Xvfb on
# a free display, waits until it answers, exports DISPLAY and sets xvfb_pid; `stop_xvfb` ends it
# (call it from the caller's EXIT trap). A caller that already has a DISPLAY and may use it calls
# neither. Qt is told nothing: QT_QPA_PLATFORM is unset, so windows go to this display.
#   start_xvfb [screen]   screen: WIDTHxHEIGHTxDEPTH, default 1920x1080x24

xvfb_pid=""

start_xvfb() {
    local screen=${1:-1920x1080x24} number=90 log
    # Each display has a lock file and a socket; a display whose either is there is taken.
    while [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]]; do
        number=$((number + 1))
    done
    log=$(mktemp)
    Xvfb ":$number" -screen 0 "$screen" -nolisten tcp >"$log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$number"
    unset QT_QPA_PLATFORM
    for _ in $(seq 100); do
        if xdpyinfo >/dev/null 2>&1; then
            rm -f "$log"
            return 0
        fi
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "Xvfb did not start on $DISPLAY: $(cat "$log")" >&2
            rm -f "$log"
            xvfb_pid=""
            return 1
        fi
        sleep 0.1
    done
    echo "Xvfb on $DISPLAY did not answer within 10 s" >&2
    rm -f "$log"
    return 1
}

stop_xvfb() {
    if [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null; then
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    xvfb_pid=""
}
