# Deployment of the mingw-w64 cross build: a cross-built Qt has no windeployqt, so the installed
# folder is filled by cmake/deploy_mingw_install.cmake instead, with what this file tells it.
# The plug-ins are the ones the launcher loads at run time: the Windows platform and the Media
# Foundation backend (the Fusion style and PNG reading are built into Qt itself). The audio module,
# installed beside the executable by its own rule, is read for the DLLs it needs (Qt Multimedia).

install(CODE "
    set(QUILLORA_DEPLOY_EXECUTABLE \"$<TARGET_FILE:quillora>\")
    set(QUILLORA_DEPLOY_MODULES \"$<TARGET_FILE:quillora_audio>\")
    set(QUILLORA_DEPLOY_PLUGINS
        \"platforms=$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>\"
        \"multimedia=$<TARGET_FILE:Qt6::QWindowsMediaPlugin>\")
    set(QUILLORA_DEPLOY_SEARCH \"${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}\" ${QUILLORA_MINGW_RUNTIME_DIRS})
    set(QUILLORA_DEPLOY_OBJDUMP \"${CMAKE_OBJDUMP}\")
    set(QUILLORA_DEPLOY_STRIP \"${CMAKE_STRIP}\")
    set(QUILLORA_DEPLOY_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/deploy_mingw_install.cmake)
