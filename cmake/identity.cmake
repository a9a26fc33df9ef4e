# The product's identity: the names, ids, addresses and codes that users, the desktop, the setup
# programs and the stores know the launcher by. They are set here and nowhere else. A branded build
# of the same sources sets its own on the command line (cmake -DQUILLORA_DISPLAY_NAME=... and so
# on; scripts/check-identity builds one). From here they flow into:
#   identity.h    the sources' constants (generated into the build folder)
#   identity.env  the same values for the scripts that package the launcher and the runs that test
#                 it (shell- and Python-readable; tests/support/identity.sh and identity.py)
# and, through CMake variables, into the resource script, the manifest, the desktop entry, the
# AppStream file, the manual page, the setup program and the MSI.
set(QUILLORA_DISPLAY_NAME "My Website" CACHE STRING
    "The application's title: the window, the Start menu, the desktop entry, Apps & features")
set(QUILLORA_PRODUCT_NAME Quillora CACHE STRING
    "The product: its install folder and registry key on Windows, the version resource's ProductName")
set(QUILLORA_PUBLISHER Quillora CACHE STRING
    "The publisher, as the executable, the setup programs and the packages name it")
set(QUILLORA_EXECUTABLE_NAME quillora CACHE STRING
    "The program's file name (without .exe), the Debian package's, the icon's and the manual page's")
set(QUILLORA_DESKTOP_ID com.quillora.Launcher CACHE STRING
    "The desktop entry's and the AppStream file's id, and the window's application id on Wayland")
set(QUILLORA_WEBSITE_URL https://www.quillora.com CACHE STRING
    "The one address the launcher opens: scheme and host")
set(QUILLORA_MAINTAINER "Quillora launcher team <launcher@quillora.com>" CACHE STRING
    "Who answers for the packages: Debian's Maintainer field, the setup program's contact")
set(QUILLORA_WINGET_ID Quillora.MyWebsite CACHE STRING "The package's id in winget's repository")
set(QUILLORA_MSI_UPGRADE_CODE C7FA1CC8-0FAD-4D50-9EF8-67809FB77880 CACHE STRING
    "The MSI's UpgradeCode: fixed for the product, so every version finds the one before it")
set(QUILLORA_MSI_CODE_NAMESPACE 888C2902-7080-4D35-8179-5D4500FEC509 CACHE STRING
    "The namespace of the MSI's ProductCodes, name-based UUIDs of the version: never change it for a product")

# Derived from the above.
set(QUILLORA_COPYRIGHT "Copyright (C) 2026 ${QUILLORA_PUBLISHER}")
set(QUILLORA_SUMMARY "Launcher for the ${QUILLORA_PRODUCT_NAME} web service")
# Where the website publishes docs/screenshots/, for the software centres' pages.
set(QUILLORA_SCREENSHOT_URL "${QUILLORA_WEBSITE_URL}/launcher/screenshots")

# The values go into C++ strings, XML, desktop entries and shell-quoted lines as they are: a quote,
# backslash or angle bracket (a maintainer's address aside) would change what those files say.
foreach(name DISPLAY_NAME PRODUCT_NAME PUBLISHER EXECUTABLE_NAME DESKTOP_ID WEBSITE_URL WINGET_ID
        MSI_UPGRADE_CODE MSI_CODE_NAMESPACE)
    if("${QUILLORA_${name}}" STREQUAL "" OR "${QUILLORA_${name}}" MATCHES "[\"'\\\\<>&$`]")
        message(FATAL_ERROR "QUILLORA_${name} is empty or holds one of \" ' \\ < > & $ `: '${QUILLORA_${name}}'")
    endif()
endforeach()
if(NOT QUILLORA_EXECUTABLE_NAME MATCHES "^[a-z0-9][a-z0-9.+-]+$")
    message(FATAL_ERROR "QUILLORA_EXECUTABLE_NAME names a Debian package too: lower-case letters, digits, . + -")
endif()
if(NOT QUILLORA_DESKTOP_ID MATCHES "^[A-Za-z_][A-Za-z0-9_-]*(\\.[A-Za-z_][A-Za-z0-9_-]*)+$")
    message(FATAL_ERROR "QUILLORA_DESKTOP_ID is a reverse-DNS name such as com.example.App")
endif()
if(NOT QUILLORA_WEBSITE_URL MATCHES "^https://[A-Za-z0-9.-]+$")
    message(FATAL_ERROR "QUILLORA_WEBSITE_URL is https:// and a host, nothing after it")
endif()
set(uuid_pattern "^[0-9A-F]+-[0-9A-F]+-[0-9A-F]+-[0-9A-F]+-[0-9A-F]+$")
if(NOT QUILLORA_MSI_UPGRADE_CODE MATCHES "${uuid_pattern}" OR NOT QUILLORA_MSI_CODE_NAMESPACE MATCHES "${uuid_pattern}")
    message(FATAL_ERROR "The MSI's codes are UUIDs in upper case, without braces")
endif()
if(QUILLORA_MAINTAINER MATCHES "[\"'\\\\&$`]")
    message(FATAL_ERROR "QUILLORA_MAINTAINER holds one of \" ' \\ & $ `")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/identity.h.in ${CMAKE_BINARY_DIR}/identity/identity.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/identity.env.in ${CMAKE_BINARY_DIR}/identity.env @ONLY)
add_library(quillora_identity INTERFACE)
target_include_directories(quillora_identity INTERFACE ${CMAKE_BINARY_DIR}/identity)
