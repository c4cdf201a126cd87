# Makes the Windows package with cpack and checks that it holds the programs side by side.
#   cmake -DBUILD_DIR=... -DVERSION=... -DOUTPUT_DIR=... -P package_test.cmake
file(REMOVE_RECURSE ${OUTPUT_DIR})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP -B ${OUTPUT_DIR} WORKING_DIRECTORY ${BUILD_DIR}
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${result}")
endif()
set(zip ${OUTPUT_DIR}/korvane-${VERSION}-win64.zip)
if(NOT EXISTS ${zip})
    message(FATAL_ERROR "no ${zip}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
foreach(program korvane.exe korvane-print.exe korvane-watch.exe LICENSE)
    if(NOT listing MATCHES "(^|\n)korvane-${VERSION}-win64/${program}\n")
        message(FATAL_ERROR "${program} is not at the top of the package:\n${listing}")
    endif()
endforeach()
