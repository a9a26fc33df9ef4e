#!/usr/bin/python3
"""Reads the application manifest and the version information back out of Windows programs and
checks them against what the packages declare:

  windows_resources.py --version 1.2.3 --launcher quillora.exe --setup setup.exe [--uninstaller u.exe]

The launcher must carry the manifest (no elevation, Windows 10/11, per-monitor DPI awareness v2
with v1 as fallback, the UTF-8 code page, long paths) and the version fields; the setup program
and its uninstaller the version fields and a manifest that asks for no elevation (asInvoker).
Prints one line per program and fails with every problem it found.

Run with Debian's Python (/usr/bin/python3): pefile is Debian's python3-pefile.
"""

import argparse
import os
import sys
import xml.etree.ElementTree as ElementTree

import pefile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from identity import identity  # noqa: E402

RT_MANIFEST = 24

# What the published programs say about themselves, as the build's identity names it.
IDENTITY = identity()
PUBLISHER = {
    "CompanyName": IDENTITY["QUILLORA_PUBLISHER"],
    "LegalCopyright": IDENTITY["QUILLORA_COPYRIGHT"],
    "ProductName": IDENTITY["QUILLORA_PRODUCT_NAME"],
}
DESCRIPTIONS = {
    "launcher": IDENTITY["QUILLORA_DISPLAY_NAME"],
    "setup": IDENTITY["QUILLORA_DISPLAY_NAME"] + " setup",
}
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"

ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
SETTINGS_2019 = "http://schemas.microsoft.com/SMI/2019/WindowsSettings"


def version_strings(pe):
    """The StringFileInfo values and the fixed file and product versions."""
    strings = {}
    for info in getattr(pe, "FileInfo", None) or []:
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                for key, value in table.entries.items():
                    strings[key.decode()] = value.decode()
    fixed = {}
    if getattr(pe, "VS_FIXEDFILEINFO", None):
        info = pe.VS_FIXEDFILEINFO[0]
        for name, ms, ls in (("file", info.FileVersionMS, info.FileVersionLS),
                             ("product", info.ProductVersionMS, info.ProductVersionLS)):
            fixed[name] = f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
    return strings, fixed


def manifests(pe):
    """The text of every RT_MANIFEST resource."""
    texts = []
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in resources.entries if resources else []:
        if kind.id != RT_MANIFEST:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                data = language.data.struct
                texts.append(pe.get_data(data.OffsetToData, data.Size).decode("utf-8"))
    return texts


def check_version(path, kind, version, problems):
    pe = pefile.PE(path, fast_load=False)
    strings, fixed = version_strings(pe)
    expected = dict(PUBLISHER, FileDescription=DESCRIPTIONS[kind], FileVersion=version,
                    ProductVersion=version)
    for key, value in expected.items():
        if strings.get(key) != value:
            problems.append(f"{path}: {key} is {strings.get(key)!r}, not {value!r}")
    for name, value in fixed.items():
        if value != version + ".0":
            problems.append(f"{path}: the fixed {name} version is {value}, not {version}.0")
    if not fixed:
        problems.append(f"{path}: no fixed version information")
    return pe, strings


def manifest_root(path, pe, problems):
    texts = manifests(pe)
    if len(texts) != 1:
        problems.append(f"{path}: {len(texts)} manifest resources, not one")
        return None
    return ElementTree.fromstring(texts[0])


def check_runs_as_invoker(path, root, problems):
    """No UAC prompt: the program runs with the rights of whoever starts it."""
    level = root.find("v3:trustInfo/v3:security/v3:requestedPrivileges/v3:requestedExecutionLevel",
                      {"v3": ASM_V3})
    if level is None or level.get("level") != "asInvoker" or level.get("uiAccess", "false") != "false":
        problems.append(f"{path}: the execution level is not asInvoker without uiAccess")


def check_manifest(path, pe, problems):
    root = manifest_root(path, pe, problems)
    if root is None:
        return

    def find(xpath):
        return root.find(xpath, {"v1": ASM_V1, "v3": ASM_V3, "c": COMPATIBILITY,
                                 "s5": SETTINGS_2005, "s16": SETTINGS_2016, "s19": SETTINGS_2019})

    def text(xpath):
        node = find(xpath)
        return None if node is None else (node.text or "").strip()

    check_runs_as_invoker(path, root, problems)
    supported = {node.get("Id") for node in root.iterfind(
        "c:compatibility/c:application/c:supportedOS", {"c": COMPATIBILITY})}
    if WINDOWS_10_AND_11 not in supported:
        problems.append(f"{path}: Windows 10/11 is not a supported OS: {sorted(supported)}")
    settings = "v3:application/v3:windowsSettings/"
    awareness = [part.strip() for part in (text(settings + "s16:dpiAwareness") or "").split(",")]
    if awareness[:2] != ["PerMonitorV2", "PerMonitor"]:
        problems.append(f"{path}: dpiAwareness is {awareness}, not PerMonitorV2 then PerMonitor")
    if (text(settings + "s5:dpiAware") or "").lower() != "true/pm":
        problems.append(f"{path}: the older dpiAware setting is not true/pm")
    if text(settings + "s19:activeCodePage") != "UTF-8":
        problems.append(f"{path}: the active code page is not UTF-8")
    if (text(settings + "s16:longPathAware") or "").lower() != "true":
        problems.append(f"{path}: it is not longPathAware")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--launcher", required=True)
    parser.add_argument("--setup", required=True)
    parser.add_argument("--uninstaller")
    arguments = parser.parse_args()

    problems = []
    pe, strings = check_version(arguments.launcher, "launcher", arguments.version, problems)
    check_manifest(arguments.launcher, pe, problems)
    print(f"windows_resources: {arguments.launcher}: manifest and version {strings.get('FileVersion')}")
    programs = [arguments.setup] + ([arguments.uninstaller] if arguments.uninstaller else [])
    for program in programs:
        pe, strings = check_version(program, "setup", arguments.version, problems)
        # A user without administrator rights installs and removes it for themselves.
        root = manifest_root(program, pe, problems)
        if root is not None:
            check_runs_as_invoker(program, root, problems)
        print(f"windows_resources: {program}: {strings.get('FileDescription')} {strings.get('ProductVersion')}"
              f" by {strings.get('CompanyName')}")
    for problem in problems:
        print(f"windows_resources: FAIL: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
