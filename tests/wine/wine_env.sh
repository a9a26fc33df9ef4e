# Sourced by the scripts that run our Windows programs under Wine. Picks the Wine that runs them,
# and sets up, once per prefix, a Wine prefix of our own (WINEPREFIX, default build-mingw/wine) and
# the search path for the DLLs that the programs load from the SDK and the compiler (WINEPATH).
# Wine gives Windows programs no QT_* variables of ours, so Qt's options go on the command line
# instead. `source wine_env.sh --programs` only picks the Wine (for a script that starts Wine
# in a prefix and folders set up elsewhere).

# The suite's Wine is Debian 13's Wine 10, run in a Debian 13 root of its own (scripts/wine-root;
# wine_root/enter): Debian 12's Wine 8 shows a UI Automation client nothing below the launcher's
# window. A run that only Wine 8 can make exports QUILLORA_WINE_8=1 and says why; it then gets
# this machine's own Wine 8.
# quillora_wine_as USER: sets quillora_as to the command that runs the command after it as USER
# (the run must be root): for Wine 10 the root entered as root and left for USER's ids inside
# (wine_root/enter --user), for Wine 8 runuser.
quillora_wine_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ ${QUILLORA_WINE_8:-} == 1 ]]; then
    # Debian's wine64 package keeps its programs in /usr/lib/wine.
    quillora_wine=/usr/lib/wine/wine64
    quillora_wineserver=/usr/lib/wine/wineserver
    quillora_wine_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
    quillora_wine_as() { quillora_as=(runuser -u "$1" --); }
else
    quillora_wine=$quillora_wine_here/wine_root/wine
    quillora_wineserver=$quillora_wine_here/wine_root/wineserver
    # Wine's own 64-bit Windows DLLs (those its programs load from system32), as files on this side.
    quillora_wine_dlls=$(source "$quillora_wine_here/../../scripts/lib/wine_root.sh" &&
        echo "$wine_root")/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
    quillora_wine_as() { quillora_as=("$quillora_wine_here/wine_root/enter" --user "$1"); }
fi
if [[ ${1:-} == --programs ]]; then
    return 0
fi

: "${QUILLORA_WINDOWS_SDK:?QUILLORA_WINDOWS_SDK must name the Windows SDK (scripts/windows-sdk)}"
export WINEPREFIX=${WINEPREFIX:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build-mingw/wine}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: nothing of ours needs them, and their installers would ask for a download.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="Z:${QUILLORA_WINDOWS_SDK}/qt-mingw/bin;Z:/usr/lib/gcc/x86_64-w64-mingw32/12-posix;Z:/usr/x86_64-w64-mingw32/lib"


# A fresh prefix is made by the first program that needs it; a lock keeps a second one waiting
# rather than making it at the same time.
#
# The machines that run the suite have no sound card, and there Wine's ALSA driver opens no
# device, so Media Foundation has no audio output and no sound plays. The prefix gives the driver
# ALSA's null output instead (a prefix made before this setting gets it too). Where Wine is not
# Windows: the null output does not keep real time, and the 4.9 s chime ends after 1.3-2.2 s.
quillora_wine_prefix() {
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [[ ! -f $WINEPREFIX/system.reg ]]; then
            "$quillora_wine" wineboot --init >/dev/null 2>&1
            "$quillora_wineserver" -w
        fi
        if ! grep -q '"ALSAOutputDevices"' "$WINEPREFIX/user.reg" 2>/dev/null; then
            quillora_wine_null_audio add
        fi
    ) 9>"$WINEPREFIX.lock"
}

# quillora_wine_null_audio add|delete: gives Wine's ALSA driver the null output, or takes it away
# (then, with no sound card, the prefix has no audio device at all).
quillora_wine_null_audio() {
    local key='HKCU\Software\Wine\Drivers\winealsa.drv'
    if [[ $1 == add ]]; then
        "$quillora_wine" reg add "$key" /v ALSAOutputDevices /t REG_MULTI_SZ /d null /f >/dev/null 2>&1
    else
        "$quillora_wine" reg delete "$key" /v ALSAOutputDevices /f >/dev/null 2>&1
    fi
}
