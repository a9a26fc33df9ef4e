#!/usr/bin/env python3
"""Writes the WiX fragment that lists every file of the installed tree for wixl.

  files.py IDENTITY TREE [--exclude RELATIVE_PATH]... > files.wxs

IDENTITY is the build's identity.env, whose ProductCode namespace the components' GUIDs come from.

Each file's Source is --source-prefix (default "tree/") and its path in TREE: wixl reads only
relative sources, from the folder of its input. TREE is the staged, stripped (and signed) installation the setup program is packed from; its
folders become Directory elements under INSTALLDIR (the install folder in Program Files; "bin" is BINDIR),
each file a Component of its own in the ComponentGroup "QuilloraFiles". quillora.wxs declares
the files it needs to name itself (the launcher, for its shortcut), and they are excluded here.

Unlike wixl-heat, every id is made from the file's path: the same tree always gives the same
fragment, and a file keeps its component's GUID from one version to the next, as Windows
Installer's component rules ask.
"""
import argparse
import hashlib
import os
import sys
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from codes import component_code  # noqa: E402
import identity_env  # noqa: E402

KNOWN_DIRECTORIES = {"": "INSTALLDIR", "bin": "BINDIR"}


def ident(prefix: str, path: str) -> str:
    return prefix + hashlib.sha1(path.encode()).hexdigest()[:20]


def directory_id(path: str) -> str:
    return KNOWN_DIRECTORIES.get(path) or ident("d", path)


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("identity")
    parser.add_argument("tree")
    parser.add_argument("--exclude", action="append", default=[])
    # wixl takes no absolute Source: it reads each file from this path, relative to its input.
    parser.add_argument("--source-prefix", default="tree/")
    args = parser.parse_args()
    identity = identity_env.read(args.identity)
    tree = os.path.abspath(args.tree)

    files = []
    for root, dirs, names in os.walk(tree):
        dirs.sort()
        for name in sorted(names):
            relative = os.path.relpath(os.path.join(root, name), tree).replace(os.sep, "/")
            if relative not in args.exclude:
                files.append(relative)
    if not files:
        sys.exit(f"files.py: no files in {tree}")
    missing = set(args.exclude) - {os.path.relpath(os.path.join(r, n), tree).replace(os.sep, "/")
                                   for r, _, ns in os.walk(tree) for n in ns}
    if missing:
        sys.exit(f"files.py: excluded files not in {tree}: {' '.join(sorted(missing))}")

    # Every folder that holds a file, with the folders above it.
    folders = set()
    for relative in files:
        parent = os.path.dirname(relative)
        while parent:
            folders.add(parent)
            parent = os.path.dirname(parent)

    out = ['<?xml version="1.0" encoding="utf-8"?>',
           "<!-- Made by packaging/windows/msi/files.py from the staged tree: do not edit. -->",
           '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">',
           "  <Fragment>"]

    def emit_folder(path: str, depth: int) -> None:
        pad = "  " * depth
        for relative in files:
            if os.path.dirname(relative) != path:
                continue
            guid = component_code(identity, relative)
            out.append(f"{pad}<Component Id={quoteattr(ident('c', relative))} Guid={quoteattr(guid)} Win64=\"yes\">")
            out.append(f"{pad}  <File Id={quoteattr(ident('f', relative))} Name={quoteattr(os.path.basename(relative))}"
                       f" Source={quoteattr(args.source_prefix + relative)} KeyPath=\"yes\"/>")
            out.append(f"{pad}</Component>")
        children = sorted(f for f in folders if os.path.dirname(f) == path and f not in KNOWN_DIRECTORIES)
        for child in children:
            out.append(f"{pad}<Directory Id={quoteattr(directory_id(child))} Name={quoteattr(os.path.basename(child))}>")
            emit_folder(child, depth + 1)
            out.append(f"{pad}</Directory>")

    # The known folders are declared in quillora.wxs; what is in them is declared here.
    for known in sorted(KNOWN_DIRECTORIES):
        out.append(f"    <DirectoryRef Id={quoteattr(KNOWN_DIRECTORIES[known])}>")
        emit_folder(known, 3)
        out.append("    </DirectoryRef>")

    out.append('    <ComponentGroup Id="QuilloraFiles">')
    for relative in files:
        out.append(f"      <ComponentRef Id={quoteattr(ident('c', relative))}/>")
    out.append("    </ComponentGroup>")
    out.append("  </Fragment>")
    out.append("</Wix>")
    print("\n".join(out))


if __name__ == "__main__":
    main()
