#!/usr/bin/env bash
# The installed Windows launcher read from outside through UI Automation (uia_client.exe), under
# Wine on a virtual X server of its own. What Wine can show must pass: the window element that
# UiaNodeFromHandle gives (the display name, control type Window, framework "Qt") and the
# launcher's clean exit. What it cannot show (below the window, the Invoke pattern, the
# notification) must be reported as skipped, each with Wine's reason, and never as passed: the
# test fails when one of those is missing from the skipped lines or shows as passed.
# On Windows the same program checks everything (.github/workflows/windows.yml).
#
# Usage: uia_client.sh UIA_CLIENT_EXE BUILD_DIR (the windows-mingw build).
set -euo pipefail

client=$(realpath "$1")
source "$(dirname "$0")/installed_launcher.sh" "$2"
fail() {
    echo "uia_client: FAIL: $*"
    echo "--- uia_client.exe"
    cat "$work/output"
    exit 1
}

# The installed folder carries its own DLLs: no WINEPATH, as on a user's machine. The client starts
# the launcher itself, and is told the names it is to find.
code=0
"$run_launcher" --wine -u WINEPATH "$client" "Z:${launcher//\//\\}" "$QUILLORA_DISPLAY_NAME" \
    "${QUILLORA_WEBSITE_URL#https://}" >"$work/output" 2>&1 || code=$?
tr -d '\r' <"$work/output" >"$work/lines"
cat "$work/lines"
[[ $code -eq 0 ]] || fail "uia_client.exe exited with $code"

grep -qxF "uia_client: PASS: the window element (UiaNodeFromHandle): name \"$QUILLORA_DISPLAY_NAME\", control type 50032, framework \"Qt\"" \
    "$work/lines" || fail "the window element was not read as expected"
grep -qxF 'uia_client: PASS: the launcher ended with exit code 0 when its window was closed' "$work/lines" ||
    fail "the launcher did not end cleanly"
reason="(Wine 8: walking below the window deadlocks the launcher's GUI thread against Wine's UI Automation thread, and patterns and events are not implemented)"
for check in 'the ready face (the button below the window)' 'the heading "Quillora"' 'the image "Quillora logo"' \
    'the button "Click to Enter" and its description' "the button's Invoke pattern" \
    'Invoke with the https association failing: notification "Could not open the website"'; do
    grep -qxF "uia_client: SKIPPED: $check $reason" "$work/lines" || fail "not reported as skipped with Wine's reason: $check"
done
passed=$(grep -c '^uia_client: PASS: ' "$work/lines" || true)
[[ $passed -eq 2 ]] || fail "$passed checks passed under Wine, where only the window element and the exit can"
! grep -q '^uia_client: FAIL: ' "$work/lines" || fail "a check failed"
echo "uia_client: the window element read through UI Automation under Wine; the rest skipped with Wine's reason"
