# Installs the build BUILD into a fresh folder PREFIX and checks that every file of EXPECTED
# (relative to PREFIX) is there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()
foreach(file ${EXPECTED})
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "cmake --install put no ${file}")
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
