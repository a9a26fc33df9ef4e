# Installs a build tree into a fresh prefix and checks that the Linux installation puts the
# launcher, its desktop entry and its icon where desktops look for them.
#
#   cmake -DQUILLORA_BUILD_DIR=<build> -DQUILLORA_PREFIX=<scratch prefix> [-DQUILLORA_CONFIG=<config>]
#         -P cmake/check_install.cmake

cmake_minimum_required(VERSION 3.25)

foreach(required IN ITEMS QUILLORA_BUILD_DIR QUILLORA_PREFIX)
    if(NOT ${required})
        message(FATAL_ERROR "Set ${required}")
    endif()
endforeach()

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
foreach(installed IN ITEMS bin/quillora share/applications/quillora.desktop share/icons/hicolor/256x256/apps/quillora.png)
    if(NOT EXISTS "${QUILLORA_PREFIX}/${installed}")
        list(APPEND problems "${installed} is missing")
    endif()
endforeach()

set(desktop_file "${QUILLORA_PREFIX}/share/applications/quillora.desktop")
if(EXISTS "${desktop_file}")
    file(STRINGS "${desktop_file}" entries)
    foreach(expected IN ITEMS "Name=My Website" "Exec=quillora" "Icon=quillora" "Type=Application")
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

# The hicolor theme files icons by their size: the PNG's header must say 256 by 256.
set(icon "${QUILLORA_PREFIX}/share/icons/hicolor/256x256/apps/quillora.png")
if(EXISTS "${icon}")
    file(READ "${icon}" header OFFSET 12 LIMIT 12 HEX)
    if(NOT header STREQUAL "494844520000010000000100")
        list(APPEND problems "the icon is not a 256x256 PNG (IHDR: ${header})")
    endif()
endif()

if(problems)
    list(JOIN problems "\n  " problems_text)
    message(FATAL_ERROR "The installation in ${QUILLORA_PREFIX} is wrong:\n  ${problems_text}")
endif()
message(STATUS "Installed launcher, desktop file and icon found in ${QUILLORA_PREFIX}")
