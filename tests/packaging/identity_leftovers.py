#!/usr/bin/python3
"""Reads what a build made under another identity and fails when any of the default identity's
names, ids, address or codes is left in it, or when the other identity's own are missing.

  identity_leftovers.py DEFAULT_IDENTITY OTHER_IDENTITY FILE...

The identities are two builds' identity.env files (cmake/identity.cmake). Each FILE is read for
what users, the desktop and Windows see of it:
  *.exe    the version information and the manifest; for an NSIS setup program or uninstaller
           also its script's strings (its messages, registry keys and values, paths); and the
           program's own strings, as for a library
  *.dll, *.so, and programs in ELF
           their own strings, ASCII and UTF-16 (QStringLiteral and L"..." are UTF-16): a name
           written in the sources rather than taken from identity.h
  *.msi    every table, and the summary information
  others   as text (desktop entry, AppStream file, changelog, copyright, manual page, winget
           manifests, the generated header)
A name counts where it stands as a word: "quillora.exe" is the program's name, "QuilloraFiles"
(an id inside the MSI's source) is not, and neither is the sources' C++ namespace ("quillora::",
which the programs' type information and Qt's meta-objects carry). Codes count in any case, with
or without braces.
Prints one line per file and every leftover it found.

Run with Debian's Python (/usr/bin/python3): pefile is Debian's python3-pefile.
"""

import lzma
import os
import re
import struct
import subprocess
import sys
import tempfile
import uuid

import pefile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "windows", "msi"))
import identity_env  # noqa: E402
from codes import product_code, upgrade_code  # noqa: E402

NAMES = ["QUILLORA_DISPLAY_NAME", "QUILLORA_PRODUCT_NAME", "QUILLORA_PUBLISHER", "QUILLORA_EXECUTABLE_NAME",
         "QUILLORA_DESKTOP_ID", "QUILLORA_WINGET_ID"]


def patterns(identity: dict) -> dict:
    """What of an identity must not be found elsewhere: description -> compiled pattern."""
    found = {}
    for name in NAMES:
        value = identity[name]
        found[f"{name} \"{value}\""] = re.compile(r"(?<![A-Za-z0-9_])" + re.escape(value) + r"(?![A-Za-z0-9_]|::)")
    host = identity["QUILLORA_WEBSITE_URL"].split("://", 1)[1]
    found[f"the address's host {host}"] = re.compile(re.escape(host), re.IGNORECASE)
    mail = re.search(r"<([^>]+)>", identity["QUILLORA_MAINTAINER"])
    if mail:
        found[f"the maintainer's address {mail.group(1)}"] = re.compile(re.escape(mail.group(1)), re.IGNORECASE)
    for what, code in [("the UpgradeCode", upgrade_code(identity)),
                       ("the ProductCode", product_code(identity, identity["QUILLORA_VERSION"])),
                       ("the ProductCode namespace", "{" + identity["QUILLORA_MSI_CODE_NAMESPACE"] + "}")]:
        found[f"{what} {code}"] = re.compile(re.escape(code.strip("{}")), re.IGNORECASE)
    return found


def nsis_strings(data: bytes) -> str:
    """The strings of an NSIS 3 (Unicode) program's script: its header block, LZMA-compressed
    after the first header, holds them as UTF-16."""
    start = data.find(b"\xef\xbe\xad\xdeNullsoftInst")
    if start < 4:
        return ""
    header_length = struct.unpack_from("<I", data, start + 16)[0]
    block = start - 4 + 28
    size = struct.unpack_from("<I", data, block)[0]
    if not size & 0x80000000:
        raise SystemExit("identity_leftovers.py: an NSIS header that is not compressed")
    stream = data[block + 4:block + 4 + (size & 0x7FFFFFFF)]
    properties, dictionary = stream[0], struct.unpack_from("<I", stream, 1)[0]
    decompressor = lzma.LZMADecompressor(format=lzma.FORMAT_RAW, filters=[{
        "id": lzma.FILTER_LZMA1, "dict_size": dictionary,
        "lc": properties % 9, "lp": properties // 9 % 5, "pb": properties // 45}])
    header = decompressor.decompress(stream[5:], max_length=header_length)
    # Variables and the like are codes between the words; NUL ends each string.
    return header.decode("utf-16-le", errors="replace").replace("\x00", "\n")


def binary_strings(data: bytes) -> str:
    """A program's or library's own strings, one a line: runs of at least four printable ASCII
    characters, and the same in UTF-16 (little-endian, as both systems store it)."""
    ascii = [run.decode("ascii") for run in re.findall(rb"[\x20-\x7e]{4,}", data)]
    utf16 = [run.decode("utf-16-le") for run in re.findall(rb"(?:[\x20-\x7e]\x00){4,}", data)]
    return "\n".join(ascii + utf16)


def pe_text(path: str) -> str:
    data = open(path, "rb").read()
    pe = pefile.PE(data=data)
    lines = []
    for info in getattr(pe, "FileInfo", None) or []:
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                lines += [f"{k.decode()}: {v.decode()}" for k, v in table.entries.items()]
    if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if kind.id != 24:  # RT_MANIFEST
                continue
            for name in kind.directory.entries:
                for language in name.directory.entries:
                    entry = language.data.struct
                    lines.append(pe.get_data(entry.OffsetToData, entry.Size).decode("utf-8", "replace"))
    return "\n".join(lines) + "\n" + nsis_strings(data) + "\n" + binary_strings(data)


def msi_text(path: str) -> str:
    with tempfile.TemporaryDirectory() as folder:
        # msidump writes the binary fields (the Icon table's icons) under the folder it runs in, not
        # under -d: it runs in the scratch folder too, so the checkout is left as it was.
        subprocess.run(["msidump", "-t", "-d", folder, os.path.abspath(path)], check=True, cwd=folder,
                       stdout=subprocess.DEVNULL)
        text = [subprocess.run(["msiinfo", "suminfo", path], check=True, capture_output=True, text=True).stdout]
        for name in sorted(os.listdir(folder)):
            if name.endswith(".idt"):
                text.append(open(os.path.join(folder, name), encoding="utf-8", errors="replace").read())
    return "\n".join(text)


def text_of(path: str) -> str:
    if path.endswith(".exe"):
        return pe_text(path)
    if path.endswith(".msi"):
        return msi_text(path)
    data = open(path, "rb").read()
    if path.endswith((".dll", ".so")) or data.startswith(b"\x7fELF"):
        return binary_strings(data)
    return data.decode("utf-8", errors="replace")


def main() -> None:
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    default, other = identity_env.read(sys.argv[1]), identity_env.read(sys.argv[2])
    unwanted = patterns(default)
    wanted = re.compile(re.escape(other["QUILLORA_DISPLAY_NAME"]) + "|" + re.escape(other["QUILLORA_EXECUTABLE_NAME"])
                        + "|" + re.escape(other["QUILLORA_WINGET_ID"]) + "|" + re.escape(other["QUILLORA_DESKTOP_ID"]))
    problems = []
    for path in sys.argv[3:]:
        text = text_of(path)
        name = os.path.basename(path)
        left = []
        for what, pattern in unwanted.items():
            for line in text.splitlines():
                if pattern.search(line):
                    left.append(f"{what}: {line.strip()[:160]}")
        if left:
            problems.append(f"{name}: {len(left)} line(s) with the default identity:\n    " + "\n    ".join(left[:12]))
        # A library need not name the product (the Linux audio module names nothing of it); the
        # programs, packages and documents that this guards against mixing up all do.
        if not wanted.search(text) and not name.endswith((".so", ".dll")):
            problems.append(f"{name}: none of the other identity's names (is this the other build's file?)")
        print(f"identity_leftovers: {name}: {'FAIL' if left else 'clean'}, {len(text.splitlines())} lines read")
    if problems:
        print("identity_leftovers: FAIL:\n  " + "\n  ".join(problems))
        sys.exit(1)
    print(f"identity_leftovers: PASS: {len(sys.argv) - 3} files carry \"{other['QUILLORA_DISPLAY_NAME']}\" "
          f"and nothing of \"{default['QUILLORA_DISPLAY_NAME']}\"")


if __name__ == "__main__":
    main()
