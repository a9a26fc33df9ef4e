# Runs inside `cmake --install` of the mingw-w64 cross build (see deploy_mingw.cmake): puts the
# plug-ins beside bin/quillora.exe and every DLL that the executable and those plug-ins need,
# found by reading their import tables: Qt's and the compiler's runtime. Windows' own DLLs are on
# every Windows machine and are not shipped. Nothing else is copied.

set(bin "${CMAKE_INSTALL_PREFIX}/${QUILLORA_DEPLOY_BINDIR}")
if(DEFINED ENV{DESTDIR})
    set(bin "$ENV{DESTDIR}${bin}")
endif()

set(modules ${QUILLORA_DEPLOY_MODULES})
set(plugins)
set(installed)
foreach(entry IN LISTS QUILLORA_DEPLOY_PLUGINS)
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 folder)
    list(GET entry 1 plugin)
    file(INSTALL "${plugin}" DESTINATION "${bin}/${folder}")
    list(APPEND modules "${plugin}")
    list(APPEND plugins "${plugin}")
endforeach()

# Import tables name DLLs in any case, and CMake looks them up in lower case; the folders here are
# on a case-sensitive file system. So the search goes through a folder of lower-case links.
set(lower "${CMAKE_CURRENT_BINARY_DIR}/deploy-lower-case")
file(REMOVE_RECURSE "${lower}")
file(MAKE_DIRECTORY "${lower}")
foreach(folder IN LISTS QUILLORA_DEPLOY_SEARCH)
    file(GLOB dlls "${folder}/*.dll")
    foreach(dll IN LISTS dlls)
        get_filename_component(name "${dll}" NAME)
        string(TOLOWER "${name}" name)
        if(NOT EXISTS "${lower}/${name}")
            file(CREATE_LINK "${dll}" "${lower}/${name}" SYMBOLIC)
        endif()
    endforeach()
endforeach()

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${QUILLORA_DEPLOY_OBJDUMP}")
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES "${QUILLORA_DEPLOY_EXECUTABLE}"
    MODULES ${modules}
    DIRECTORIES "${lower}"
    RESOLVED_DEPENDENCIES_VAR resolved
    UNRESOLVED_DEPENDENCIES_VAR unresolved
    PRE_INCLUDE_REGEXES "^(qt6|lib)[^/]*[.]dll$"
    PRE_EXCLUDE_REGEXES ".*")
if(unresolved)
    message(FATAL_ERROR "quillora.exe and its audio module need DLLs that were not found: ${unresolved}")
endif()
# Installed under their own names, not the links'.
foreach(dll IN LISTS resolved)
    file(REAL_PATH "${dll}" real)
    get_filename_component(real_name "${real}" NAME)
    file(INSTALL "${real}" DESTINATION "${bin}")
    list(APPEND installed "${bin}/${real_name}")
endforeach()
file(REMOVE_RECURSE "${lower}")

# `cmake --install --strip`: the SDK's Qt carries its symbols, which a user's machine needs not.
if(CMAKE_INSTALL_DO_STRIP)
    foreach(plugin IN LISTS plugins)
        get_filename_component(folder "${plugin}" DIRECTORY)
        get_filename_component(folder "${folder}" NAME)
        get_filename_component(name "${plugin}" NAME)
        list(APPEND installed "${bin}/${folder}/${name}")
    endforeach()
    execute_process(COMMAND "${QUILLORA_DEPLOY_STRIP}" --strip-unneeded ${installed} COMMAND_ERROR_IS_FATAL ANY)
endif()
