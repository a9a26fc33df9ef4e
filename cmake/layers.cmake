# The source folders are layers, bottom to top: platform, toolkit, screens, app. Each is one
# library that may include only its own headers and those of the layers below it. The build
# enforces that through include paths: a layer compiles against a folder of its own in the build
# tree that holds links to exactly those layers, so `#include "screens/..."` from the toolkit
# finds no such file and fails to compile.

set(QUILLORA_LAYERS platform toolkit screens app)

# Sets <out_var> to the include folder of <layer>: links named after it and every layer below it.
function(quillora_layer_include_dir layer out_var)
    list(FIND QUILLORA_LAYERS ${layer} top)
    if(top EQUAL -1)
        message(FATAL_ERROR "${layer} is not one of the layers: ${QUILLORA_LAYERS}")
    endif()
    set(root ${PROJECT_BINARY_DIR}/layers/${layer})
    file(MAKE_DIRECTORY ${root})
    foreach(index RANGE ${top})
        list(GET QUILLORA_LAYERS ${index} below)
        if(NOT EXISTS ${root}/${below})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${below} ${root}/${below} RESULT linked SYMBOLIC)
            if(NOT linked EQUAL 0)
                # Where the file system has no symbolic links for us (Windows without developer
                # mode), the layers are not enforced in that build; the Linux build enforces them.
                set(${out_var} ${PROJECT_SOURCE_DIR}/src PARENT_SCOPE)
                return()
            endif()
        endif()
    endforeach()
    set(${out_var} ${root} PARENT_SCOPE)
endfunction()

# Makes the static library quillora_<layer> from the given sources, compiled against the layer's
# include folder and linked to the layers it builds on.
function(quillora_add_layer layer)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK")
    add_library(quillora_${layer} STATIC ${arg_SOURCES})
    quillora_layer_include_dir(${layer} include_dir)
    target_include_directories(quillora_${layer} PUBLIC ${include_dir})
    target_link_libraries(quillora_${layer} PUBLIC ${arg_LINK} PRIVATE quillora_warnings)
endfunction()
