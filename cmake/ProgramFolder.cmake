# The program folder: executables, the page library and the files shipped beside them.
set(OSMIR_PROGRAM_DIR "${CMAKE_BINARY_DIR}/osmir")
file(MAKE_DIRECTORY "${OSMIR_PROGRAM_DIR}/Db" "${OSMIR_PROGRAM_DIR}/Table" "${OSMIR_PROGRAM_DIR}/Img")

# Puts an executable or shared library into the program folder, finding its sibling
# libraries there at run time.
function(osmir_place_in_program_folder target)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${OSMIR_PROGRAM_DIR}"
        LIBRARY_OUTPUT_DIRECTORY "${OSMIR_PROGRAM_DIR}"
        BUILD_RPATH "$ORIGIN"
        INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target}
        RUNTIME DESTINATION osmir
        LIBRARY DESTINATION osmir)
endfunction()

install(DIRECTORY "${OSMIR_PROGRAM_DIR}/Db" "${OSMIR_PROGRAM_DIR}/Table" "${OSMIR_PROGRAM_DIR}/Img"
    DESTINATION osmir)
