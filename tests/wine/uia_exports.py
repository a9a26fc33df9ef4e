#!/usr/bin/python3
"""Every function that the UI Automation client looks up in UIAutomationCore.dll at run time is in
that DLL's export table. The client resolves its functions by name (GetProcAddress), so a name
that the DLL does not export compiles and links and only leaves a null pointer behind: on Windows
the client then stops before it reads anything below the window. Wine's uiautomationcore.dll
copies Windows' export names, so checking against it here fails a misspelt name before a Windows
runner sees it.

Usage: uia_exports.py DLL SOURCE... (the names are those given to `resolve(library, "...")` in
the sources, `library` being the client's handle of UIAutomationCore.dll)."""
import re
import sys

import pefile


def exported_names(dll: str) -> set:
    pe = pefile.PE(dll, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXPORT"]])
    if not hasattr(pe, "DIRECTORY_ENTRY_EXPORT"):
        sys.exit(f"uia_exports: {dll} has no export table")
    return {symbol.name.decode() for symbol in pe.DIRECTORY_ENTRY_EXPORT.symbols if symbol.name}


def resolved_names(sources: list) -> list:
    """The literal names looked up through `library`; a lookup through it whose name is not a
    literal cannot be checked, and fails the run rather than pass unseen."""
    names = []
    for source in sources:
        with open(source, encoding="utf-8") as file:
            text = file.read()
        calls = re.findall(r"\bresolve\(\s*library\s*,\s*([^,]*),", text)
        for argument in calls:
            literal = re.fullmatch(r'"([^"]+)"', argument.strip())
            if not literal:
                sys.exit(f"uia_exports: FAIL: {source} looks up {argument.strip()}, which is not a literal name")
            names.append(literal.group(1))
    return names


def main() -> int:
    if len(sys.argv) < 3:
        sys.exit("usage: uia_exports.py DLL SOURCE...")
    exported = exported_names(sys.argv[1])
    names = resolved_names(sys.argv[2:])
    if not names:
        print("uia_exports: FAIL: the sources look up no function in UIAutomationCore.dll: nothing was checked")
        return 1
    missing = [name for name in names if name not in exported]
    for name in names:
        print(f"uia_exports: {'FAIL: not exported' if name in missing else 'PASS: exported'}: {name}")
    print(f"uia_exports: {len(names) - len(missing)} of {len(names)} names exported by {sys.argv[1]}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
