#!/usr/bin/env bash
# The names and codes that installed copies of the launcher already carry, written out here as the
# released packages have them. An upgrade finds what is installed by them: the MSI by its
# UpgradeCode (and each version's ProductCode is made in the code namespace), the setup program by
# its install folder, its uninstall key and its folder key, apt by the package's name, winget by
# its id, the desktop by the entry's id. Every other check compares the packages with the build's
# own identity.env, and the upgrade runs build the older package from the same sources, so a
# changed default in cmake/identity.cmake would pass them all and strand every installed copy.
#
# The sources are configured afresh with nothing set, as the released packages were built. A
# branded build sets its own values on CMake's command line and keeps them; scripts/check-identity
# checks that one.
#
# Usage: released_identity.sh SOURCE_DIR
set -euo pipefail

source_dir=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    printf 'released_identity: FAIL: %s\n' "$*" >&2
    exit 1
}

cmake -S "$source_dir" -B "$work/build" -G Ninja -DBUILD_TESTING=OFF -DQUILLORA_BUILD_BENCHMARKS=OFF \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; fail "the sources did not configure"; }
# shellcheck source=/dev/null
source "$work/build/identity.env"

# expect WHAT VALUE RELEASED: VALUE is what the fresh configuration gave for WHAT.
problems=0
expect() {
    if [[ $2 == "$3" ]]; then
        printf 'released_identity: %s: %s\n' "$1" "$2"
    else
        printf 'released_identity: FAIL: %s is "%s", the released packages have "%s"\n' "$1" "$2" "$3" >&2
        problems=$((problems + 1))
    fi
}

expect "the MSI's UpgradeCode" "$QUILLORA_MSI_UPGRADE_CODE" C7FA1CC8-0FAD-4D50-9EF8-67809FB77880
expect "the ProductCodes' namespace" "$QUILLORA_MSI_CODE_NAMESPACE" 888C2902-7080-4D35-8179-5D4500FEC509
expect "the install folder for all users" "C:\\Program Files\\$QUILLORA_PRODUCT_NAME" 'C:\Program Files\Quillora'
expect "the install folder for one user" "%LOCALAPPDATA%\\Programs\\$QUILLORA_PRODUCT_NAME" '%LOCALAPPDATA%\Programs\Quillora'
expect "the uninstall key" "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$QUILLORA_PRODUCT_NAME" \
    'Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillora'
expect "the setup program's folder key" "Software\\$QUILLORA_PUBLISHER\\$QUILLORA_PRODUCT_NAME" 'Software\Quillora\Quillora'
expect "the program and the Debian package" "$QUILLORA_EXECUTABLE_NAME" quillora
expect "the winget id" "$QUILLORA_WINGET_ID" Quillora.MyWebsite
expect "the desktop id" "$QUILLORA_DESKTOP_ID" com.quillora.Launcher
[[ -f $work/build/linux/com.quillora.Launcher.desktop ]] || {
    echo "released_identity: FAIL: the configuration wrote no linux/com.quillora.Launcher.desktop" >&2
    problems=$((problems + 1))
}

((problems == 0)) || fail "$problems name(s) or code(s) differ from what installed releases carry"
echo "released_identity: PASS: the default identity is the released one"
