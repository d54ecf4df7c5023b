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

# The database is the user's: an installation over an existing one keeps it, and only a new
# installation gets the empty database of the build (the build's own rule: only when missing).
install(DIRECTORY "${OSMIR_PROGRAM_DIR}/Db" "${OSMIR_PROGRAM_DIR}/Table" "${OSMIR_PROGRAM_DIR}/Img"
    DESTINATION osmir
    PATTERN "osmir.db" EXCLUDE
    PATTERN "osmir.db-*" EXCLUDE)
install(CODE "set(OSMIR_BUILT_DATABASE \"${OSMIR_PROGRAM_DIR}/Db/osmir.db\")")
install(CODE [[
    set(installed "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/osmir/Db/osmir.db")
    if(EXISTS "${installed}")
        message(STATUS "Kept: ${installed} (an installed database is never replaced)")
    else()
        file(INSTALL "${OSMIR_BUILT_DATABASE}" DESTINATION "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/osmir/Db")
    endif()
]])
