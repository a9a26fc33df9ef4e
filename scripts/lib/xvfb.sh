# Sourced by the scripts and end-to-end runs that need an X server: `start_xvfb` starts Xvfb on
# a free display of its own choosing, waits until it answers, exports DISPLAY and sets xvfb_pid;
# `stop_xvfb` ends it (call it from the caller's EXIT trap). A caller that already has a DISPLAY and may use it calls
# neither. Qt is told nothing: QT_QPA_PLATFORM is unset, so windows go to this display.
#   start_xvfb [screen]   screen: WIDTHxHEIGHTxDEPTH, default 1920x1080x24

xvfb_pid=""

start_xvfb() {
    local screen=${1:-1920x1080x24} log number=""
    # Xvfb picks a free display itself and writes its number once it listens: two runs that start
    # at the same moment can never both take the same one. -noreset: by default the server resets
    # when its last client leaves, and refuses connections while it does; the check below is such
    # a client, and the first program started after it (a window manager, the launcher) could not
    # open the display.
    log=$(mktemp)
    Xvfb -displayfd 1 -screen 0 "$screen" -nolisten tcp -noreset >"$log.display" 2>"$log" &
    xvfb_pid=$!
    unset QT_QPA_PLATFORM
    for _ in $(seq 100); do
        number=$(head -n1 "$log.display" 2>/dev/null || true)
        if [[ -n $number ]] && DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
            export DISPLAY=":$number"
            rm -f "$log" "$log.display"
            return 0
        fi
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "Xvfb did not start: $(cat "$log")" >&2
            rm -f "$log" "$log.display"
            xvfb_pid=""
            return 1
        fi
        sleep 0.1
    done
    echo "Xvfb did not answer within 10 s" >&2
    rm -f "$log" "$log.display"
    return 1
}

stop_xvfb() {
    if [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null; then
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    xvfb_pid=""
}
