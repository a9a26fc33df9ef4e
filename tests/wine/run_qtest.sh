#!/usr/bin/env bash
# Runs one Qt Test program of the Windows build under Wine; CTest uses it as the cross build's
# emulator, so `ctest --preset windows-mingw` runs the Windows suite on Linux.
#
# Qt Test's output to a pipe is lost under Wine, so the results are written to a file with
# `-o FILE,txt` and printed from there, function by function. The run passes when the program
# exits 0 and its results end with Qt Test's totals line: a program that crashed or was killed
# leaves no totals.
set -uo pipefail
source "$(dirname "$0")/wine_env.sh"
quillora_wine_prefix

program=$1
shift
results=$(mktemp --suffix=.txt)
trap 'rm -f "$results"' EXIT

arguments=()
if [[ -n ${QUILLORA_QT_PLATFORM-offscreen} ]]; then
    arguments+=(-platform "${QUILLORA_QT_PLATFORM-offscreen}")
fi
"$quillora_wine" "$program" "${arguments[@]}" -o "Z:$results,txt" "$@" </dev/null
code=$?
cat "$results"
if ! grep -q '^Totals: ' "$results"; then
    echo "run_qtest: $(basename "$program") ended with code $code and no totals line" >&2
    exit 1
fi
exit "$code"
