# Fails when a deployed Windows installation holds anything but the launcher and its DLLs, or
# lacks what the launcher needs at run time beyond its own executable: the Qt libraries beside
# it, the Windows platform plugin (without which Qt cannot open a window at all) and a multimedia
# backend plugin and the audio module that plays through it (without which the splash sound can
# never play).
#
# Runs as the last step of `cmake --install` on Windows, and on its own:
#   cmake -DQUILLORA_PREFIX=<install prefix> -DQUILLORA_IDENTITY=<build>/identity.env -P cmake/check_deploy.cmake
# (inside `cmake --install`, the install rules set the program's name).

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED QUILLORA_PREFIX)
    # Inside `cmake --install`: the prefix being installed to, under DESTDIR when one is set.
    set(QUILLORA_PREFIX "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
endif()
if(NOT QUILLORA_EXECUTABLE_NAME)
    include(${CMAKE_CURRENT_LIST_DIR}/read_identity.cmake)
endif()
get_filename_component(prefix "${QUILLORA_PREFIX}" ABSOLUTE)

set(missing "")
# Qt6Network.dll: the launcher does not link it, but Qt Multimedia, which the audio module links,
# does.
foreach(required IN ITEMS bin/${QUILLORA_EXECUTABLE_NAME}.exe bin/${QUILLORA_EXECUTABLE_NAME}-audio.dll bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Multimedia.dll
        bin/Qt6Network.dll)
    if(NOT EXISTS "${prefix}/${required}")
        list(APPEND missing "${required}")
    endif()
endforeach()

# The deploy tool chooses where the plugins go (beside the executable or in a plugins folder that
# a qt.conf points to), so they are looked for anywhere under the prefix.
file(GLOB_RECURSE platform_plugin RELATIVE "${prefix}" "${prefix}/*/platforms/qwindows.dll")
if(NOT platform_plugin)
    list(APPEND missing "platforms/qwindows.dll")
endif()
file(GLOB_RECURSE media_plugins RELATIVE "${prefix}" "${prefix}/*/multimedia/*mediaplugin.dll")
if(NOT media_plugins)
    list(APPEND missing "multimedia/*mediaplugin.dll")
endif()

# Nothing but the launcher and what it loads: no test programs, import libraries or headers.
file(GLOB_RECURSE everything RELATIVE "${prefix}" "${prefix}/*")
set(extra "")
foreach(file IN LISTS everything)
    # windeployqt may write a qt.conf beside the executable.
    if(NOT file MATCHES "^bin/(${QUILLORA_EXECUTABLE_NAME}[.]exe|qt[.]conf|([a-z]+/)?[^/]+[.]dll)$")
        list(APPEND extra "${file}")
    endif()
endforeach()
if(extra)
    list(JOIN extra ", " extra_text)
    message(FATAL_ERROR "The installation in ${prefix} holds more than the launcher needs: ${extra_text}")
endif()

if(missing)
    list(JOIN missing ", " missing_text)
    message(FATAL_ERROR "The installation in ${prefix} is incomplete; missing: ${missing_text}")
endif()
message(STATUS "Deployment complete in ${prefix}: ${platform_plugin}; ${media_plugins}")
