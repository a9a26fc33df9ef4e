#!/usr/bin/env bash
# The Windows build's reading of the desktop's contrast theme (SPI_GETHIGHCONTRAST) and "Make text
# bigger" (TextScaleFactor) under Wine, in a prefix of its own, with the settings changed in the
# registry between runs.
#
# Where Wine is not Windows: Wine (8 and 10) answers SPI_GETHIGHCONTRAST with the contrast theme
# off, whatever HKCU\Control Panel\Accessibility\HighContrast "Flags" holds (where Windows keeps
# it; 127 was tried), and has no contrast themes to turn on. So here the contrast theme is only
# ever off; the page in a contrast theme's colours runs under Wine through the seam instead
# (tst_contrast_and_text_size gives it the look). TextScaleFactor the launcher reads from the
# registry itself, on Windows and under Wine alike.
# Usage: look_settings.sh path/to/look_probe.exe
set -euo pipefail

source "$(dirname "$0")/probe_env.sh" "$1"

reg() { "$quillora_wine" reg "$@" >/dev/null 2>&1; }
text_scale() { reg add 'HKCU\SOFTWARE\Microsoft\Accessibility' /v TextScaleFactor /t REG_DWORD /d "$1" /f; }

expect "a new prefix" "contrast off, text 100 %"
text_scale 150
expect "text at 150 %" "contrast off, text 150 %"
text_scale 225
expect "text at 225 %, the largest Windows offers" "contrast off, text 225 %"
# Outside Windows' range: not a value Windows writes, so the design's size.
text_scale 400
expect "text at 400 %: out of range" "contrast off, text 100 %"
text_scale 100
exit "$failed"
