# Packages made by CPack from the install rules: a Debian package on Linux, an NSIS setup program
# for the Windows (cross) build. `scripts/package` runs cpack in the build folders and copies the
# results to dist/. The version is the project's, set once in project().

set(CPACK_PACKAGE_NAME ${QUILLORA_EXECUTABLE_NAME})
set(CPACK_PACKAGE_VENDOR "${QUILLORA_PUBLISHER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${QUILLORA_SUMMARY}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${QUILLORA_WEBSITE_URL}")
set(CPACK_PACKAGE_CONTACT "${QUILLORA_MAINTAINER}")
# Values reach the generators exactly as written here, backslashes of Windows paths included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
# Whatever the umask of the machine that builds the package, directories in it are 0755.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
    set(CPACK_GENERATOR NSIS)
    # Only the application's own install rules; a dependency's rules (headers, static libraries)
    # never reach the setup program.
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};quillora;Unspecified;/")
    if(MINGW AND CMAKE_STRIP)
        # CPack strips the executable; the deployed DLLs come with their symbols (libstdc++ alone
        # is over 20 MB with them), which no user's machine needs.
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/*.dll\")
                foreach(dll IN LISTS dlls)
                    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\" COMMAND_ERROR_IS_FATAL ANY)
                endforeach()
            endif()
        ")
    endif()

    # A 64-bit installer: it sees the 64-bit Program Files and the 64-bit registry, where a 64-bit
    # program belongs, and needs no 32-bit subsystem to run.
    set(CPACK_NSIS_DEFINES "  Target amd64-unicode")
    # The setup program's script is our own (packaging/windows/nsis/NSIS.template.in): it installs
    # for the current user by default, for all users with /AllUsers. It includes the launcher's
    # steps from packaging/windows/: waiting for a running launcher, the install scope, replacing
    # the installed version, and not going over the launcher's MSI package.
    list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/nsis)
    set(CPACK_QUILLORA_NSIS_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows)
    # What cpack itself reads when it runs: the setup program's version information and name, and
    # signing when a certificate is named then (packaging/windows/cpack_project.cmake).
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/cpack_project.cmake)
    set(CPACK_QUILLORA_PUBLISHER "${QUILLORA_PUBLISHER}")
    set(CPACK_QUILLORA_PRODUCT_NAME "${QUILLORA_PRODUCT_NAME}")
    set(CPACK_QUILLORA_EXECUTABLE_NAME "${QUILLORA_EXECUTABLE_NAME}")
    # The identity again for sign.sh, which names the product in each signature.
    set(CPACK_QUILLORA_IDENTITY "${CMAKE_BINARY_DIR}/identity.env")
    set(CPACK_QUILLORA_COPYRIGHT "${QUILLORA_COPYRIGHT}")
    set(CPACK_QUILLORA_SIGN_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/sign.sh)
    set(CPACK_QUILLORA_SIGN_STAGED ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/sign_staged.cmake)

    # Installed for all users: C:\Program Files\<product>, writable by administrators only, so no
    # user can replace the executable or a DLL that every user of the machine starts. For the
    # current user: %LOCALAPPDATA%\Programs\<product> (packaging/windows/install_scope.nsh).
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "${QUILLORA_PRODUCT_NAME}")
    # One fixed key, without the version, so an upgrade finds and replaces the installed version.
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${QUILLORA_PRODUCT_NAME}")
    # Before anything is copied, once a running launcher is closed: the checks that refuse, then
    # the removal of the installed version (replace_installed.nsh).
    set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS [[
  SetOutPath "$TEMP"
  Call QuilloraRefuseOverMsi
  Call QuilloraRefuseUnderAllUsers
  Call QuilloraRemoveInstalled
  Push "$INSTDIR\${QUILLORA_PROGRAM}"
  Call QuilloraWaitForLauncher
  SetOutPath "$INSTDIR"]])
    set(CPACK_NSIS_PACKAGE_NAME "${QUILLORA_PRODUCT_NAME}")

    # "Apps & features": the application's title, the publisher, the version and the logo.
    set(CPACK_NSIS_DISPLAY_NAME "${QUILLORA_DISPLAY_NAME}")
    set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\${QUILLORA_EXECUTABLE_NAME}.exe")
    set(CPACK_NSIS_URL_INFO_ABOUT "${CPACK_PACKAGE_HOMEPAGE_URL}")
    set(CPACK_NSIS_HELP_LINK "${CPACK_PACKAGE_HOMEPAGE_URL}")
    set(CPACK_NSIS_CONTACT "${QUILLORA_MAINTAINER}")

    # The Start-menu entry, the display name; its icon is the executable's own, the logo.
    set(CPACK_PACKAGE_EXECUTABLES ${QUILLORA_EXECUTABLE_NAME} "${QUILLORA_DISPLAY_NAME}")
    set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_SOURCE_DIR}/assets/quillora.ico)
    set(CPACK_NSIS_MUI_UNIICON ${CMAKE_CURRENT_SOURCE_DIR}/assets/quillora.ico)
    set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)

    # The installer also records its folder under Software\<publisher>\<product> in its scope's hive
    # (HKCU or HKLM); the uninstaller removes that key and the vendor key above it, the vendor key
    # only when nothing else of the vendor's is in it.
    # The uninstaller, too, first waits for the launcher to be closed.
    #
    # Deployment tools remove the launcher with QuietUninstallString and wait for that process's
    # exit code. Started plainly, an NSIS uninstaller copies itself to the temporary folder, starts
    # the copy and returns 0 at once; so that string runs it in place (_?=, unquoted and last, as
    # NSIS reads it), where its exit code is its own: 0, or 32 when the launcher was not closed.
    # Run in place, it is $INSTDIR\Uninstall.exe itself, which Windows lets no running program
    # delete but lets it rename: with /REMOVEUNINSTALLER (QuietUninstallString gives it) it moves
    # out into its plug-ins folder in the temporary folder, so that the installation folder goes
    # with the rest; NSIS deletes that folder when the uninstaller ends, or at the next restart if
    # it cannot. When the move fails (a temporary folder on another drive; always under Wine, which
    # refuses to rename a running program), it and the installation folder are deleted at the next
    # restart (/REBOOTOK). Without the option (a newer setup program runs it in place to upgrade,
    # and deletes it itself), it stays: a deletion at the next restart would take the new version's
    # uninstaller.
    set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [[
  WriteRegStr SHCTX "${QUILLORA_UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode /S /REMOVEUNINSTALLER _?=$INSTDIR']])
    set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [[
  Push "$INSTDIR\${QUILLORA_PROGRAM}"
  Call un.QuilloraWaitForLauncher
  ${GetParameters} $R8
  ClearErrors
  ${GetOptions} $R8 "/REMOVEUNINSTALLER" $R9
  ${IfNot} ${Errors}
  ${AndIf} $EXEPATH == "$INSTDIR\Uninstall.exe"
    InitPluginsDir
    ClearErrors
    Rename "$EXEPATH" "$PLUGINSDIR\Uninstall.exe"
    ${If} ${Errors}
      Delete /REBOOTOK "$EXEPATH"
      RMDir /REBOOTOK "$INSTDIR"
    ${EndIf}
  ${EndIf}
  DeleteRegKey SHCTX "${QUILLORA_FOLDER_KEY}"
  DeleteRegKey /ifempty SHCTX "Software\${QUILLORA_PUBLISHER}"]])
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION web)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLORA_MAINTAINER}")
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "${QUILLORA_PRODUCT_NAME}'s launcher opens one window, \"${QUILLORA_DISPLAY_NAME}\", shows a short branded
splash (the ${QUILLORA_PRODUCT_NAME} logo turns while a chime plays) and then offers one
button that opens the ${QUILLORA_PRODUCT_NAME} website in the system's web browser.")
    # The libraries come from the binary itself; the plugins it loads at run time do not show in
    # it: Qt's X11 platform plugin (qt6-qpa-plugins; without one no window opens, and libqt6gui6
    # only recommends it), its Wayland plugin (qt6-wayland; without it a Wayland session runs the
    # launcher through Xwayland, enlarged and blurred on a scaled screen) and GStreamer's MP3
    # decoder for the chime.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland, gstreamer1.0-plugins-good")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
    set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

    # What Debian requires of every package beyond the program: the copyright file, the changelog
    # and a manual page. A component of its own, left out of a plain `cmake --install`.
    # Each names the product (cmake/identity.cmake).
    configure_file(packaging/linux/changelog.in debian-doc/changelog @ONLY)
    configure_file(packaging/linux/copyright.in debian-doc/copyright @ONLY)
    string(TOUPPER "${QUILLORA_EXECUTABLE_NAME}" QUILLORA_MAN_TITLE)
    configure_file(packaging/linux/launcher.1.in debian-doc/${QUILLORA_EXECUTABLE_NAME}.1 @ONLY)
    set(quillora_debian_files
        ${CMAKE_CURRENT_BINARY_DIR}/debian-doc/changelog
        ${CMAKE_CURRENT_BINARY_DIR}/debian-doc/${QUILLORA_EXECUTABLE_NAME}.1)
    foreach(input IN LISTS quillora_debian_files)
        get_filename_component(name ${input} NAME)
        # -n: no name or time stamp in the header, so the package's bytes do not depend on when
        # it was built.
        add_custom_command(OUTPUT debian-doc/${name}.gz
            COMMAND gzip -9nc ${input} > debian-doc/${name}.gz
            DEPENDS ${input} VERBATIM)
    endforeach()
    add_custom_target(quillora_debian_doc ALL
        DEPENDS debian-doc/changelog.gz debian-doc/${QUILLORA_EXECUTABLE_NAME}.1.gz)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian-doc/copyright ${CMAKE_CURRENT_BINARY_DIR}/debian-doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian-doc/${QUILLORA_EXECUTABLE_NAME}.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT debian EXCLUDE_FROM_ALL)
    set(CPACK_INSTALL_CMAKE_PROJECTS
        "${CMAKE_BINARY_DIR};quillora;Unspecified;/"
        "${CMAKE_BINARY_DIR};quillora;debian;/")
endif()

include(CPack)
