# Installs a build tree into a fresh prefix and checks that the Linux installation puts the
# launcher, its desktop entry, its icons and its AppStream metainfo where desktops and software
# centres look for them.
#
#   cmake -DQUILLORA_BUILD_DIR=<build> -DQUILLORA_PREFIX=<scratch prefix> [-DQUILLORA_CONFIG=<config>]
#         -DQUILLORA_IDENTITY=<build>/identity.env -P cmake/check_install.cmake

cmake_minimum_required(VERSION 3.25)

foreach(required IN ITEMS QUILLORA_BUILD_DIR QUILLORA_PREFIX QUILLORA_IDENTITY)
    if(NOT ${required})
        message(FATAL_ERROR "Set ${required}")
    endif()
endforeach()
# The names the installation must carry: the build's.
include(${CMAKE_CURRENT_LIST_DIR}/read_identity.cmake)
set(id ${QUILLORA_DESKTOP_ID})
set(program ${QUILLORA_EXECUTABLE_NAME})

file(REMOVE_RECURSE "${QUILLORA_PREFIX}")
set(config_option "")
if(QUILLORA_CONFIG)
    set(config_option --config "${QUILLORA_CONFIG}")
endif()
execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${QUILLORA_BUILD_DIR}" --prefix "${QUILLORA_PREFIX}" ${config_option}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

set(problems "")
set(icon_sizes 16 24 32 48 64 128 256)
set(expected_files bin/${program} share/applications/${id}.desktop share/metainfo/${id}.metainfo.xml)
foreach(size IN LISTS icon_sizes)
    list(APPEND expected_files share/icons/hicolor/${size}x${size}/apps/${program}.png)
endforeach()
# The audio module, in the launcher's own library folder (below lib/ or its multiarch folder).
file(GLOB audio_module RELATIVE "${QUILLORA_PREFIX}" "${QUILLORA_PREFIX}/lib/${program}/${program}-audio.so"
    "${QUILLORA_PREFIX}/lib/*/${program}/${program}-audio.so")
if(NOT audio_module)
    list(APPEND problems "lib/<multiarch>/${program}/${program}-audio.so is missing")
endif()
foreach(installed IN LISTS expected_files)
    if(NOT EXISTS "${QUILLORA_PREFIX}/${installed}")
        list(APPEND problems "${installed} is missing")
    endif()
endforeach()

set(desktop_file "${QUILLORA_PREFIX}/share/applications/${id}.desktop")
if(EXISTS "${desktop_file}")
    file(STRINGS "${desktop_file}" entries)
    foreach(expected IN ITEMS "Name=${QUILLORA_DISPLAY_NAME}" "Exec=${program}" "Icon=${program}" "Type=Application")
        if(NOT expected IN_LIST entries)
            list(APPEND problems "the desktop file lacks ${expected}")
        endif()
    endforeach()
    find_program(desktop_file_validate desktop-file-validate)
    if(desktop_file_validate)
        execute_process(
            COMMAND "${desktop_file_validate}" "${desktop_file}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if(NOT result EQUAL 0 OR output)
            list(APPEND problems "desktop-file-validate objects: ${output}")
        endif()
    endif()
endif()

# The hicolor theme files icons by their size: each PNG's header must say the size of its folder.
foreach(size IN LISTS icon_sizes)
    set(icon "${QUILLORA_PREFIX}/share/icons/hicolor/${size}x${size}/apps/${program}.png")
    if(EXISTS "${icon}")
        file(READ "${icon}" header OFFSET 12 LIMIT 12 HEX)
        math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
        string(REGEX REPLACE "^0x" "" side "${side}")
        string(LENGTH "${side}" digits)
        math(EXPR padding "8 - ${digits}")
        string(REPEAT "0" ${padding} zeros)
        if(NOT header STREQUAL "49484452${zeros}${side}${zeros}${side}")
            list(APPEND problems "the ${size} px icon is not a ${size}x${size} PNG (IHDR: ${header})")
        endif()
    endif()
endforeach()

# Software centres list the launcher by its metainfo, which must be valid and name the desktop
# entry installed beside it.
set(metainfo "${QUILLORA_PREFIX}/share/metainfo/${id}.metainfo.xml")
find_program(appstreamcli appstreamcli)
if(EXISTS "${metainfo}" AND appstreamcli)
    execute_process(
        COMMAND "${appstreamcli}" validate --no-net --no-color "${metainfo}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        list(APPEND problems "appstreamcli validate objects: ${output}")
    endif()
endif()
if(EXISTS "${metainfo}")
    file(READ "${metainfo}" metainfo_text)
    string(FIND "${metainfo_text}" "<launchable type=\"desktop-id\">${id}.desktop</launchable>" launchable)
    if(launchable EQUAL -1)
        list(APPEND problems "the metainfo's launchable is not the desktop entry ${id}.desktop")
    endif()
endif()

if(problems)
    list(JOIN problems "\n  " problems_text)
    message(FATAL_ERROR "The installation in ${QUILLORA_PREFIX} is wrong:\n  ${problems_text}")
endif()
message(STATUS "Installed launcher, its audio module, desktop file, icons and metainfo found in ${QUILLORA_PREFIX}")
