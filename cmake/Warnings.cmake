# Compiler warnings and sanitizers shared by every target of the project.
add_library(osmir_warnings INTERFACE)
target_compile_options(osmir_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
    $<$<BOOL:${OSMIR_WERROR}>:-Werror>)

if(OSMIR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Fuzzing: every object carries the coverage instrumentation; only the fuzz targets link the
# fuzzer's driver (tests/fuzz/CMakeLists.txt).
if(OSMIR_BUILD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "OSMIR_BUILD_FUZZ needs clang (cmake --preset fuzz)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
