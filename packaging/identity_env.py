"""The product's identity as the build wrote it: identity.env, one NAME='value' a line
(cmake/identity.cmake). Read by the packaging scripts, and by the test runs through
tests/support/identity.py."""
import shlex
import sys


def read(path: str) -> dict:
    """NAME -> value of every line of the file (QUILLORA_DISPLAY_NAME and the rest)."""
    values = {}
    try:
        with open(path, encoding="utf-8") as lines:
            for line in lines:
                line = line.strip()
                if line and not line.startswith("#"):
                    name, _, value = line.partition("=")
                    values[name] = shlex.split(value)[0] if value else ""
    except OSError as error:
        sys.exit(f"cannot read the build's identity.env: {error}")
    return values
