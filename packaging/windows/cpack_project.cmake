# Read by cpack when it runs (CPACK_PROJECT_CONFIG_FILE), after CPackConfig.cmake and any
# `cpack -D`: what follows the version being packed, so that a rerun with another version makes a
# setup program that says that version throughout, and signing, which is asked for at that time
# through the environment (packaging/windows/sign.sh).
if(NOT CPACK_GENERATOR STREQUAL "NSIS")
    return()
endif()

set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-win64-setup")

# The setup program's own version information, as Explorer's Properties and SmartScreen show it.
string(REGEX MATCH "^[0-9]+\\.[0-9]+\\.[0-9]+" numeric "${CPACK_PACKAGE_VERSION}")
string(APPEND CPACK_NSIS_DEFINES "
  VIProductVersion ${numeric}.0
  VIFileVersion ${numeric}.0
  VIAddVersionKey /LANG=1033 CompanyName \"${CPACK_QUILLORA_PUBLISHER}\"
  VIAddVersionKey /LANG=1033 LegalCopyright \"${CPACK_QUILLORA_COPYRIGHT}\"
  VIAddVersionKey /LANG=1033 ProductName \"${CPACK_QUILLORA_PRODUCT_NAME}\"
  VIAddVersionKey /LANG=1033 FileDescription \"${CPACK_NSIS_DISPLAY_NAME} setup\"
  VIAddVersionKey /LANG=1033 FileVersion \"${CPACK_PACKAGE_VERSION}\"
  VIAddVersionKey /LANG=1033 ProductVersion \"${CPACK_PACKAGE_VERSION}\"")

# Signing: the staged programs and DLLs before they are packed, then the uninstaller before it is
# packed and the setup program once it is written (makensis runs the command on each).
if(NOT "$ENV{QUILLORA_SIGN_PKCS12}" STREQUAL "" OR NOT "$ENV{QUILLORA_SIGN_CERT}" STREQUAL "")
    list(APPEND CPACK_PRE_BUILD_SCRIPTS "${CPACK_QUILLORA_SIGN_STAGED}")
    # sign.sh names the product in each signature; makensis passes the environment on to it.
    set(ENV{QUILLORA_IDENTITY} "${CPACK_QUILLORA_IDENTITY}")
    string(APPEND CPACK_NSIS_DEFINES "
  !uninstfinalize '\"${CPACK_QUILLORA_SIGN_SCRIPT}\" \"%1\"' = 0
  !finalize '\"${CPACK_QUILLORA_SIGN_SCRIPT}\" \"%1\"' = 0")
endif()
