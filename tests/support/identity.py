"""The product's identity for a run, as tests/support/identity.sh reads it for the shell's runs:
the build folder's identity.env, named by QUILLORA_IDENTITY."""
import os
import shlex
import sys


def identity(path: str = "") -> dict:
    """NAME -> value of every line of identity.env (QUILLORA_DISPLAY_NAME and the rest)."""
    path = path or os.environ.get("QUILLORA_IDENTITY", "")
    if not path or not os.path.isfile(path):
        sys.exit(f"{os.path.basename(sys.argv[0])}: QUILLORA_IDENTITY names no file ('{path}'): "
                 "the build folder's identity.env")
    values = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.strip()
            if line and not line.startswith("#"):
                name, _, value = line.partition("=")
                values[name] = shlex.split(value)[0] if value else ""
    return values
