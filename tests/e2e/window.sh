# Sourced by the end-to-end runs: the run's own session bus and folders, finding the launcher's
# window, seeing its ready face, pressing its button and closing it as a user would, and failing
# with what was seen. The launcher's names come from the build's identity (identity.sh), its
# starts go through run_launcher (tests/support/run_launcher.sh).
#
# Every wait below looks for the thing it needs (a window, a pixel, a file) and gives up only after
# a generous limit: on a loaded machine a sanitizer build can take many seconds to start, and
# waiting costs nothing when things work.

e2e_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$e2e_here/../support/identity.sh"
source "$e2e_here/../support/run_launcher.sh"

# The window's title as a pattern for xdotool's --name, which takes an extended regular
# expression: the display name matched whole, whatever characters it holds.
window_title_pattern="^$(sed 's/[][\\.*^$+?(){}|]/\\&/g' <<<"$QUILLORA_DISPLAY_NAME")\$"

# The files that make up the launcher's console, shown with every failure; callers set it.
e2e_console=()

# own_session_bus "$0" "$@": runs the calling script again inside a D-Bus session of its own, as a
# desktop session would give it. Without a bus, the launcher's first accessible name makes Qt's
# AT-SPI bridge ask libdbus for one, and libdbus then starts one through X11 (dbus-launch
# --autolaunch), which on a loaded machine held the window back for 12-18 s. The bus's own
# chatter goes to the test's output, never to the launcher's console.
own_session_bus() {
    if [[ -z ${QUILLORA_E2E_SESSION_BUS:-} ]]; then
        QUILLORA_E2E_SESSION_BUS=1 exec dbus-run-session -- "$@"
    fi
}

# e2e_begin PROGRAM: what a run of one launcher needs: app (PROGRAM's full path), work (a scratch
# folder), the run's own HOME and XDG folders in it (isolate_run), an X server (the caller's
# DISPLAY, or a virtual one of its own) and a clean-up at exit that ends the launcher (app_pid,
# when set), the X server and the scratch folder.
e2e_begin() {
    app=$(realpath "$1")
    work=$(mktemp -d)
    isolate_run "$work/run"
    source "$e2e_here/../../scripts/lib/xvfb.sh"
    trap e2e_end EXIT
    if [[ -z "${DISPLAY:-}" ]]; then
        start_xvfb
    fi
    unset QT_QPA_PLATFORM
}

e2e_end() {
    [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}

# e2e_fail MESSAGE: says what went wrong, keeps a screenshot of the whole screen where it can be
# looked at after the run (QUILLORA_E2E_ARTIFACTS, default e2e-artifacts/ in the working folder,
# which under CTest is the build's tests/ folder), prints the console and exits 1.
e2e_fail() {
    echo "FAIL: $1"
    local folder=${QUILLORA_E2E_ARTIFACTS:-$PWD/e2e-artifacts} shot
    mkdir -p "$folder"
    shot=$folder/$(basename "$0" .sh)-$(date +%Y%m%d-%H%M%S)-$$.png
    if import -window root "$shot" 2>/dev/null; then
        echo "screenshot: $shot"
    else
        echo "screenshot: none (no display to take it from)"
    fi
    local file
    for file in "${e2e_console[@]}"; do
        echo "--- console: $file"
        cat "$file" 2>/dev/null || echo "(none)"
    done
    exit 1
}

# holds_for SECONDS COMMAND...: runs COMMAND at once and then every tenth of a second until SECONDS
# have passed, and fails the first time it fails. For what must not happen: a change that comes a
# moment after the cause (a focus request on its way, a program that runs on after it should have
# stopped) passes a single look.
holds_for() {
    local until=$((${EPOCHREALTIME/[.,]/} + $1 * 1000000))
    shift
    "$@" || return 1
    while ((${EPOCHREALTIME/[.,]/} < until)); do
        sleep 0.1
        "$@" || return 1
    done
}

# Waits up to 60 s for a mapped window with the launcher's title and prints its id; prints nothing when
# none came. Each look is a search of its own: a search that meets a window going away as it reads
# it ends with X's BadWindow (Wine makes and drops windows of its own as a program starts), which
# with xdotool's --sync ended the whole wait.
find_window() {
    local window="" deadline=$((SECONDS + 60))
    while ((SECONDS < deadline)); do
        window=$(xdotool search --onlyvisible --name "$window_title_pattern" 2>/dev/null | head -n1 || true)
        [[ -n $window ]] && break
        sleep 0.1
    done
    echo "$window"
}

# window_pixels WINDOW FORMAT: what ImageMagick's FORMAT (for example "%[hex:p{4,4}]") reads from
# the window's picture as it is now.
window_pixels() {
    import -window "$1" png:- 2>/dev/null | convert png:- -format "$2" info: 2>/dev/null
}

# The ready group (logo 150, gap 20, button 56 high) sits centred in the body below the 56-high
# bar, so the button's centre is 85 px below the body's centre. The pill is about 240 wide: 100 px
# either side of its centre is its fill, where the splash face shows the body (the logo is 150 wide).
button_x() { echo $(($1 / 2)); }
button_y() { echo $((56 + ($1 - 56) / 2 + 85)); }

# is_button_fill WINDOW WIDTH HEIGHT: whether the window shows the button's teal fill on both sides
# of where the button's label is. The body's gradient never gets that dark (its red is 0x80 or
# more), the pill's fill has next to no red whether hovered, focused or pressed.
is_button_fill() {
    local window=$1 width=$2 height=$3 x y pixels
    x=$(button_x "$width")
    y=$(button_y "$height")
    pixels=$(window_pixels "$window" "%[fx:int(255*p{$((x - 100)),$y}.r)] %[fx:int(255*p{$((x + 100)),$y}.r)]") ||
        return 1
    read -r left right <<<"$pixels"
    [[ -n $left && -n $right ]] && ((left < 64 && right < 64))
}

# wait_ready_face WINDOW: waits up to 90 s until the window shows its ready face at a place that
# holds still (its geometry the same before and after the look), then prints that geometry as
# "X Y WIDTH HEIGHT". Fails when it never came. Under load the window is moved to its centred
# place after it first appears, so the geometry is read anew on every look.
wait_ready_face() {
    local window=$1 deadline=$((SECONDS + 90)) before after X Y WIDTH HEIGHT SCREEN
    while ((SECONDS < deadline)); do
        before=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null) || return 1
        eval "$before"
        if is_button_fill "$window" "$WIDTH" "$HEIGHT"; then
            after=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null) || return 1
            if [[ $before == "$after" ]]; then
                echo "$X $Y $WIDTH $HEIGHT"
                return 0
            fi
        fi
        sleep 0.1
    done
    return 1
}

# press_button WINDOW RECORD: waits for the ready face, presses its button and waits up to 20 s for
# the file RECORD (which the stand-in launcher writes) to fill. A press lands only on a button that
# was seen, so one press is the rule; another comes only if the first found no record in all that
# time, three in all. Fails when the record stays empty.
press_button() {
    local window=$1 record=$2 geometry x y deadline
    for _ in 1 2 3; do
        geometry=$(wait_ready_face "$window") || return 1
        read -r x y width height <<<"$geometry"
        xdotool mousemove "$((x + $(button_x "$width")))" "$((y + $(button_y "$height")))" click 1
        deadline=$((SECONDS + 20))
        while ((SECONDS < deadline)); do
            [[ -s $record ]] && return 0
            sleep 0.05
        done
    done
    [[ -s $record ]]
}

# wait_pixels WINDOW FORMAT EXPECTED: waits up to 10 s until ImageMagick's FORMAT, read from the
# window, gives EXPECTED; prints the last reading either way and fails when it never matched.
wait_pixels() {
    local window=$1 format=$2 expected=$3 actual="" deadline=$((SECONDS + 10))
    while ((SECONDS < deadline)); do
        actual=$(window_pixels "$window" "$format" || true)
        [[ $actual == "$expected" ]] && break
        sleep 0.05
    done
    echo "$actual"
    [[ $actual == "$expected" ]]
}

# Asks the window to close the way a window manager does (close_window.py) and waits up to 60 s
# for the process to end. Returns the process's exit code, or 124 when it is still running (it is
# left running: the caller's clean-up ends it). The process must be a child of this shell.
close_and_wait() {
    local window=$1 pid=$2 code=0 deadline=$((SECONDS + 60))
    python3 "$e2e_here/close_window.py" "$window"
    while ((SECONDS < deadline)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && return 124
    wait "$pid" || code=$?
    return "$code"
}

# close_launcher WINDOW PID: closes the window as close_and_wait does and succeeds when the
# launcher ended with exit code 0; otherwise sets closed_how to what happened instead, for the
# caller's failure message. Clears app_pid once the launcher has ended.
close_launcher() {
    local code=0
    close_and_wait "$1" "$2" || code=$?
    if ((code == 124)); then
        closed_how="did not exit after its window was closed"
        return 1
    fi
    app_pid=""
    closed_how="exited with code $code"
    ((code == 0))
}

# close_and_gather_console: closes the launcher's window ($window, process $app_pid); the launcher
# must exit 0 with no sanitizer report on its standard error. Then $work/console holds its whole
# console ($work/stdout and $work/stderr) for expect_console (console.sh, sourced here).
close_and_gather_console() {
    close_launcher "$window" "$app_pid" || e2e_fail "the application $closed_how"
    echo "exit code 0"
    if grep -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/stderr"; then
        e2e_fail "sanitizer report"
    fi
    source "$e2e_here/console.sh"
    cat "$work/stdout" "$work/stderr" >"$work/console"
}
