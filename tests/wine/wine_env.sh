# Sourced by the scripts that run our Windows programs under Wine. Sets up, once per prefix, a
# Wine prefix of our own (WINEPREFIX, default build-mingw/wine) and the search path for the DLLs
# that the programs load from the SDK and the compiler (WINEPATH). Wine gives Windows programs
# no QT_* variables of ours, so Qt's options go on the command line instead.

: "${QUILLORA_WINDOWS_SDK:?QUILLORA_WINDOWS_SDK must name the Windows SDK (scripts/windows-sdk)}"
export WINEPREFIX=${WINEPREFIX:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build-mingw/wine}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: nothing of ours needs them, and their installers would ask for a download.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="Z:${QUILLORA_WINDOWS_SDK}/qt-mingw/bin;Z:/usr/lib/gcc/x86_64-w64-mingw32/12-posix;Z:/usr/x86_64-w64-mingw32/lib"

# Debian's wine64 package keeps its programs in /usr/lib/wine; /usr/bin/wine comes with "wine".
quillora_wine=$(command -v wine || echo /usr/lib/wine/wine64)
quillora_wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# A fresh prefix is made by the first program that needs it; a lock keeps a second one waiting
# rather than making it at the same time.
quillora_wine_prefix() {
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [[ ! -f $WINEPREFIX/system.reg ]]; then
            "$quillora_wine" wineboot --init >/dev/null 2>&1
            "$quillora_wineserver" -w
        fi
    ) 9>"$WINEPREFIX.lock"
}
