#!/usr/bin/env python3
"""Prints what a Windows shortcut (.lnk, [MS-SHLLINK]) starts, one "name=value" line each:
target (LinkInfo's local base path and suffix), working_dir, arguments, icon (when set).
Usage: lnk.py FILE.lnk"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80

data = open(sys.argv[1], "rb").read()
if struct.unpack_from("<I", data, 0)[0] != 0x4C:
    sys.exit(f"lnk.py: {sys.argv[1]} is not a shortcut")
flags = struct.unpack_from("<I", data, 0x14)[0]
pos = 0x4C
if flags & HAS_ID_LIST:
    pos += 2 + struct.unpack_from("<H", data, pos)[0]


def c_string(offset: int) -> str:
    return data[offset:data.index(b"\0", offset)].decode("mbcs" if sys.platform == "win32" else "latin-1")


def c_wstring(offset: int) -> str:
    end = offset
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[offset:end].decode("utf-16-le")


fields = {}
if flags & HAS_LINK_INFO:
    size, header, info_flags, _, base, _, suffix = struct.unpack_from("<7I", data, pos)
    if info_flags & 1:  # VolumeIDAndLocalBasePath
        if header >= 0x24:
            base_unicode, suffix_unicode = struct.unpack_from("<2I", data, pos + 28)
            fields["target"] = c_wstring(pos + base_unicode) + c_wstring(pos + suffix_unicode)
        else:
            fields["target"] = c_string(pos + base) + c_string(pos + suffix)
    pos += size
for flag, name in ((HAS_NAME, "description"), (HAS_RELATIVE_PATH, "relative_path"),
                   (HAS_WORKING_DIR, "working_dir"), (HAS_ARGUMENTS, "arguments"),
                   (HAS_ICON_LOCATION, "icon")):
    if flags & flag:
        count = struct.unpack_from("<H", data, pos)[0]
        pos += 2
        width = 2 if flags & IS_UNICODE else 1
        raw = data[pos:pos + count * width]
        # Some writers (Wine) count the terminating NUL.
        fields[name] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
        pos += count * width
for name, value in fields.items():
    print(f"{name}={value}")
