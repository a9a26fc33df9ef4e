# Deployment of the mingw-w64 cross build: a cross-built Qt has no windeployqt, so the installed
# folder is filled by this rule instead. Beside bin/quillora.exe go the Qt plug-ins that the
# launcher loads at run time (the Windows platform and the Media Foundation backend; the Fusion
# style and PNG reading are built into Qt itself) and every DLL that the executable and those
# plug-ins need, found by reading their import tables: Qt's and the compiler's runtime. Windows'
# own DLLs are left out. Nothing else is copied.

set(quillora_qt_plugins
    "platforms=$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>"
    "multimedia=$<TARGET_FILE:Qt6::QWindowsMediaPlugin>")

install(CODE "
    set(plugins \"${quillora_qt_plugins}\")
    set(bin \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    if(DEFINED ENV{DESTDIR})
        set(bin \"\$ENV{DESTDIR}\${bin}\")
    endif()
    set(modules)
    foreach(entry IN LISTS plugins)
        string(REPLACE \"=\" \";\" entry \"\${entry}\")
        list(GET entry 0 folder)
        list(GET entry 1 plugin)
        file(INSTALL \"\${plugin}\" DESTINATION \"\${bin}/\${folder}\")
        list(APPEND modules \"\${plugin}\")
    endforeach()
    # The resolver looks for each DLL by its lower-cased name, which on Linux's case-sensitive
    # file systems misses Qt6Core.dll and the like: it searches lower-case links to Qt's DLLs,
    # and what it finds is installed under the real names.
    set(aliases \"${CMAKE_CURRENT_BINARY_DIR}/dll-aliases\")
    file(REMOVE_RECURSE \"\${aliases}\")
    file(MAKE_DIRECTORY \"\${aliases}\")
    file(GLOB qt_dlls \"${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}/*.dll\")
    foreach(dll IN LISTS qt_dlls)
        get_filename_component(name \"\${dll}\" NAME)
        string(TOLOWER \"\${name}\" name)
        file(CREATE_LINK \"\${dll}\" \"\${aliases}/\${name}\" SYMBOLIC)
    endforeach()
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${CMAKE_OBJDUMP}\")
    file(GET_RUNTIME_DEPENDENCIES
        EXECUTABLES \"$<TARGET_FILE:quillora>\"
        MODULES \${modules}
        DIRECTORIES \"\${aliases}\" ${QUILLORA_MINGW_RUNTIME_DIRS}
        RESOLVED_DEPENDENCIES_VAR resolved
        UNRESOLVED_DEPENDENCIES_VAR unresolved
        # Windows' own DLLs are on every Windows machine and are never shipped.
        PRE_INCLUDE_REGEXES \"^(qt6|lib).*\\\\.dll$\"
        PRE_EXCLUDE_REGEXES \".*\")
    if(unresolved)
        message(FATAL_ERROR \"The launcher needs DLLs that were not found: \${unresolved}\")
    endif()
    set(dlls)
    foreach(dll IN LISTS resolved)
        file(REAL_PATH \"\${dll}\" dll)
        list(APPEND dlls \"\${dll}\")
    endforeach()
    file(INSTALL \${dlls} DESTINATION \"\${bin}\")
")
