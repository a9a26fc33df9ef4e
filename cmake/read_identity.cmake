# For scripts run with `cmake -P`: sets QUILLORA_DISPLAY_NAME, QUILLORA_EXECUTABLE_NAME and the rest
# from a build's identity.env (cmake/identity.cmake), the file that QUILLORA_IDENTITY names.
file(STRINGS "${QUILLORA_IDENTITY}" identity_lines REGEX "^QUILLORA_[A-Z_0-9]+='.*'$")
if(NOT identity_lines)
    message(FATAL_ERROR "No identity in '${QUILLORA_IDENTITY}': set QUILLORA_IDENTITY to a build's identity.env")
endif()
foreach(line IN LISTS identity_lines)
    string(REGEX REPLACE "^([A-Z_0-9]+)='(.*)'$" "\\1" name "${line}")
    string(REGEX REPLACE "^([A-Z_0-9]+)='(.*)'$" "\\2" value "${line}")
    set(${name} "${value}")
endforeach()
