#!/usr/bin/env bash
# Builds the launcher's MSI with wixl from the staged tree that the setup program is packed from
# (stripped, and signed when a certificate is named), then signs the MSI the same way
# (packaging/windows/sign.sh: QUILLORA_SIGN_CERT and QUILLORA_SIGN_KEY, or QUILLORA_SIGN_PKCS12).
# Prints the ProductCode.
# Usage: build.sh IDENTITY TREE VERSION OUTPUT.msi
#   IDENTITY      the build's identity.env: the product's names, address, contact and codes
#   TREE          the staged installation (bin/<program>.exe and the rest)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
identity=$(realpath "$1") tree=$2 version=$3 output=$4

# shellcheck source=/dev/null
source "$identity"
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "build.sh: an MSI's version is three numbers, not '$version'" >&2; exit 2; }
program=$QUILLORA_EXECUTABLE_NAME.exe
[[ -f $tree/bin/$program ]] || { echo "build.sh: no bin/$program in $tree" >&2; exit 1; }

# Each on its own line, so that a failure stops the build (set -e) instead of leaving a code empty.
product_code=$("$here/codes.py" "$identity" product "$version")
upgrade_code=$("$here/codes.py" "$identity" upgrade)
launcher_component=$("$here/codes.py" "$identity" component "bin/$program")
# The install folder itself: "." from the folder's own view, as files.py names a file by its path.
folder_component=$("$here/codes.py" "$identity" component .)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# wixl reads sources only by relative paths, from the folder of its input: the WiX source, the file
# list, the icon and the tree are put together in one folder.
cp "$here/quillora.wxs" "$work/"
cp "$here/../../../assets/quillora.ico" "$work/$QUILLORA_EXECUTABLE_NAME.ico"
ln -s "$(realpath "$tree")" "$work/tree"
"$here/files.py" "$identity" "$tree" --exclude "bin/$program" >"$work/files.wxs"
rm -f "$output"
output=$(realpath "$output")
(cd "$work" && wixl --arch x64 -o "$output" \
    -D Version="$version" -D ProductCode="$product_code" -D UpgradeCode="$upgrade_code" \
    -D LauncherComponent="$launcher_component" -D FolderComponent="$folder_component" \
    -D DisplayName="$QUILLORA_DISPLAY_NAME" -D ProductName="$QUILLORA_PRODUCT_NAME" \
    -D ExecutableName="$QUILLORA_EXECUTABLE_NAME" \
    -D Company="$QUILLORA_PUBLISHER" -D HomepageUrl="$QUILLORA_WEBSITE_URL" -D Contact="$QUILLORA_MAINTAINER" \
    -D Description="$QUILLORA_SUMMARY" \
    quillora.wxs files.wxs)

if [[ -n ${QUILLORA_SIGN_PKCS12:-} || -n ${QUILLORA_SIGN_CERT:-} ]]; then
    QUILLORA_IDENTITY=$identity "$here/../sign.sh" "$output"
fi
echo "$product_code"
