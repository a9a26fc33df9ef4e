#!/usr/bin/env python3
"""Writes the winget manifests (schema 1.6: version, installer, defaultLocale) for a signed MSI.

  winget.py CPACK_CONFIG MSI VERSION OUTPUT_FOLDER

They go to OUTPUT_FOLDER/manifests/q/Quillora/MyWebsite/VERSION/, the place they take in a clone
of winget-pkgs (the community repository) or of a private source's manifests. They name the MSI's
ProductCode and UpgradeCode (codes.py), the version and the SHA-256 of the MSI as it is now:
make them after signing, which changes the file.

The download address: QUILLORA_MSI_BASE_URL, the https:// folder the MSI is published in (the
manifest names BASE_URL/<MSI's file name>). Unset, a placeholder under example.invalid is written
and a warning printed: set it when publishing.
"""
import hashlib
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from codes import product_code, upgrade_code  # noqa: E402

IDENTIFIER = "Quillora.MyWebsite"
PLACEHOLDER_BASE_URL = "https://download.example.invalid/set-QUILLORA_MSI_BASE_URL"


def cpack_value(config: str, name: str) -> str:
    for line in open(config, encoding="utf-8"):
        match = re.fullmatch(rf'set\({name} "(.*)"\)\n?', line)
        if match:
            return match.group(1)
    sys.exit(f"winget.py: {config} does not set {name}")


def scalar(value: str) -> str:
    """A YAML scalar: plain when it is safe, else single-quoted."""
    if re.fullmatch(r"[A-Za-z0-9][A-Za-z0-9 ._/()@,+-]*", value) and not value.endswith(" "):
        return value
    return "'" + value.replace("'", "''") + "'"


def write(path: str, schema: str, fields: list) -> None:
    lines = [f"# Made by packaging/windows/msi/winget.py (scripts/package).",
             f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{schema}.1.6.0.schema.json", ""]

    def emit(items, indent: str) -> None:
        for key, value in items:
            if isinstance(value, str):
                lines.append(f"{indent}{key}: {scalar(value)}")
            elif isinstance(value, dict):
                lines.append(f"{indent}{key}:")
                emit(value.items(), indent + "  ")
            else:  # a list of strings or of mappings
                lines.append(f"{indent}{key}:")
                for item in value:
                    if isinstance(item, str):
                        lines.append(f"{indent}- {scalar(item)}")
                    else:
                        first = True
                        for k, v in item.items():
                            lines.append(f"{indent}{'- ' if first else '  '}{k}: {scalar(v)}")
                            first = False
    emit(fields, "")
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def main() -> None:
    if len(sys.argv) != 5:
        sys.exit("usage: winget.py CPACK_CONFIG MSI VERSION OUTPUT_FOLDER")
    config, msi, version, output = sys.argv[1:]
    company = cpack_value(config, "CPACK_QUILLORA_COMPANY")
    homepage = cpack_value(config, "CPACK_PACKAGE_HOMEPAGE_URL")
    summary = cpack_value(config, "CPACK_PACKAGE_DESCRIPTION_SUMMARY")
    copyright_ = cpack_value(config, "CPACK_QUILLORA_COPYRIGHT")
    base_url = os.environ.get("QUILLORA_MSI_BASE_URL", "").rstrip("/")
    if not base_url:
        base_url = PLACEHOLDER_BASE_URL
        print("winget.py: QUILLORA_MSI_BASE_URL is not set: the manifests name a placeholder address; "
              "set it to where the MSI is published before publishing them", file=sys.stderr)
    elif not base_url.startswith("https://"):
        sys.exit(f"winget.py: QUILLORA_MSI_BASE_URL must be an https:// address, not {base_url}")
    sha256 = hashlib.sha256(open(msi, "rb").read()).hexdigest().upper()
    product = product_code(version)

    folder = os.path.join(output, "manifests", IDENTIFIER[0].lower(), *IDENTIFIER.split("."), version)
    os.makedirs(folder, exist_ok=True)
    common = [("PackageIdentifier", IDENTIFIER), ("PackageVersion", version)]
    write(os.path.join(folder, f"{IDENTIFIER}.yaml"), "version", common + [
        ("DefaultLocale", "en-US"),
        ("ManifestType", "version"),
        ("ManifestVersion", "1.6.0"),
    ])
    write(os.path.join(folder, f"{IDENTIFIER}.installer.yaml"), "installer", common + [
        ("Platform", ["Windows.Desktop"]),
        ("MinimumOSVersion", "10.0.0.0"),
        ("InstallerType", "msi"),
        # Per machine: msiexec asks for elevation itself.
        ("Scope", "machine"),
        ("ElevationRequirement", "elevatesSelf"),
        ("InstallModes", ["interactive", "silent", "silentWithProgress"]),
        ("InstallerSwitches", {"Silent": "/quiet /norestart", "SilentWithProgress": "/passive /norestart"}),
        # A newer MSI replaces the installed one itself (its major upgrade).
        ("UpgradeBehavior", "install"),
        ("ProductCode", product),
        ("AppsAndFeaturesEntries", [{
            "DisplayName": "My Website",
            "Publisher": company,
            "DisplayVersion": version,
            "ProductCode": product,
            "UpgradeCode": upgrade_code(),
            "InstallerType": "msi",
        }]),
        ("Installers", [{
            "Architecture": "x64",
            "InstallerUrl": f"{base_url}/{os.path.basename(msi)}",
            "InstallerSha256": sha256,
        }]),
        ("ManifestType", "installer"),
        ("ManifestVersion", "1.6.0"),
    ])
    write(os.path.join(folder, f"{IDENTIFIER}.locale.en-US.yaml"), "defaultLocale", common + [
        ("PackageLocale", "en-US"),
        ("Publisher", company),
        ("PublisherUrl", homepage),
        ("PackageName", "My Website"),
        ("PackageUrl", homepage),
        ("License", "Proprietary"),
        ("Copyright", copyright_),
        ("ShortDescription", summary),
        ("Moniker", "quillora"),
        ("Tags", ["quillora", "launcher"]),
        ("ManifestType", "defaultLocale"),
        ("ManifestVersion", "1.6.0"),
    ])
    print(folder)


if __name__ == "__main__":
    main()
