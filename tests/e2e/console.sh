# Sourced by the end-to-end scripts: checks what the launcher wrote to its console.

# Lines that Qt itself writes on a machine without a desktop session or a sound server (a CI
# machine, a virtual X server): they say nothing about the launcher, and are the only lines let
# through besides the expected ones.
qt_environment_lines=(
    "^QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '[^']*'\$"
    '^PulseAudioService: pa_context_connect\(\) failed$'
    '^qt\.multimedia\.player: Warning: "Failed to connect: Connection refused"$'
)

# expect_console FILE [LINE...]: FILE, less Qt's environment lines, holds exactly the given lines,
# in order. Prints the console and returns 1 otherwise.
expect_console() {
    local file=$1
    shift
    local actual expected
    actual=$(grep -v -E "$(IFS='|'; echo "${qt_environment_lines[*]}")" "$file" || true)
    expected=$(printf '%s\n' "$@")
    if [[ "$actual" != "$expected" ]]; then
        echo "FAIL: the console holds other lines than the expected ones"
        echo "--- expected"
        printf '%s\n' "$@"
        echo "--- console"
        cat "$file"
        echo "---"
        return 1
    fi
}
