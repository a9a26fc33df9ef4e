#!/usr/bin/python3
"""Checks the winget manifests that scripts/package writes for a version:

  winget_manifests.py MANIFEST_FOLDER MSI SETUP VERSION PRODUCT_CODE UPGRADE_CODE

- the three files of schema 1.6 (version, installer, defaultLocale), each naming its schema, with
  one identifier, version and default locale, in the folder they take in winget-pkgs;
- what schema 1.6 requires of them and the values it allows (the fields, enumerations and
  patterns below are the schema's), and no two installers of one type, architecture and scope,
  which winget refuses;
- one installer for each scope winget may be asked for, with the file, switches and elevation
  that scope needs: the setup program for the user (no rights, no /AllUsers), the setup program
  for the machine (/AllUsers, elevation required of winget, since the setup program asks for none)
  and the MSI for the machine (which elevates itself), each with its SHA-256 and "Apps & features"
  entry.

Run with Debian's Python (/usr/bin/python3): yaml is Debian's python3-yaml.
"""
import hashlib
import os
import re
import sys

import yaml

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from identity import identity  # noqa: E402

IDENTITY = identity()
IDENTIFIER = IDENTITY["QUILLORA_WINGET_ID"]
# From the installer schema 1.6.0.
INSTALLER_TYPES = {"msix", "msi", "appx", "exe", "zip", "inno", "nullsoft", "wix", "burn", "pwa", "portable"}
SCOPES = {"user", "machine"}
ELEVATION = {"elevationRequired", "elevationProhibited", "elevatesSelf"}
INSTALLER_REQUIRED = ("Architecture", "InstallerUrl", "InstallerSha256")
SHA256 = re.compile(r"^[A-Fa-f0-9]{64}$")
URL = re.compile(r"^[Hh][Tt][Tt][Pp][Ss]?://.+$")


def fail(message):
    sys.exit(f"winget_manifests: FAIL: {message}")


def sha256(path):
    return hashlib.sha256(open(path, "rb").read()).hexdigest().upper()


def main():
    if len(sys.argv) != 7:
        sys.exit("usage: winget_manifests.py MANIFEST_FOLDER MSI SETUP VERSION PRODUCT_CODE UPGRADE_CODE")
    folder, msi, setup, version, product_code, upgrade_code = sys.argv[1:]

    manifests = {}
    for kind, name in (("version", f"{IDENTIFIER}.yaml"), ("installer", f"{IDENTIFIER}.installer.yaml"),
                       ("defaultLocale", f"{IDENTIFIER}.locale.en-US.yaml")):
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            fail(f"no {path}")
        text = open(path, encoding="utf-8").read()
        if f"winget-manifest.{kind}.1.6.0.schema.json" not in text:
            fail(f"{name} does not name the {kind} 1.6.0 schema")
        manifest = yaml.safe_load(text)
        for key, expected in (("PackageIdentifier", IDENTIFIER), ("PackageVersion", version),
                              ("ManifestType", kind), ("ManifestVersion", "1.6.0")):
            if manifest.get(key) != expected:
                fail(f"{name}: {key} is {manifest.get(key)!r}, not {expected!r}")
        manifests[kind] = manifest
    # winget's layout: the id's first letter in lower case, then each of its parts.
    expected_folder = [IDENTIFIER[0].lower(), *IDENTIFIER.split("."), version]
    if os.path.normpath(folder).split(os.sep)[-len(expected_folder):] != expected_folder:
        fail(f"{folder} is not manifests/{'/'.join(expected_folder)}")
    if manifests["version"].get("DefaultLocale") != "en-US" or manifests["defaultLocale"].get("PackageLocale") != "en-US":
        fail("the default locale is not en-US in both manifests")
    locale = manifests["defaultLocale"]
    for key in ("Publisher", "PackageName", "License", "ShortDescription"):
        if not locale.get(key):
            fail(f"the defaultLocale manifest has no {key}")

    installer = manifests["installer"]
    if "silent" not in installer.get("InstallModes", []):
        fail("installer: silent is not an install mode")
    installers = installer.get("Installers") or []
    by_scope = {}
    for entry in installers:
        # An installer inherits what the manifest's root says and may say otherwise.
        entry = {**{k: v for k, v in installer.items() if k != "Installers"}, **entry}
        for key in INSTALLER_REQUIRED:
            if not entry.get(key):
                fail(f"installer: an installer has no {key}: {entry}")
        if entry.get("InstallerType") not in INSTALLER_TYPES or entry.get("Scope") not in SCOPES:
            fail(f"installer: type {entry.get('InstallerType')!r} or scope {entry.get('Scope')!r} is not one of the schema's")
        if "ElevationRequirement" in entry and entry["ElevationRequirement"] not in ELEVATION:
            fail(f"installer: ElevationRequirement {entry['ElevationRequirement']!r} is not one of the schema's")
        if not SHA256.match(entry["InstallerSha256"]) or not URL.match(entry["InstallerUrl"]):
            fail(f"installer: the SHA-256 or the address is not of the schema's form: {entry}")
        key = (entry["InstallerType"], entry["Scope"])
        if key in by_scope or entry["Architecture"] != "x64":
            fail(f"installer: a second {key} installer, or not x64")
        by_scope[key] = entry

    # Each scope's installer, as the packages promise it.
    expected = {
        ("nullsoft", "user"): {"file": setup, "switches": {"Silent": "/S", "SilentWithProgress": "/S"},
                               "elevation": None, "product": "Quillora", "upgrade": None},
        ("nullsoft", "machine"): {"file": setup,
                                  "switches": {"Silent": "/S", "SilentWithProgress": "/S", "Custom": "/AllUsers"},
                                  "elevation": "elevationRequired", "product": "Quillora", "upgrade": None},
        ("msi", "machine"): {"file": msi,
                             "switches": {"Silent": "/quiet /norestart", "SilentWithProgress": "/passive /norestart"},
                             "elevation": "elevatesSelf", "product": product_code, "upgrade": upgrade_code},
    }
    if set(by_scope) != set(expected):
        fail(f"installer: the installers are {sorted(by_scope)}, not {sorted(expected)}")
    for key, want in expected.items():
        entry = by_scope[key]
        if entry["InstallerSha256"] != sha256(want["file"]):
            fail(f"installer {key}: InstallerSha256 {entry['InstallerSha256']} is not {os.path.basename(want['file'])}'s")
        if not entry["InstallerUrl"].startswith("https://") or not entry["InstallerUrl"].endswith("/" + os.path.basename(want["file"])):
            fail(f"installer {key}: InstallerUrl {entry['InstallerUrl']} is not an https:// address of {os.path.basename(want['file'])}")
        if entry.get("InstallerSwitches") != want["switches"]:
            fail(f"installer {key}: the switches are {entry.get('InstallerSwitches')}, not {want['switches']}")
        if entry.get("ElevationRequirement") != want["elevation"]:
            fail(f"installer {key}: ElevationRequirement is {entry.get('ElevationRequirement')!r}, not {want['elevation']!r}")
        if entry.get("ProductCode") != want["product"]:
            fail(f"installer {key}: ProductCode is {entry.get('ProductCode')!r}, not {want['product']!r}")
        arp = entry.get("AppsAndFeaturesEntries") or []
        if len(arp) != 1:
            fail(f"installer {key}: not one AppsAndFeaturesEntries entry")
        for field, value in (("ProductCode", want["product"]), ("UpgradeCode", want["upgrade"]),
                             ("DisplayVersion", version), ("DisplayName", IDENTITY["QUILLORA_DISPLAY_NAME"]),
                             ("Publisher", IDENTITY["QUILLORA_PUBLISHER"]),
                             ("InstallerType", key[0])):
            if arp[0].get(field) != value:
                fail(f"installer {key}: AppsAndFeaturesEntries {field} is {arp[0].get(field)!r}, not {value!r}")
    print(f"winget_manifests: {IDENTIFIER} {version}: the setup program for user and machine (/AllUsers), "
          f"the MSI for machine, each with its SHA-256, switches, elevation and entry")


if __name__ == "__main__":
    main()
