# The time that the build's packages carry, so that the same sources make the same bytes
# (reproducible builds): RAVINELLE_SOURCE_DATE_EPOCH, in seconds since 1970. It is
# SOURCE_DATE_EPOCH when the environment sets it; else, in a git checkout, the time of the last
# commit; else, in a source archive (git archive gives every file the commit's time), the time of
# this project's CMakeLists.txt. Written to source-date-epoch in the build folder, changed only
# when the time changes, for the packing steps to depend on; CPack reads it too (CPackTime.cmake).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(RAVINELLE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    set(RAVINELLE_SOURCE_DATE_EPOCH "")
    find_program(GIT_EXECUTABLE git)
    if(GIT_EXECUTABLE AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE RAVINELLE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_QUIET)
    endif()
    if(NOT RAVINELLE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt RAVINELLE_SOURCE_DATE_EPOCH "%s" UTC)
    endif()
endif()
if(NOT RAVINELLE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"${RAVINELLE_SOURCE_DATE_EPOCH}\", not a number of seconds")
endif()
set(RAVINELLE_SOURCE_DATE_FILE ${CMAKE_BINARY_DIR}/source-date-epoch)
file(CONFIGURE OUTPUT ${RAVINELLE_SOURCE_DATE_FILE} CONTENT "${RAVINELLE_SOURCE_DATE_EPOCH}\n")

# Build paths out of the objects: file names in the debug information, __FILE__ and the like name
# the sources and the build folder by fixed names, wherever they are.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
