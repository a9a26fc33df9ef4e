#!/usr/bin/env bash
# Runs screen_reader.py (the launcher read and pressed through AT-SPI) on an X server and a private
# D-Bus session, in which the accessibility bus and its registry start on demand.
# Usage: screen_reader.sh path/to/quillora
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cleanup() {
    [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

if [[ -z "${DISPLAY:-}" ]]; then
    for n in $(seq 90 140); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$n"
        break
    done
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

# Debian's Python, which has the GObject bindings of libatspi (python3-gi, gir1.2-atspi-2.0).
dbus-run-session -- /usr/bin/python3 "$here/screen_reader.py" "$1" 2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' -e 'SpiRegistry daemon' >&2)
