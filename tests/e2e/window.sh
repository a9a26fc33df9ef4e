# Sourced by the end-to-end runs: closing the launcher's window as a user would.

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
