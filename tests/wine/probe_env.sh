# Sourced by the scripts that ask a small probe program (not the launcher) how the Windows build
# reads a desktop setting: a Wine prefix, HOME and XDG folders of the run's own (isolate_run;
# removed at exit), `expect CASE TEXT`, which runs the
# probe and compares the one line it prints, and `failed`, set when a case did not hold.
# Usage in the script: source probe_env.sh path/to/probe.exe

probe=$(realpath "$1")
work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/../support/run_launcher.sh"
isolate_run "$work/run" --wine
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
trap '"$quillora_wineserver" -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
quillora_wine_prefix

failed=0
expect() {
    local case=$1 expected=$2 said
    said=$(cd "$(dirname "$probe")" && "$quillora_wine" "$(basename "$probe")" </dev/null 2>/dev/null | tr -d '\r')
    if [[ $said == "$expected" ]]; then
        echo "PASS: $case: $said"
    else
        echo "FAIL: $case: expected \"$expected\", the probe said \"$said\""
        failed=1
    fi
}
