# Sourced by the Wine runs of the installed Windows launcher: BUILD_DIR's `cmake --install` into a
# scratch folder (work), the run's own HOME, XDG folders and Wine prefix in it (isolate_run;
# wine_env.sh sets the prefix up), a virtual X server of its own, and a clean-up at exit that ends
# the launcher (app_pid), the prefix's Wine processes and the X server and removes the folder. A
# script with more to end first defines wine_run_extra_cleanup. Sets build, work and launcher (the
# installed program); the end-to-end helpers (window.sh) come with it.
# Usage in the script: source installed_launcher.sh BUILD_DIR

build=$(realpath "$1")
wine_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$wine_here/../e2e/window.sh"
source "$wine_here/../../scripts/lib/xvfb.sh"
work=$(mktemp -d)
isolate_run "$work/run" --wine
source "$wine_here/wine_env.sh"

installed_launcher_cleanup() {
    if declare -F wine_run_extra_cleanup >/dev/null; then
        wine_run_extra_cleanup
    fi
    [[ -n ${app_pid:-} ]] && kill "$app_pid" 2>/dev/null || true
    "$quillora_wineserver" -k 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap installed_launcher_cleanup EXIT

cmake --install "$build" --prefix "$work/dist" >/dev/null
launcher=$work/dist/bin/$QUILLORA_EXECUTABLE_NAME.exe
start_xvfb
quillora_wine_prefix
