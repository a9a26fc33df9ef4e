#!/usr/bin/env bash
# The one way the end-to-end and Wine runs start the launcher, so that no run reads state another
# left or leaves state another sees: the launcher keeps its lock, socket and copy of the sound in
# the runtime folder, Qt and Wine read and write below HOME, and a Wine prefix holds a whole
# Windows user's profile and registry.
#
# Sourced: `isolate_run ROOT [--wine]` makes ROOT/home, config, cache, data and runtime (0700, as a
# login session's) and exports HOME and the XDG_* variables for them, so that whatever the run
# starts next (a window manager, a screen reader, Wine, the launcher) has them; with --wine also
# WINEPREFIX=ROOT/wine (wine_env.sh and wine_prefix.sh make the prefix). It sets run_launcher to
# this file's path.
#
# Run: "$run_launcher" [--wine] [--as USER] [NAME=VALUE | -u NAME]... PROGRAM [ARGUMENT...]
# becomes PROGRAM (its process id stays: the caller can wait for it, kill it, run it under timeout
# or in the background), with the variables given set or unset, from ROOT as its working folder
# (a folder of no importance: the launcher finds what it needs beside itself). It refuses to start
# outside a run's own environment. Every start in one run shares that environment: a second start
# meets the first's runtime folder and hands over to it, as on a desktop.
#   --wine     PROGRAM is a Windows program (or Wine's `start`), run by Wine in the run's prefix.
#   --as USER  as another user of this machine (the run must be root), in a D-Bus session and
#              folders of that user's own below ROOT/users/USER, as that user's desktop session
#              would give them; the session bus's own lines go to ROOT/users/USER/bus.log, the
#              program's output to the caller's. ROOT and PROGRAM must be within that user's reach.

# run_folders ROOT: the NAME=VALUE lines of a run's own environment below ROOT.
run_folders() {
    printf '%s\n' "QUILLORA_RUN_ROOT=$1" "HOME=$1/home" "XDG_CONFIG_HOME=$1/config" "XDG_CACHE_HOME=$1/cache" \
        "XDG_DATA_HOME=$1/data" "XDG_RUNTIME_DIR=$1/runtime"
}

make_run_folders() {
    mkdir -p "$1"
    mkdir -p "$1/home" "$1/config" "$1/cache" "$1/data" "$1/runtime"
    chmod 700 "$1/home" "$1/config" "$1/cache" "$1/data" "$1/runtime"
}

# user_run_folder ROOT USER SELF: makes USER's own folders below ROOT/users/USER, with a copy of
# this script there (SELF may lie where that user cannot read it: a clone in root's home), and
# prints that folder.
user_run_folder() {
    local folder=$1/users/$2
    mkdir -p "$1/users"
    chmod 755 "$1/users"
    make_run_folders "$folder"
    install -m 755 "$3" "$folder/run_launcher.sh"
    chown -R "$2:$(id -gn "$2")" "$folder"
    echo "$folder"
}

if [[ ${BASH_SOURCE[0]} != "$0" ]]; then
    run_launcher=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")

    isolate_run() {
        local root=$1 line
        make_run_folders "$root"
        root=$(cd "$root" && pwd)
        while IFS= read -r line; do
            export "${line?}"
        done < <(run_folders "$root")
        if [[ ${2:-} == --wine ]]; then
            export WINEPREFIX=$root/wine
        fi
    }

    # run_user_folder USER: USER's own folders in this run (what --as gives them), made now, so that
    # the run can prepare them as that user (a Wine prefix) before it starts the launcher there.
    run_user_folder() { user_run_folder "$QUILLORA_RUN_ROOT" "$1" "$run_launcher"; }
    return 0
fi

set -euo pipefail
self=$(realpath "$0")
wine=0 user="" console_fds=0
while (($#)); do
    case $1 in
    --wine) wine=1 && shift ;;
    --as) user=$2 && shift 2 ;;
    # (Inside --as: the caller's output arrives as descriptors 3 and 4.)
    --console-fds) console_fds=1 && shift ;;
    *) break ;;
    esac
done

root=${QUILLORA_RUN_ROOT:-}
isolated=1
[[ -n $root && ${HOME:-} == "$root/home" && ${XDG_RUNTIME_DIR:-} == "$root/runtime" ]] || isolated=0
if ((wine)) && [[ ${WINEPREFIX:-} != "$root"/* ]]; then
    isolated=0
fi
if ((!isolated)); then
    echo "run_launcher: not in a run's own environment (isolate_run in tests/support/run_launcher.sh): QUILLORA_RUN_ROOT='$root' HOME='${HOME:-}' WINEPREFIX='${WINEPREFIX:-}'" >&2
    exit 2
fi

if [[ -n $user ]]; then
    folder=$(user_run_folder "$root" "$user" "$self")
    mapfile -t assignments < <(run_folders "$folder")
    options=()
    # The user's session: runuser here, or as wine_env.sh says for Wine (whose Wine 10 runs in a
    # root of its own, entered as root), the session bus started there.
    quillora_as=(runuser -u "$user" --)
    if ((wine)); then
        options+=(--wine)
        source "$(dirname "$self")/../wine/wine_env.sh" --programs
        assignments+=("WINEPREFIX=$folder/wine" "USER=$user" "LOGNAME=$user" "QUILLORA_WINE=$quillora_wine")
        quillora_wine_as "$user"
    fi
    # The program's output goes to the caller's through descriptors 3 and 4; the bus writes to its
    # log.
    exec "${quillora_as[@]}" env "${assignments[@]}" dbus-run-session -- \
        "$folder/run_launcher.sh" --console-fds "${options[@]}" "$@" 3>&1 4>&2 >>"$folder/bus.log" 2>&1
fi

# env takes its -u options before any assignment.
unset_names=() assignments=()
while (($#)); do
    case $1 in
    -u) unset_names+=("$1" "$2") && shift 2 ;;
    [A-Za-z_]*=*) assignments+=("$1") && shift ;;
    *) break ;;
    esac
done
(($#)) || { echo "run_launcher: no program to start" >&2; exit 2; }

command=("$@")
if ((wine)); then
    if [[ -n ${QUILLORA_WINE:-} ]]; then
        # A start --as: this copy, away from the checkout, is given the Wine to run.
        command=("$QUILLORA_WINE" "$@")
    else
        source "$(dirname "$self")/../wine/wine_env.sh" --programs
        command=("$quillora_wine" "$@")
    fi
fi
cd "$root"
if ((console_fds)); then
    exec env "${unset_names[@]}" "${assignments[@]}" "${command[@]}" 1>&3 2>&4 3>&- 4>&-
fi
exec env "${unset_names[@]}" "${assignments[@]}" "${command[@]}"
