#!/usr/bin/env python3
"""Writes the winget manifests (schema 1.6: version, installer, defaultLocale) for the signed setup
program and MSI of a version.

  winget.py IDENTITY MSI SETUP VERSION OUTPUT_FOLDER

IDENTITY is the build's identity.env: the package's id, names, address and codes. They go to
OUTPUT_FOLDER/manifests/<first letter, lower case>/<the id's parts as folders>/VERSION/, the place
they take in a clone of winget-pkgs (the community repository) or of a private source's manifests. The installer
manifest lists three installers, one for each scope that winget may be asked for: the setup
program for the user (`--scope user`, no rights needed), the same setup program for the machine
(with /AllUsers, which it does not elevate for, so winget must), and the MSI for the machine (which
elevates itself). They name the MSI's ProductCode and UpgradeCode (codes.py), the setup program's
"Apps & features" key, the version and the SHA-256 of each file as it is now: make them after
signing, which changes the files.

The download address: QUILLORA_DOWNLOAD_BASE_URL, the https:// folder the MSI and the setup
program are published in (the manifest names BASE_URL/<file name>). Unset, a placeholder under example.invalid is written
and a warning printed: set it when publishing.
"""
import hashlib
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from codes import product_code, upgrade_code  # noqa: E402
import identity_env  # noqa: E402

PLACEHOLDER_BASE_URL = "https://download.example.invalid/set-QUILLORA_DOWNLOAD_BASE_URL"


def scalar(value: str) -> str:
    """A YAML scalar: plain when it is safe, else single-quoted."""
    if re.fullmatch(r"[A-Za-z0-9][A-Za-z0-9 ._/()@,+-]*", value) and not value.endswith(" "):
        return value
    return "'" + value.replace("'", "''") + "'"


def emit(items, indent: str) -> list:
    """The YAML lines of a mapping whose values are strings, mappings or lists of either."""
    lines = []
    for key, value in items:
        if isinstance(value, str):
            lines.append(f"{indent}{key}: {scalar(value)}")
        elif isinstance(value, dict):
            lines.append(f"{indent}{key}:")
            lines += emit(value.items(), indent + "  ")
        else:
            lines.append(f"{indent}{key}:")
            for item in value:
                if isinstance(item, str):
                    lines.append(f"{indent}- {scalar(item)}")
                else:
                    nested = emit(item.items(), indent + "  ")
                    lines.append(f"{indent}- {nested[0][len(indent) + 2:]}")
                    lines += nested[1:]
    return lines


def write(path: str, schema: str, fields: list) -> None:
    lines = [f"# Made by packaging/windows/msi/winget.py (scripts/package).",
             f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{schema}.1.6.0.schema.json", ""]
    lines += emit(fields, "")
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def main() -> None:
    if len(sys.argv) != 6:
        sys.exit("usage: winget.py IDENTITY MSI SETUP VERSION OUTPUT_FOLDER")
    identity_file, msi, setup, version, output = sys.argv[1:]
    identity = identity_env.read(identity_file)
    identifier = identity["QUILLORA_WINGET_ID"]
    company = identity["QUILLORA_PUBLISHER"]
    display_name = identity["QUILLORA_DISPLAY_NAME"]
    # The setup program's "Apps & features" key is the product's name (cmake/packaging.cmake).
    setup_key = identity["QUILLORA_PRODUCT_NAME"]
    homepage = identity["QUILLORA_WEBSITE_URL"]
    summary = identity["QUILLORA_SUMMARY"]
    copyright_ = identity["QUILLORA_COPYRIGHT"]
    program = identity["QUILLORA_EXECUTABLE_NAME"]
    base_url = os.environ.get("QUILLORA_DOWNLOAD_BASE_URL", "").rstrip("/")
    if not base_url:
        base_url = PLACEHOLDER_BASE_URL
        print("winget.py: QUILLORA_DOWNLOAD_BASE_URL is not set: the manifests name a placeholder address; "
              "set it to where the MSI and the setup program are published before publishing them", file=sys.stderr)
    elif not base_url.startswith("https://"):
        sys.exit(f"winget.py: QUILLORA_DOWNLOAD_BASE_URL must be an https:// address, not {base_url}")
    product = product_code(identity, version)

    def download(path: str) -> dict:
        return {"InstallerUrl": f"{base_url}/{os.path.basename(path)}",
                "InstallerSha256": hashlib.sha256(open(path, "rb").read()).hexdigest().upper()}

    def setup_installer(scope: str, switches: dict, more: dict) -> dict:
        # An upgrade is the setup program run again: it removes the installed version itself.
        return {"Architecture": "x64", "InstallerType": "nullsoft", "Scope": scope, **download(setup),
                "InstallerSwitches": {"Silent": "/S", "SilentWithProgress": "/S", **switches}, **more,
                "ProductCode": setup_key,
                "AppsAndFeaturesEntries": [{"DisplayName": display_name, "Publisher": company,
                                            "DisplayVersion": version, "ProductCode": setup_key,
                                            "InstallerType": "nullsoft"}]}

    folder = os.path.join(output, "manifests", identifier[0].lower(), *identifier.split("."), version)
    os.makedirs(folder, exist_ok=True)
    common = [("PackageIdentifier", identifier), ("PackageVersion", version)]
    write(os.path.join(folder, f"{identifier}.yaml"), "version", common + [
        ("DefaultLocale", "en-US"),
        ("ManifestType", "version"),
        ("ManifestVersion", "1.6.0"),
    ])
    write(os.path.join(folder, f"{identifier}.installer.yaml"), "installer", common + [
        ("Platform", ["Windows.Desktop"]),
        ("MinimumOSVersion", "10.0.0.0"),
        ("InstallModes", ["interactive", "silent", "silentWithProgress"]),
        # A newer setup program or MSI replaces the installed version itself.
        ("UpgradeBehavior", "install"),
        ("Installers", [
            # For the user: no rights needed, and none asked for.
            setup_installer("user", {}, {}),
            # For the machine: /AllUsers, which needs the rights the setup program does not ask for.
            setup_installer("machine", {"Custom": "/AllUsers"}, {"ElevationRequirement": "elevationRequired"}),
            # The MSI, for the machine: msiexec asks for elevation itself.
            {"Architecture": "x64", "InstallerType": "msi", "Scope": "machine", **download(msi),
             "InstallerSwitches": {"Silent": "/quiet /norestart", "SilentWithProgress": "/passive /norestart"},
             "ElevationRequirement": "elevatesSelf",
             "ProductCode": product,
             "AppsAndFeaturesEntries": [{"DisplayName": display_name, "Publisher": company,
                                         "DisplayVersion": version, "ProductCode": product,
                                         "UpgradeCode": upgrade_code(identity), "InstallerType": "msi"}]},
        ]),
        ("ManifestType", "installer"),
        ("ManifestVersion", "1.6.0"),
    ])
    write(os.path.join(folder, f"{identifier}.locale.en-US.yaml"), "defaultLocale", common + [
        ("PackageLocale", "en-US"),
        ("Publisher", company),
        ("PublisherUrl", homepage),
        ("PackageName", display_name),
        ("PackageUrl", homepage),
        ("License", "Proprietary"),
        ("Copyright", copyright_),
        ("ShortDescription", summary),
        ("Moniker", program),
        ("Tags", [program, "launcher"]),
        ("ManifestType", "defaultLocale"),
        ("ManifestVersion", "1.6.0"),
    ])
    print(folder)


if __name__ == "__main__":
    main()
