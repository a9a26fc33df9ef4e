# Cross-compiles for Windows x86-64 with Debian's mingw-w64 (GCC, posix thread model) against the
# Qt and QCoro of the Windows SDK that scripts/windows-sdk hands out. Qt's host tools (moc, rcc,
# uic) are the Linux ones from qt6-base-dev, which are of the same version.
#
# The SDK's folder comes from QUILLORA_WINDOWS_SDK (a cache variable, or the environment); when
# neither names one, scripts/windows-sdk is asked for it.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_OBJDUMP x86_64-w64-mingw32-objdump CACHE FILEPATH "")

if(NOT QUILLORA_WINDOWS_SDK AND DEFINED ENV{QUILLORA_WINDOWS_SDK})
    set(QUILLORA_WINDOWS_SDK "$ENV{QUILLORA_WINDOWS_SDK}")
endif()
if(NOT QUILLORA_WINDOWS_SDK)
    execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-sdk"
        OUTPUT_VARIABLE QUILLORA_WINDOWS_SDK OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE sdk_result)
    if(NOT sdk_result EQUAL 0)
        message(FATAL_ERROR "scripts/windows-sdk could not provide the Windows SDK")
    endif()
endif()
set(QUILLORA_WINDOWS_SDK "${QUILLORA_WINDOWS_SDK}" CACHE PATH "Qt and QCoro for x86_64-w64-mingw32")
# try_compile projects read this file again and must find the same SDK without asking again.
set(ENV{QUILLORA_WINDOWS_SDK} "${QUILLORA_WINDOWS_SDK}")

# The runtime DLLs of the compiler, which go beside the executable.
set(QUILLORA_MINGW_RUNTIME_DIRS /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${QUILLORA_WINDOWS_SDK}/qt-mingw"
    "${QUILLORA_WINDOWS_SDK}/qcoro-mingw")
set(CMAKE_PREFIX_PATH "${QUILLORA_WINDOWS_SDK}/qt-mingw;${QUILLORA_WINDOWS_SDK}/qcoro-mingw")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
