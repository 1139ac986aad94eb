# Runs make_sine_table into the build folder and fails when its output is not the committed table.
#   cmake -DTOOL=<make_sine_table> -DMADE=<file> -DCOMMITTED=<engine/SineTable.cpp> -P check_sine_table.cmake
execute_process(COMMAND ${TOOL} ${MADE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "make_sine_table failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${MADE} ${COMMITTED} RESULT_VARIABLE differs)
if(differs)
    message(FATAL_ERROR "${COMMITTED} differs from make_sine_table's output ${MADE}: "
        "run make_sine_table ${COMMITTED} and commit the result")
endif()
