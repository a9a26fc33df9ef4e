#!/usr/bin/env bash
# A GUI program started from a console under Wine writes a plug-in registration failure, which
# happens before main, to that console. The console is Wine's own, on a terminal that `script`
# provides, as a Command Prompt's would be on Windows.
#
# Wine differs from Windows here: it hands a GUI program the console handles of the program that
# started it, which Windows does not, so under Wine the line arrives even without the program
# attaching to its parent's console; on Windows that attach is what brings it.
# Usage: console_line.sh path/to/registration_probe.exe
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"
quillora_wine_prefix

probe=$1
expected="\`BrokenPathService\` threw an error: no folder today. The application may not function as expected until this plug-in is removed from the project's package manifest."

# Wine's console draws each character with cursor escapes, a space as a step to the right; a
# wide terminal keeps the line whole.
cd "$(dirname "$probe")"
raw=$(script -qec "stty cols 400; '$quillora_wine' cmd /c '$(basename "$probe")'" /dev/null </dev/null |
    sed -e 's/\x1b\[1C/ /g' -e 's/\x1b\[[?0-9;]*[A-Za-z]//g' -e 's/\r//g')
if grep -qxF -- "$expected" <<<"$raw"; then
    echo "PASS: the registration failure reached the console"
    exit 0
fi
echo "FAIL: the console showed:"
printf '%s\n' "$raw"
exit 1
