# Every header compiles on its own: for each header, a generated source that includes it (twice,
# so that a header without #pragma once fails too) and nothing else, built with the normal build
# in an object library that takes the usage requirements of the header's own library.
function(osmir_add_header_check target library)
    if(NOT OSMIR_CHECK_HEADERS)
        return()
    endif()
    set(sources "")
    foreach(header IN LISTS ARGN)
        file(RELATIVE_PATH relative "${CMAKE_CURRENT_SOURCE_DIR}" "${header}")
        set(source "${CMAKE_CURRENT_BINARY_DIR}/header-check/${relative}.cpp")
        # Written only when the text changes, so that configuring again rebuilds nothing.
        file(CONFIGURE OUTPUT "${source}"
            CONTENT "#include \"${relative}\"\n#include \"${relative}\"\n")
        list(APPEND sources "${source}")
    endforeach()
    add_library(${target} OBJECT ${sources})
    target_link_libraries(${target} PRIVATE ${library} osmir_warnings)
endfunction()
