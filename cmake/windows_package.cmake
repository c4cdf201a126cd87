# The Windows package: `cpack -G ZIP` in a mingw-w64 build makes korvane-<version>-win64.zip with
# korvane.exe, korvane-print.exe and, when the guide is built, korvane.chm, side by side in one
# folder (the window finds its help file beside itself).
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME LICENSE.txt)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "The Korvane developers")
set(CPACK_PACKAGE_FILE_NAME korvane-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
