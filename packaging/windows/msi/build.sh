#!/usr/bin/env bash
# Builds the launcher's MSI with wixl from the staged tree that the setup program is packed from
# (stripped, and signed when a certificate is named), then signs the MSI the same way
# (packaging/windows/sign.sh: QUILLORA_SIGN_CERT and QUILLORA_SIGN_KEY, or QUILLORA_SIGN_PKCS12).
# Prints the ProductCode.
# Usage: build.sh CPACK_CONFIG TREE VERSION OUTPUT.msi
#   CPACK_CONFIG  the build's CPackConfig.cmake, for the publisher, its address and contact
#   TREE          the staged installation (bin/quillora.exe and the rest)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
config=$1 tree=$2 version=$3 output=$4

cpack_value() { sed -n "s/^set($1 \"\(.*\)\")$/\1/p" "$config"; }
company=$(cpack_value CPACK_QUILLORA_PUBLISHER)
homepage=$(cpack_value CPACK_PACKAGE_HOMEPAGE_URL)
contact=$(cpack_value CPACK_PACKAGE_CONTACT)
description=$(cpack_value CPACK_PACKAGE_DESCRIPTION_SUMMARY)
[[ -n $company && -n $homepage && -n $contact && -n $description ]] || { echo "build.sh: $config lacks a value" >&2; exit 1; }
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "build.sh: an MSI's version is three numbers, not '$version'" >&2; exit 2; }
[[ -f $tree/bin/quillora.exe ]] || { echo "build.sh: no bin/quillora.exe in $tree" >&2; exit 1; }

product_code=$("$here/codes.py" product "$version")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# wixl reads sources only by relative paths, from the folder of its input: the WiX source, the file
# list, the icon and the tree are put together in one folder.
cp "$here/quillora.wxs" "$work/"
cp "$here/../../../assets/quillora.ico" "$work/"
ln -s "$(realpath "$tree")" "$work/tree"
"$here/files.py" "$tree" --exclude bin/quillora.exe >"$work/files.wxs"
rm -f "$output"
output=$(realpath "$output")
(cd "$work" && wixl --arch x64 -o "$output" \
    -D Version="$version" -D ProductCode="$product_code" -D UpgradeCode="$("$here/codes.py" upgrade)" \
    -D Company="$company" -D HomepageUrl="$homepage" -D Contact="$contact" -D Description="$description" \
    quillora.wxs files.wxs)

if [[ -n ${QUILLORA_SIGN_PKCS12:-} || -n ${QUILLORA_SIGN_CERT:-} ]]; then
    "$here/../sign.sh" "$output"
fi
echo "$product_code"
