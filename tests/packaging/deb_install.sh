#!/usr/bin/env bash
# Installs the Debian package on this machine the way a user does (apt-get install ./file.deb),
# checks what it put where, starts the installed launcher until its window shows and closes it,
# then purges the package and checks that none of its files is left.
# Needs root (or sudo): CI runs it on a throwaway machine. The package (named as the program, the
# identity's QUILLORA_EXECUTABLE_NAME) already installed here is purged first.
# Usage: deb_install.sh dist/quillora_<version>_amd64.deb
set -euo pipefail

deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/window.sh"
source "$here/../../scripts/lib/xvfb.sh"
package=$QUILLORA_EXECUTABLE_NAME
work=$(mktemp -d)
cleanup() {
    [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    printf 'deb_install: FAIL: %s\n' "$*" >&2
    exit 1
}

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Another apt-get on the machine holds the lock for a while; wait for it rather than fail.
apt=($sudo apt-get -y -qq -o DPkg::Lock::Timeout=600)

if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep "ok installed" >/dev/null; then
    echo "deb_install: purging the $package package installed before"
    "${apt[@]}" purge "$package" >/dev/null
fi

# --- the control data ---
fields=$(dpkg-deb --field "$deb" Package Version Architecture Depends Maintainer Section Description)
echo "$fields" | sed 's/^/deb_install:   /'
[[ $(dpkg-deb --field "$deb" Package) == "$package" ]] || fail "the package is not named $package"
[[ $(dpkg-deb --field "$deb" Architecture) == amd64 ]] || fail "the package is not for amd64"
depends=$(dpkg-deb --field "$deb" Depends)
# From the binary's libraries, and the plugins it loads at run time.
for dependency in libqt6widgets6 libqt6multimedia6 libc6 qt6-qpa-plugins qt6-wayland gstreamer1.0-plugins-good; do
    grep -Eq "(^|, )$dependency( |,|$)" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done
for field in Maintainer Section Description; do
    [[ -n $(dpkg-deb --field "$deb" "$field") ]] || fail "the $field field is empty"
done

# --- lintian: no errors ---
lintian_user=()
# lintian warns when it runs as root; it needs no privileges.
[[ $(id -u) -eq 0 ]] && id nobody >/dev/null 2>&1 && lintian_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
cp "$deb" "$work/"
chmod 755 "$work"
lintian_output=$("${lintian_user[@]}" lintian --fail-on error "$work/$(basename "$deb")") ||
    fail "lintian reports errors: $lintian_output"
echo "deb_install: lintian: ${lintian_output:-no tags}"

# --- install ---
"${apt[@]}" install --no-install-recommends "$deb" >/dev/null
dpkg-query -W -f='${Status}' "$package" | grep "install ok installed" >/dev/null || fail "apt-get did not install it"
dpkg -L "$package" | sort >"$work/files"
desktop=/usr/share/applications/$QUILLORA_DESKTOP_ID.desktop
metainfo=/usr/share/metainfo/$QUILLORA_DESKTOP_ID.metainfo.xml
icons=()
# Every size the icon theme looks up for an application, 48 px among them.
for size in 16 24 32 48 64 128 256; do
    icons+=("/usr/share/icons/hicolor/${size}x${size}/apps/$package.png")
done
program=/usr/bin/$QUILLORA_EXECUTABLE_NAME
for path in "$program" "$desktop" "$metainfo" "${icons[@]}" "/usr/share/doc/$package/copyright"; do
    grep -qxF "$path" "$work/files" || fail "the package does not install $path"
    [[ -e $path ]] || fail "$path is not there after the installation"
done
for icon in "${icons[@]}"; do
    size=${icon#/usr/share/icons/hicolor/}
    size=${size%%/*}
    [[ $(identify -format '%wx%h' "$icon") == "$size" ]] || fail "$icon is not $size"
done
[[ -x $program ]] || fail "$program is not executable"
# The audio module lives in the package's own library folder, off the linker's search path.
module=$(grep -E "^/usr/lib/.*$package/$QUILLORA_EXECUTABLE_NAME-audio[.]so\$" "$work/files") ||
    fail "the package does not install the audio module in a library folder of its own"
[[ -f $module ]] || fail "$module is not there after the installation"
validation=$(desktop-file-validate "$desktop" 2>&1) &&
    [[ -z $validation ]] || fail "desktop-file-validate: $validation"
grep -qxF "Name=$QUILLORA_DISPLAY_NAME" "$desktop" || fail "the desktop entry is not named $QUILLORA_DISPLAY_NAME"
# Software centres: the metainfo is valid (without fetching the screenshots) and its launchable is
# the desktop entry installed beside it.
validation=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli validate: $validation"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[[ $launchable == "$(basename "$desktop")" ]] || fail "the metainfo's launchable is '$launchable', not $(basename "$desktop")"
# One name: the AppStream id is the desktop entry's name, which is the window's Wayland app_id
# (checked on a compositor by tests/e2e/wayland.sh).
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[[ $id.desktop == "$(basename "$desktop")" ]] || fail "the AppStream id '$id' is not the desktop entry's name"
grep -q "<release version=\"$(dpkg-deb --field "$deb" Version)\"" "$metainfo" ||
    fail "the metainfo's releases do not list the package's version"
[[ $(command -v "$QUILLORA_EXECUTABLE_NAME") == "$program" ]] ||
    fail "$QUILLORA_EXECUTABLE_NAME on PATH is $(command -v "$QUILLORA_EXECUTABLE_NAME")"
echo "deb_install: installed $(wc -l <"$work/files") paths; desktop entry and metainfo valid; icons ${#icons[@]} sizes"

# --- the installed launcher starts and shows its window ---
# By its name on PATH, in folders of the run's own, on a virtual display, with none of the build's
# variables: the installed launcher finds its plugins and its module itself.
isolate_run "$work/run"
start_xvfb 1280x800x24 || fail "no virtual X server"
"$run_launcher" -u QT_QPA_PLATFORM -u QT_MEDIA_BACKEND -u LD_LIBRARY_PATH -u QT_PLUGIN_PATH \
    "$QUILLORA_EXECUTABLE_NAME" >"$work/stdout" 2>"$work/stderr" &
app_pid=$!
window=$(find_window)
[[ -n $window ]] || fail "no window named \"$QUILLORA_DISPLAY_NAME\": $(cat "$work/stderr")"
xprop -id "$window" WM_CLASS >"$work/wm_class"
close_launcher "$window" "$app_pid" || fail "the installed launcher $closed_how: $(cat "$work/stderr")"
stop_xvfb
! grep -q "audio module" "$work/stderr" || fail "the installed launcher could not load its audio module: $(cat "$work/stderr")"
echo "deb_install: $program showed \"$QUILLORA_DISPLAY_NAME\" and exited 0 when it was closed"
# X11 task bars tie the window to its entry by the class of WM_CLASS.
wm_class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' "$work/wm_class")
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n $wm_class && $wm_class == "$startup_class" ]] ||
    fail "WM_CLASS is '$(cat "$work/wm_class")', the desktop entry's StartupWMClass '$startup_class'"

# --- remove: nothing of it is left ---
"${apt[@]}" purge "$package" >/dev/null
! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep "ok installed" >/dev/null || fail "the package is still installed"
left=()
while IFS= read -r path; do
    # Directories such as /usr/share/icons belong to other packages as well.
    [[ -d $path ]] && continue
    [[ -e $path || -L $path ]] && left+=("$path")
done <"$work/files"
[[ -d /usr/share/doc/$package ]] && left+=("/usr/share/doc/$package")
((${#left[@]} == 0)) || fail "left after purge: ${left[*]}"
echo "deb_install: PASS: installed, started, purged; nothing left"
