"""The product's identity for a run, as tests/support/identity.sh reads it for the shell's runs:
the build folder's identity.env, named by QUILLORA_IDENTITY."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging"))
import identity_env  # noqa: E402  (packaging/identity_env.py)


def identity() -> dict:
    """NAME -> value of every line of identity.env (QUILLORA_DISPLAY_NAME and the rest)."""
    path = os.environ.get("QUILLORA_IDENTITY", "")
    if not path or not os.path.isfile(path):
        sys.exit(f"{os.path.basename(sys.argv[0])}: QUILLORA_IDENTITY names no file ('{path}'): "
                 "the build folder's identity.env")
    return identity_env.read(path)
