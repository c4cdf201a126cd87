# Installs the build BUILD into a fresh folder PREFIX and checks that every file of EXPECTED
# (relative to PREFIX) is there. The installation is staged (DESTDIR) with the prefix "/": the CUPS
# backend, filter and MIME files go to CUPS's own absolute folders, which must not be the system's.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${PREFIX} ${CMAKE_COMMAND} --install ${BUILD} --prefix /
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
