# The Windows package: `cpack -G ZIP` in a mingw-w64 build makes korvane-<version>-win64.zip with
# korvane.exe, korvane-print.exe, korvane-watch.exe, LICENSE and, when the guide is built, korvane.chm,
# side by side in one folder (the window finds its help file beside itself).
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "The Korvane developers")
set(CPACK_PACKAGE_FILE_NAME korvane-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
