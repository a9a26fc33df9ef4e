#!/usr/bin/env python3
"""The MSI's two codes, printed as Windows Installer writes them (braces, upper case).

  codes.py IDENTITY upgrade           the UpgradeCode: fixed for the product, so that every version
                                      finds and replaces the one installed before it
  codes.py IDENTITY product VERSION   the ProductCode of that version: a name-based (version 5) UUID
                                      of the version string in the product's fixed namespace, so a
                                      version's package always has the same one and every new
                                      version a new one
  codes.py IDENTITY component PATH    the GUID of the MSI's component for the installed file PATH
                                      (bin/Qt6Core.dll): the same in every version, as Windows
                                      Installer's component rules ask

IDENTITY is the build's identity.env, which holds both (QUILLORA_MSI_UPGRADE_CODE and
QUILLORA_MSI_CODE_NAMESPACE, set in cmake/identity.cmake).
"""
import os
import sys
import uuid

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import identity_env  # noqa: E402


def braced(code: uuid.UUID) -> str:
    return "{" + str(code).upper() + "}"


def product_code(identity: dict, version: str) -> str:
    return braced(uuid.uuid5(uuid.UUID(identity["QUILLORA_MSI_CODE_NAMESPACE"]), version))


def component_code(identity: dict, path: str) -> str:
    return braced(uuid.uuid5(uuid.UUID(identity["QUILLORA_MSI_CODE_NAMESPACE"]), "component:" + path))


def upgrade_code(identity: dict) -> str:
    return braced(uuid.UUID(identity["QUILLORA_MSI_UPGRADE_CODE"]))


if __name__ == "__main__":
    arguments = sys.argv[2:]
    if len(sys.argv) >= 2 and arguments == ["upgrade"]:
        print(upgrade_code(identity_env.read(sys.argv[1])))
    elif len(sys.argv) >= 2 and arguments[:1] == ["product"] and len(arguments) == 2 and arguments[1]:
        print(product_code(identity_env.read(sys.argv[1]), arguments[1]))
    elif len(sys.argv) >= 2 and arguments[:1] == ["component"] and len(arguments) == 2 and arguments[1]:
        print(component_code(identity_env.read(sys.argv[1]), arguments[1]))
    else:
        sys.exit("usage: codes.py IDENTITY upgrade | codes.py IDENTITY product VERSION | codes.py IDENTITY component PATH")
