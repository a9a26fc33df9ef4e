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
#   - the Start-menu shortcut: "My Website", not advertised, to quillora.exe, in bin\;
#   - its files are the staged tree's, byte for byte;
#   - signed: the MSI and every program and DLL in it carry a valid SHA-256 signature made with the
#     given certificate (signatures.sh);
#   - the winget manifests: well-formed, schema 1.6, one identifier and version, and the MSI's
#     ProductCode, UpgradeCode, version and SHA-256, Scope machine, silent switches.
# Usage: msi_tables.sh CERTIFICATE MSI OLDER_MSI MANIFEST_FOLDER STAGED_TREE
set -euo pipefail

certificate=$1
msi=$(realpath "$2")
older=$(realpath "$3")
manifests=$4
tree=$5
here=$(cd "$(dirname "$0")" && pwd)
codes=$here/../../packaging/windows/msi/codes.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    printf 'msi_tables: FAIL: %s\n' "$*" >&2
    exit 1
}

msi_version() { basename "$1" | sed -n 's/^quillora-\(.*\)-x64\.msi$/\1/p'; }
table() { msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4; }
property() { table "$1" Property | sed -n "s/^$2\t//p"; }
# The same with the unit separator between fields, for `IFS=$'\037' read`: with a tab, which is
# white space to read, empty fields would vanish.
rows() { table "$@" | tr '\t' '\037'; }
version=$(msi_version "$msi")
older_version=$(msi_version "$older")
[[ -n $version && -n $older_version ]] || fail "not MSIs' names: $2 $3"

# --- per machine, 64-bit ---
[[ $(property "$msi" ALLUSERS) == 1 ]] || fail "ALLUSERS is '$(property "$msi" ALLUSERS)', not 1"
msiinfo suminfo "$msi" | grep -q '^Template: x64;1033$' || fail "not a 64-bit package: $(msiinfo suminfo "$msi" | grep Template)"
not64=$(rows "$msi" Component | while IFS=$'\037' read -r component _ _ attributes _; do
    ((attributes & 256)) || echo "$component"
done)
[[ -z $not64 ]] || fail "components that are not 64-bit: $not64"
[[ $(table "$msi" Directory | awk -F'\t' '$1 == "INSTALLDIR" { print $2 "\t" $3 }') == $'ProgramFiles64Folder\tQuillora' ]] ||
    fail "the installation folder is not Program Files\\Quillora"

# --- the codes ---
upgrade_code=$("$codes" upgrade)
for package in "$msi" "$older"; do
    [[ $(property "$package" UpgradeCode) == "$upgrade_code" ]] || fail "$(basename "$package")'s UpgradeCode is not $upgrade_code"
    v=$(msi_version "$package")
    [[ $(property "$package" ProductCode) == $("$codes" product "$v") ]] ||
        fail "$(basename "$package")'s ProductCode is not the one derived from $v"
    [[ $(property "$package" ProductVersion) == "$v" ]] || fail "$(basename "$package")'s ProductVersion is not $v"
done
product_code=$(property "$msi" ProductCode)
[[ $product_code != "$(property "$older" ProductCode)" ]] || fail "$older_version and $version have the same ProductCode"
[[ $("$codes" product "$version") == "$product_code" ]] || fail "the ProductCode of $version is not the same on a second derivation"
[[ $(property "$msi" ProductName) == "My Website" && $(property "$msi" Manufacturer) == Quillora ]] ||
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
table "$msi" LaunchCondition | grep -q $'^NOT WIX_DOWNGRADE_DETECTED\tA newer version of My Website is already installed' ||
    fail "no launch condition refuses a downgrade with its sentence"
table "$msi" LaunchCondition | grep -q $'^Installed OR NOT QUILLORA_SETUP_EXE_INSTALLED\tMy Website is already installed on this computer by its setup program' ||
    fail "no launch condition refuses the setup program's installation"
table "$msi" LaunchCondition | grep -q $'^Installed OR NOT QUILLORA_SETUP_EXE_USER_INSTALLED\tMy Website is already installed for your account by its setup program' ||
    fail "no launch condition refuses the setup program's per-user installation"
table "$msi" InstallExecuteSequence | grep -q $'^RemoveExistingProducts\t' || fail "RemoveExistingProducts is not scheduled"
echo "msi_tables: major upgrade: older versions removed, newer ones detected and refused by a launch condition"

# --- Apps & features, the shortcut ---
[[ $(property "$msi" ARPNOMODIFY) == 1 ]] || fail "ARPNOMODIFY is not 1"
[[ $(property "$msi" ARPPRODUCTICON) == quillora.ico ]] || fail "ARPPRODUCTICON is not quillora.ico"
table "$msi" Icon | grep -q '^quillora.ico' || fail "no icon quillora.ico"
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
[[ $directory == ProgramMenuFolder && $name == "My Website" && $target == "[#quillora.exe]" && $workdir == BINDIR ]] ||
    fail "the shortcut is not \"My Website\" in the Start menu to [#quillora.exe] in BINDIR: $shortcut"
[[ $(table "$msi" File | awk -F'\t' '$1 == "quillora.exe" { print $3 }') == quillora.exe ]] || fail "no file quillora.exe"
[[ $(table "$msi" Directory | awk -F'\t' '$1 == "BINDIR" { print $2 "\t" $3 }') == $'INSTALLDIR\tbin' ]] || fail "BINDIR is not INSTALLDIR\\bin"
echo "msi_tables: entry with the logo and no Modify; shortcut \"My Website\" to quillora.exe in bin, not advertised"

# --- the files ---
msiextract -C "$work/extracted" "$msi" >/dev/null
diff -r "$work/extracted/Quillora" "$tree" >"$work/diff" || fail "the MSI's files are not the staged tree's: $(head -5 "$work/diff")"
echo "msi_tables: its $(table "$msi" File | wc -l) files are the staged tree's"

# --- the signatures: the programs and DLLs in it, then the MSI ---
mapfile -t binaries < <(find "$work/extracted" -type f \( -iname '*.exe' -o -iname '*.dll' \) | sort)
"$here/signatures.sh" "$certificate" "${binaries[@]}" "$msi" "$older" || fail "the signatures"

# --- the winget manifests ---
/usr/bin/python3 - "$manifests" "$msi" "$version" "$product_code" "$upgrade_code" <<'PY' || fail "the winget manifests"
import hashlib, os, sys
import yaml

folder, msi, version, product_code, upgrade_code = sys.argv[1:]
def fail(message):
    sys.exit(f"msi_tables: FAIL: winget: {message}")

identifier = "Quillora.MyWebsite"
manifests = {}
for kind, name in (("version", f"{identifier}.yaml"), ("installer", f"{identifier}.installer.yaml"),
                   ("defaultLocale", f"{identifier}.locale.en-US.yaml")):
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        fail(f"no {path}")
    text = open(path, encoding="utf-8").read()
    if f"winget-manifest.{kind}.1.6.0.schema.json" not in text:
        fail(f"{name} does not name the {kind} 1.6.0 schema")
    manifest = yaml.safe_load(text)
    for key, expected in (("PackageIdentifier", identifier), ("PackageVersion", version),
                          ("ManifestType", kind), ("ManifestVersion", "1.6.0")):
        if manifest.get(key) != expected:
            fail(f"{name}: {key} is {manifest.get(key)!r}, not {expected!r}")
    manifests[kind] = manifest
if os.path.normpath(folder).split(os.sep)[-4:] != ["q", "Quillora", "MyWebsite", version]:
    fail(f"{folder} is not manifests/q/Quillora/MyWebsite/{version}")
if manifests["version"].get("DefaultLocale") != "en-US" or manifests["defaultLocale"].get("PackageLocale") != "en-US":
    fail("the default locale is not en-US in both manifests")
locale = manifests["defaultLocale"]
for key in ("Publisher", "PackageName", "License", "ShortDescription"):
    if not locale.get(key):
        fail(f"the defaultLocale manifest has no {key}")
installer = manifests["installer"]
checks = {
    "InstallerType": "msi", "Scope": "machine", "ProductCode": product_code,
}
for key, expected in checks.items():
    if installer.get(key) != expected:
        fail(f"installer: {key} is {installer.get(key)!r}, not {expected!r}")
switches = installer.get("InstallerSwitches", {})
if "/quiet" not in switches.get("Silent", "").split() or "/passive" not in switches.get("SilentWithProgress", "").split():
    fail(f"installer: the silent switches are {switches}")
if "silent" not in installer.get("InstallModes", []):
    fail("installer: silent is not an install mode")
entries = installer.get("AppsAndFeaturesEntries", [])
if len(entries) != 1:
    fail("installer: not one AppsAndFeaturesEntries entry")
for key, expected in (("ProductCode", product_code), ("UpgradeCode", upgrade_code), ("DisplayVersion", version),
                      ("DisplayName", "My Website"), ("Publisher", "Quillora")):
    if entries[0].get(key) != expected:
        fail(f"installer: AppsAndFeaturesEntries {key} is {entries[0].get(key)!r}, not {expected!r}")
installers = installer.get("Installers", [])
if len(installers) != 1:
    fail("installer: not one installer")
sha256 = hashlib.sha256(open(msi, "rb").read()).hexdigest().upper()
if installers[0].get("InstallerSha256") != sha256:
    fail(f"installer: InstallerSha256 {installers[0].get('InstallerSha256')} is not the signed MSI's {sha256}")
if installers[0].get("Architecture") != "x64":
    fail("installer: the architecture is not x64")
url = installers[0].get("InstallerUrl", "")
if not url.startswith("https://") or not url.endswith("/" + os.path.basename(msi)):
    fail(f"installer: InstallerUrl {url} is not an https:// address of {os.path.basename(msi)}")
print(f"msi_tables: winget manifests {identifier} {version}: ProductCode, UpgradeCode, version, SHA-256 {sha256[:16]}..., Scope machine, /quiet")
PY
echo "msi_tables: PASS"
