#!/usr/bin/env bash
# The Windows build's reading of the desktop's "no animations" setting (SPI_GETCLIENTAREAANIMATION)
# under Wine, in a prefix of its own, with the setting changed in the registry between runs.
#
# Where Wine is not Windows: Wine keeps the setting as one bit of the user's
# HKCU\Control Panel\Desktop\UserPreferencesMask (0x02 of its fifth byte) and reads it from there
# when a process first asks; that is the value this test writes. The launcher never reads the
# registry itself, only SystemParametersInfoW, so on Windows it follows the setting wherever
# Windows keeps it.
# Usage: motion_setting.sh path/to/motion_probe.exe
set -euo pipefail

source "$(dirname "$0")/probe_env.sh" "$1"

set_mask() {
    "$quillora_wine" reg add 'HKCU\Control Panel\Desktop' /v UserPreferencesMask /t REG_BINARY /d "$1" /f \
        >/dev/null 2>&1
}

# A new prefix has animations on.
expect "a new prefix" "animations on"
# The same mask with the client area's animation bit cleared, then set again.
set_mask 3000008010000000
expect "animation effects off" "animations off"
set_mask 3000008012000000
expect "animation effects on again" "animations on"
exit "$failed"
