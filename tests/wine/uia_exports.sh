#!/usr/bin/env bash
# The names the UI Automation client looks up (uia_exports.py) against the uiautomationcore.dll of
# the Wine that runs the suite.
# Usage: uia_exports.sh SOURCE...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_env.sh"
exec "$here/uia_exports.py" "$quillora_wine_dlls/uiautomationcore.dll" "$@"
