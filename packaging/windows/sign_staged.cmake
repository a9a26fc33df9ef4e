# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the files are staged and before makensis packs
# them: signs every program and DLL that the setup program will install.
file(GLOB_RECURSE binaries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.dll")
if(NOT binaries)
    message(FATAL_ERROR "No program or DLL to sign in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
execute_process(COMMAND "${CPACK_QUILLORA_SIGN_SCRIPT}" ${binaries} COMMAND_ERROR_IS_FATAL ANY)
list(LENGTH binaries count)
message(STATUS "Signed ${count} programs and DLLs")
