# Sourced by the end-to-end runs: finding the launcher's window, pressing its button and closing
# it as a user would.

# Waits up to 10 s for the window named "My Website" and prints its id; prints nothing when none
# came.
find_window() {
    local window=""
    for _ in $(seq 100); do
        window=$(xdotool search --name '^My Website$' 2>/dev/null | head -n1 || true)
        [[ -n $window ]] && break
        sleep 0.1
    done
    echo "$window"
}

# Presses where the ready face's button is until the file `record` is not empty (the stand-in
# launcher writes it), at most `tries` times, one press at a time: the next only once the last
# one has had time to get there, `checks` looks 50 ms apart (default 10). Before the splash ends there is no button and a press does
# nothing. Fails when the file stays empty.
# The ready group (logo 150, gap 20, button about 56 high) sits centred in the body below the
# 56-high bar, so the button's centre is about 85 px below the body's centre.
press_until() {
    local window=$1 record=$2 tries=$3 checks=${4:-10} X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local x=$((X + WIDTH / 2)) y=$((Y + 56 + (HEIGHT - 56) / 2 + 85))
    for _ in $(seq "$tries"); do
        xdotool mousemove "$x" "$y" click 1
        for _ in $(seq "$checks"); do
            [[ -s $record ]] && return 0
            sleep 0.05
        done
    done
    [[ -s $record ]]
}

# Asks the window to close the way a window manager does (close_window.py) and waits up to 15 s
# for the process to end. Returns the process's exit code, or 124 when it is still running (it is
# left running: the caller's clean-up ends it). The process must be a child of this shell.
close_and_wait() {
    local window=$1 pid=$2 code=0
    python3 "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$window"
    for _ in $(seq 150); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && return 124
    wait "$pid" || code=$?
    return "$code"
}
