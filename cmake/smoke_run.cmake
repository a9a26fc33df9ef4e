# Starts an installed launcher and passes when it is still running after a few seconds, i.e. it
# found its libraries and plugins, opened its window and did not crash on the way. The launcher is
# then stopped. What it wrote to its console is shown either way.
#
#   cmake -DQUILLORA_EXECUTABLE=<prefix>/bin/quillora[.exe] [-DQUILLORA_SECONDS=5] -P cmake/smoke_run.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT QUILLORA_EXECUTABLE)
    message(FATAL_ERROR "Set QUILLORA_EXECUTABLE to the installed launcher")
endif()
if(NOT EXISTS "${QUILLORA_EXECUTABLE}")
    message(FATAL_ERROR "${QUILLORA_EXECUTABLE} does not exist")
endif()
if(NOT DEFINED QUILLORA_SECONDS)
    set(QUILLORA_SECONDS 5)
endif()

execute_process(
    COMMAND "${QUILLORA_EXECUTABLE}"
    TIMEOUT ${QUILLORA_SECONDS}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(output)
    message(STATUS "The launcher wrote:\n${output}")
endif()
# Only a launcher that had to be stopped passes: any exit within the time is a failed start.
if(NOT result MATCHES "timeout")
    message(FATAL_ERROR "${QUILLORA_EXECUTABLE} ended within ${QUILLORA_SECONDS} s (result: ${result})")
endif()
message(STATUS "${QUILLORA_EXECUTABLE} was still running after ${QUILLORA_SECONDS} s")
