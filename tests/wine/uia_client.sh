#!/usr/bin/env bash
# The installed Windows launcher read from outside through UI Automation (uia_client.exe), under
# Wine 10 on a virtual X server of its own. What Wine 10 can show must pass: the window element
# (the display name, control type Window, framework "Qt"); below it, by walking the tree, the
# title "Quillora" as text, the image, the button with its description; the keyboard focus on the
# button after Tab; the message "Could not open the website" as text while it shows; the
# launcher's clean exit. What Wine 10 cannot show (the Invoke pattern, the notification's delivery)
# must be reported as skipped, each with Wine's reason, and never as passed: the test fails when
# one of those is missing from the skipped lines or a check more than those above shows as passed.
# In place of the delivery it reads from Wine's uiautomation trace that the launcher raised the
# notification, with its text, its processing ("all", 2) and its activity id.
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
# the launcher itself, and is told the names it is to find. Wine's fixme lines of UI Automation
# are the trace of the launcher's calls that Wine does not carry out.
# Wine's own https association (in the machine's classes) hands the address to the desktop's
# browser whatever the account's class says; without it the launcher's press fails, as the client
# needs (on Windows the client's class for the account is enough).
"$quillora_wine" reg delete 'HKEY_LOCAL_MACHINE\Software\Classes\https' /f >/dev/null 2>&1 ||
    fail "could not remove Wine's https association"
code=0
"$run_launcher" --wine -u WINEPATH WINEDEBUG=-all,fixme+uiautomation "$client" "Z:${launcher//\//\\}" \
    "$QUILLORA_DISPLAY_NAME" "${QUILLORA_WEBSITE_URL#https://}" >"$work/output" 2>&1 || code=$?
tr -d '\r' <"$work/output" >"$work/all"
grep '^uia_client: ' "$work/all" >"$work/lines" || true
cat "$work/lines"
[[ $code -eq 0 ]] || fail "uia_client.exe exited with $code"

wine=$(sed -n 's/^uia_client: under Wine //p' "$work/lines")
[[ $wine == 10.* ]] || fail "the suite's Wine is Wine 10, not '${wine:-none}'"
host=${QUILLORA_WEBSITE_URL#https://}
message="Could not open the website"
expect() { grep -qxF "uia_client: $1" "$work/lines" || fail "not reported as expected: $1"; }
passed=(
    "the window element (UiaNodeFromHandle): name \"$QUILLORA_DISPLAY_NAME\", control type 50032, framework \"Qt\""
    'the heading "Quillora", control type 50020'
    'the image "Quillora logo", control type 50006'
    "the button \"Click to Enter\", control type 50000, description \"Opens $host in your web browser\""
    'the keyboard focus after Tab: a focus-changed event from "Click to Enter", HasKeyboardFocus true'
    "the message \"$message\", control type 50020"
    'the launcher ended with exit code 0 when its window was closed'
)
for check in "${passed[@]}"; do
    expect "PASS: $check"
done
expect "SKIPPED: the button's Invoke pattern (Wine $wine: UiaGetPatternProvider is a stub that ends its caller, and the COM pattern calls give E_NOTIMPL; pressed with the space key)"
expect "SKIPPED: the notification \"$message\" delivered (Wine $wine: UiaRaiseNotificationEvent is a stub that delivers nothing; the launcher's call is read from Wine's trace)"
count=$(grep -c '^uia_client: PASS: ' "$work/lines" || true)
[[ $count -eq ${#passed[@]} ]] || fail "$count checks passed under Wine, where only the ${#passed[@]} above can"
count=$(grep -c '^uia_client: SKIPPED: ' "$work/lines" || true)
[[ $count -eq 2 ]] || fail "$count checks skipped under Wine, where only Invoke and the delivery are"
! grep -q '^uia_client: FAIL: ' "$work/lines" || fail "a check failed"

# The launcher's call, as Wine's stub traces it: the provider, the kind (other, 4), the processing
# (all, 2), the text and the activity id.
raised=$(grep -F 'fixme:uiautomation:UiaRaiseNotificationEvent' "$work/all" | grep -F "L\"$message\"" | head -n1 || true)
[[ -n $raised ]] || fail "Wine's trace shows no UiaRaiseNotificationEvent with \"$message\""
[[ $raised =~ ,\ 4,\ 2,\ L\"$message\",\ L\"Quillora\.Announcement\" ]] ||
    fail "the notification was raised otherwise than kind 4, processing 2, activity \"Quillora.Announcement\": $raised"
echo "uia_client: PASS: the launcher raised the notification \"$message\", kind 4, processing 2, activity \"Quillora.Announcement\" (Wine's uiautomation trace)"
echo "uia_client: the launcher read through UI Automation under Wine $wine; Invoke and the notification's delivery skipped with Wine's reason"
