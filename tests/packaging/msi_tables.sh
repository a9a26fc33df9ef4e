#!/usr/bin/env bash
# Checks the launcher's MSI without installing it, from its tables (msiinfo, msiextract):
#   - per machine (ALLUSERS=1), a 64-bit package, every component 64-bit;
#   - the fixed UpgradeCode; the ProductCode derived from the version (the same for a version, and
#     another for the older version's MSI); ProductName, ProductVersion, Manufacturer;
#   - the major upgrade: an Upgrade row that removes older versions (not this one) and one that only
#     detects newer ones, which a launch condition refuses with its sentence;
#     RemoveExistingProducts scheduled;
#   - launch conditions refuse, each with its sentence, the setup program's installation for all
#     users and the running account's own per-user one;
#   - "Apps & features": the icon, no Modify, the install location set once folders are resolved;
#   - the Start-menu shortcut: the display name, not advertised, to the launcher, in bin\;
#   - its files are the staged tree's, byte for byte;
#   - signed: the MSI and every program and DLL in it carry a valid SHA-256 signature made with the
#     given certificate (signatures.sh);
#   - the winget manifests, with the MSI's codes (winget_manifests.py).
# The names looked for are the build's identity (identity.sh).
# Usage: msi_tables.sh CERTIFICATE MSI OLDER_MSI MANIFEST_FOLDER STAGED_TREE SETUP
set -euo pipefail

certificate=$1
msi=$(realpath "$2")
older=$(realpath "$3")
manifests=$4
tree=$5
setup=$(realpath "$6")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/identity.sh"
exe=$QUILLORA_EXECUTABLE_NAME.exe
codes=$here/../../packaging/windows/msi/codes.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    printf 'msi_tables: FAIL: %s\n' "$*" >&2
    exit 1
}

msi_version() { basename "$1" | sed -n "s/^$QUILLORA_EXECUTABLE_NAME-\\(.*\\)-x64\\.msi\$/\\1/p"; }
# msiinfo writes a table's binary fields (the Icon table's icons) as files in a folder named after
# the table, under the folder it runs in: it runs in the scratch folder, not the checkout.
table() { (cd "$work" && msiinfo export "$1" "$2") | tr -d '\r' | tail -n +4; }
property() { table "$1" Property | sed -n "s/^$2\t//p"; }
# The same with the unit separator between fields, for `IFS=$'\037' read`: with a tab, which is
# white space to read, empty fields would vanish.
rows() { table "$@" | tr '\t' '\037'; }
version=$(msi_version "$msi")
older_version=$(msi_version "$older")
[[ -n $version && -n $older_version ]] || fail "not MSIs' names: $2 $3"

# --- per machine, 64-bit ---
[[ $(property "$msi" ALLUSERS) == 1 ]] || fail "ALLUSERS is '$(property "$msi" ALLUSERS)', not 1"
msiinfo suminfo "$msi" | grep '^Template: x64;1033$' >/dev/null || fail "not a 64-bit package: $(msiinfo suminfo "$msi" | grep Template)"
not64=$(rows "$msi" Component | while IFS=$'\037' read -r component _ _ attributes _; do
    ((attributes & 256)) || echo "$component"
done)
[[ -z $not64 ]] || fail "components that are not 64-bit: $not64"
[[ $(table "$msi" Directory | awk -F'\t' '$1 == "INSTALLDIR" { print $2 "\t" $3 }') == "ProgramFiles64Folder"$'\t'"$QUILLORA_PRODUCT_NAME" ]] ||
    fail "the installation folder is not Program Files\\$QUILLORA_PRODUCT_NAME"

# --- the codes ---
upgrade_code=$("$codes" "$QUILLORA_IDENTITY" upgrade)
for package in "$msi" "$older"; do
    [[ $(property "$package" UpgradeCode) == "$upgrade_code" ]] || fail "$(basename "$package")'s UpgradeCode is not $upgrade_code"
    v=$(msi_version "$package")
    [[ $(property "$package" ProductCode) == $("$codes" "$QUILLORA_IDENTITY" product "$v") ]] ||
        fail "$(basename "$package")'s ProductCode is not the one derived from $v"
    [[ $(property "$package" ProductVersion) == "$v" ]] || fail "$(basename "$package")'s ProductVersion is not $v"
done
product_code=$(property "$msi" ProductCode)
[[ $product_code != "$(property "$older" ProductCode)" ]] || fail "$older_version and $version have the same ProductCode"
[[ $(property "$msi" ProductName) == "$QUILLORA_DISPLAY_NAME" && $(property "$msi" Manufacturer) == "$QUILLORA_PUBLISHER" ]] ||
    fail "ProductName or Manufacturer: $(property "$msi" ProductName), $(property "$msi" Manufacturer)"
echo "msi_tables: per machine (ALLUSERS=1), x64; UpgradeCode $upgrade_code; ProductCode $product_code ($version), another for $older_version"

# --- the major upgrade ---
# Upgrade: UpgradeCode, VersionMin, VersionMax, Language, Attributes, Remove, ActionProperty.
# Attributes: 2 OnlyDetect, 256 VersionMinInclusive, 512 VersionMaxInclusive.
upgrades=$(table "$msi" Upgrade)
removes_older=0 detects_newer=0
while IFS=$'\037' read -r code minimum maximum _ attributes _ property; do
    [[ $code == "$upgrade_code" ]] || continue
    if [[ -z $minimum && $maximum == "$version" ]] && ((!(attributes & 2) && !(attributes & 512))) &&
        [[ $property == WIX_UPGRADE_DETECTED ]]; then
        removes_older=1
    elif [[ $minimum == "$version" && -z $maximum ]] && ((attributes & 2)) && [[ $property == WIX_DOWNGRADE_DETECTED ]]; then
        detects_newer=1
    fi
done < <(rows "$msi" Upgrade)
((removes_older)) || fail "no Upgrade row that removes versions older than $version: $upgrades"
((detects_newer)) || fail "no Upgrade row that detects versions newer than $version: $upgrades"
table "$msi" LaunchCondition | grep -F "NOT WIX_DOWNGRADE_DETECTED"$'\t'"A newer version of $QUILLORA_DISPLAY_NAME is already installed" >/dev/null ||
    fail "no launch condition refuses a downgrade with its sentence"
table "$msi" LaunchCondition | grep -F "Installed OR NOT QUILLORA_SETUP_EXE_INSTALLED"$'\t'"$QUILLORA_DISPLAY_NAME is already installed on this computer by its setup program" >/dev/null ||
    fail "no launch condition refuses the setup program's installation"
table "$msi" LaunchCondition | grep -F "Installed OR NOT QUILLORA_SETUP_EXE_USER_INSTALLED"$'\t'"$QUILLORA_DISPLAY_NAME is already installed for your account by its setup program" >/dev/null ||
    fail "no launch condition refuses the setup program's per-user installation"
table "$msi" InstallExecuteSequence | grep $'^RemoveExistingProducts\t' >/dev/null || fail "RemoveExistingProducts is not scheduled"
# Every component has a GUID of its own: Windows Installer never removes one without (the install
# folder stayed behind when a code came out empty), and two products must not share one.
unmanaged=$(table "$msi" Component | cut -f1,2 | grep -Ev $'\t\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$' | cut -f1 || true)
[[ -z $unmanaged ]] || fail "components without a GUID: $unmanaged"
duplicated=$(table "$msi" Component | cut -f2 | sort | uniq -d)
[[ -z $duplicated ]] || fail "components sharing a GUID: $duplicated"
echo "msi_tables: major upgrade: older versions removed, newer ones detected and refused by a launch condition"

# --- Apps & features, the shortcut ---
[[ $(property "$msi" ARPNOMODIFY) == 1 ]] || fail "ARPNOMODIFY is not 1"
icon=$QUILLORA_EXECUTABLE_NAME.ico
[[ $(property "$msi" ARPPRODUCTICON) == "$icon" ]] || fail "ARPPRODUCTICON is not $icon"
table "$msi" Icon | grep -F "$icon" >/dev/null || fail "no icon $icon"
# The install location's custom action (type 51: sets a property) runs after CostFinalize, where
# [INSTALLDIR] is resolved, and before the entry is written.
location=$(rows "$msi" CustomAction | awk -F'\037' '$3 == "ARPINSTALLLOCATION"')
IFS=$'\037' read -r action type _ target _ <<<"$location"
[[ -n $action && $((type & 63)) == 51 && $target == "[INSTALLDIR]" ]] || fail "ARPINSTALLLOCATION is not set from [INSTALLDIR]: $location"
sequence() { table "$msi" InstallExecuteSequence | awk -F'\t' -v a="$1" '$1 == a { print $3 }'; }
(($(sequence "$action") > $(sequence CostFinalize) && $(sequence "$action") < $(sequence RegisterProduct))) ||
    fail "$action runs at $(sequence "$action"), not between CostFinalize and RegisterProduct"
# Shortcut: Shortcut, Directory_, Name, Component_, Target, Arguments, Description, Hotkey,
# Icon_, IconIndex, ShowCmd, WkDir. A target that is not a feature's name is not advertised.
shortcut=$(rows "$msi" Shortcut)
[[ $(wc -l <<<"$shortcut") -eq 1 ]] || fail "not one shortcut: $shortcut"
IFS=$'\037' read -r _ directory name _ target _ _ _ _ _ _ workdir _ <<<"$shortcut"
[[ $directory == ProgramMenuFolder && $name == "$QUILLORA_DISPLAY_NAME" && $target == "[#$exe]" && $workdir == BINDIR ]] ||
    fail "the shortcut is not \"$QUILLORA_DISPLAY_NAME\" in the Start menu to [#$exe] in BINDIR: $shortcut"
[[ $(table "$msi" File | awk -F'\t' -v exe="$exe" '$1 == exe { print $3 }') == "$exe" ]] || fail "no file $exe"
[[ $(table "$msi" Directory | awk -F'\t' '$1 == "BINDIR" { print $2 "\t" $3 }') == $'INSTALLDIR\tbin' ]] || fail "BINDIR is not INSTALLDIR\\bin"
echo "msi_tables: entry with the logo and no Modify; shortcut \"$QUILLORA_DISPLAY_NAME\" to $exe in bin, not advertised"

# --- the files ---
msiextract -C "$work/extracted" "$msi" >/dev/null
diff -r "$work/extracted/$QUILLORA_PRODUCT_NAME" "$tree" >"$work/diff" || fail "the MSI's files are not the staged tree's: $(head -5 "$work/diff")"
echo "msi_tables: its $(table "$msi" File | wc -l) files are the staged tree's"

# --- the signatures: the programs and DLLs in it, then the MSI ---
mapfile -t binaries < <(find "$work/extracted" -type f \( -iname '*.exe' -o -iname '*.dll' \) | sort)
"$here/signatures.sh" "$certificate" "${binaries[@]}" "$msi" "$older" || fail "the signatures"

# --- the winget manifests of the MSI and the setup program ---
/usr/bin/python3 "$here/winget_manifests.py" "$manifests" "$msi" "$setup" "$version" "$product_code" "$upgrade_code" ||
    fail "the winget manifests"

echo "msi_tables: PASS"
