#!/usr/bin/env bash
# Runs screen_reader.py (the launcher read and pressed through AT-SPI) on an X server and a private
# D-Bus session, in which the accessibility bus and its registry start on demand, with folders of
# the run's own (run_launcher.sh).
# Usage: screen_reader.sh path/to/quillora
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/xvfb.sh"
source "$here/../support/run_launcher.sh"
work=$(mktemp -d)
cleanup() {
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
isolate_run "$work/run"

if [[ -z "${DISPLAY:-}" ]]; then
    start_xvfb
fi

# Debian's Python, which has the GObject bindings of libatspi (python3-gi, gir1.2-atspi-2.0).
dbus-run-session -- /usr/bin/python3 "$here/screen_reader.py" "$1" 2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' -e 'SpiRegistry daemon' >&2)
