#!/usr/bin/env bash
# The real application on a machine whose GStreamer has no plug-ins at all: the window shows, the
# splash ends without the chime, the ready face comes, and closing the window exits 0. The console
# holds one line, the failed play request's, naming what is missing.
# Usage: no_gstreamer.sh path/to/quillora
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/window.sh"
own_session_bus "$0" "$@"
e2e_begin "$1"

# Empty plug-in folders, and a registry of GStreamer's own for them: the cached one lists the
# plug-ins of the usual folders.
mkdir "$work/plugins"
GST_PLUGIN_SYSTEM_PATH_1_0="$work/plugins" GST_PLUGIN_PATH_1_0="$work/plugins" GST_REGISTRY_1_0="$work/registry.bin" \
    "$run_launcher" "$app" >"$work/stdout" 2>"$work/stderr" &
app_pid=$!
e2e_console=("$work/stdout" "$work/stderr")

window=$(find_window)
[[ -n "$window" ]] || e2e_fail "no window named \"$QUILLORA_DISPLAY_NAME\""
wait_ready_face "$window" >/dev/null || e2e_fail "the ready face never came"
echo "the ready face came"

close_and_gather_console
line=$(grep -c '^Uncaught error: GStreamer lacks the elements that playing sound needs (queue, .*); install gstreamer1.0-plugins-base and gstreamer1.0-plugins-good$' "$work/console" || true)
[[ $line == 1 ]] || e2e_fail "no one line naming the missing GStreamer elements"
expect_console "$work/console" "$(grep '^Uncaught error: GStreamer' "$work/console")" ||
    e2e_fail "the console holds other lines than the failed play request's"
echo "PASS: no GStreamer plug-ins: one line, the ready face, exit code 0"
