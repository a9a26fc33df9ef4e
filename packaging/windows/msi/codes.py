#!/usr/bin/env python3
"""The MSI's two codes, printed as Windows Installer writes them (braces, upper case).

  codes.py upgrade            the UpgradeCode: fixed for the product, so that every version finds
                              and replaces the one installed before it
  codes.py product VERSION    the ProductCode of that version: a name-based (version 5) UUID of the
                              version string in a fixed namespace, so a version's package always
                              has the same one and every new version a new one
"""
import sys
import uuid

UPGRADE_CODE = uuid.UUID("C7FA1CC8-0FAD-4D50-9EF8-67809FB77880")
# The namespace of the ProductCodes. Never change it: a version's ProductCode would change with it.
PRODUCT_CODE_NAMESPACE = uuid.UUID("888C2902-7080-4D35-8179-5D4500FEC509")


def braced(code: uuid.UUID) -> str:
    return "{" + str(code).upper() + "}"


def product_code(version: str) -> str:
    return braced(uuid.uuid5(PRODUCT_CODE_NAMESPACE, version))


def upgrade_code() -> str:
    return braced(UPGRADE_CODE)


if __name__ == "__main__":
    if sys.argv[1:2] == ["upgrade"] and len(sys.argv) == 2:
        print(upgrade_code())
    elif sys.argv[1:2] == ["product"] and len(sys.argv) == 3 and sys.argv[2]:
        print(product_code(sys.argv[2]))
    else:
        sys.exit("usage: codes.py upgrade | codes.py product VERSION")
