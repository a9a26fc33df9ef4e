#!/usr/bin/env bash
# Runs screen_reader.py (the launcher read and pressed through AT-SPI) on an X server and a private
# D-Bus session, in which the accessibility bus and its registry start on demand.
# Usage: screen_reader.sh path/to/quillora
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/xvfb.sh"
trap stop_xvfb EXIT

if [[ -z "${DISPLAY:-}" ]]; then
    start_xvfb
fi

# Debian's Python, which has the GObject bindings of libatspi (python3-gi, gir1.2-atspi-2.0).
dbus-run-session -- /usr/bin/python3 "$here/screen_reader.py" "$1" 2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' -e 'SpiRegistry daemon' >&2)
