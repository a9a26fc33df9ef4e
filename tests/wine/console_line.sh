#!/usr/bin/env bash
# A GUI program, as the launcher is, whose plug-in registration fails before main:
#  1. started from a console, it writes the failure line to that console. The console is Wine's
#     own, on a terminal that `script` provides, as a Command Prompt's would be on Windows.
#     Wine differs from Windows here: it hands a GUI program the console handles of the program
#     that started it, which Windows does not, so under Wine the line arrives even without the
#     program attaching to its parent's console; on Windows that attach is what brings it, and
#     tst_console_attach checks when it is made.
#  2. started with no console (as from Explorer), the line goes to the debugger's output. Wine's
#     warnings of its `seh` channel stand in for a debugger: they print what OutputDebugString is
#     given.
# Usage: console_line.sh path/to/registration_probe.exe
set -euo pipefail
# A prefix and folders of the run's own, as the probes that read settings have.
source "$(dirname "$0")/probe_env.sh" "$1"
expected="\`BrokenPathService\` threw an error: no folder today. The application may not function as expected until this plug-in is removed from the project's package manifest."
failed=0

# Wine's console draws each character with cursor escapes, a space as a step to the right; a
# wide terminal keeps the line whole.
cd "$(dirname "$probe")"
raw=$(script -qec "stty cols 400; '$quillora_wine' cmd /c '$(basename "$probe")'" /dev/null </dev/null |
    sed -e 's/\x1b\[1C/ /g' -e 's/\x1b\[[?0-9;]*[A-Za-z]//g' -e 's/\r//g')
if grep -qxF -- "$expected" <<<"$raw"; then
    echo "PASS: the registration failure reached the console the program was started from"
else
    echo "FAIL: the console showed:"
    printf '%s\n' "$raw"
    failed=1
fi

# Standard output goes nowhere: only the debugger's output can have the line. Wine quotes it and
# escapes the newline.
trace=$(WINEDEBUG=warn+seh "$quillora_wine" "$(basename "$probe")" 2>&1 >/dev/null </dev/null || true)
if grep -F -- ':OutputDebugStringA "' <<<"$trace" | grep -F -- "\"$expected\\n\"" >/dev/null; then
    echo "PASS: the registration failure reached the debugger's output"
else
    echo "FAIL: the debugger's output (Wine's OutputDebugString warnings) held:"
    grep -F OutputDebugString <<<"$trace" || echo "(nothing)"
    failed=1
fi
exit "$failed"
