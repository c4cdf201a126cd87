# cairo for the mingw-w64 build, as the target Korvane::Cairo. No mingw cairo is packaged, so it is
# built here once per build folder, as static libraries, from Debian's source tarballs that
# scripts/install-deps fetches with apt (which checks them; the hashes below pin the same files):
# FreeType (the same face loader as on Linux, so both systems set the same glyphs), pixman, libpng
# and cairo; zlib is libz-mingw-w64-dev's, for all of them (FreeType's own copy would clash with it).
#
# -DKORVANE_MINGW_CAIRO_PREFIX=DIR uses a prefix built earlier (this one's mingw-cairo folder, copied)
# instead of building it.
set(KORVANE_MINGW_SOURCES /var/cache/korvane/mingw-sources CACHE PATH
    "where scripts/install-deps keeps the source tarballs of cairo and what it needs")
set(KORVANE_MINGW_CAIRO_PREFIX "" CACHE PATH "an already built mingw cairo prefix (empty: build one)")

set(prefix ${KORVANE_MINGW_CAIRO_PREFIX})
if(NOT prefix)
    include(ExternalProject)
    set(prefix ${CMAKE_BINARY_DIR}/mingw-cairo)
    set(host x86_64-w64-mingw32)
    foreach(tarball freetype_2.12.1+dfsg.orig.tar.xz pixman_0.42.2.orig.tar.gz libpng1.6_1.6.39.orig.tar.gz
                    cairo_1.16.0.orig.tar.xz)
        if(NOT EXISTS ${KORVANE_MINGW_SOURCES}/${tarball})
            message(FATAL_ERROR "${KORVANE_MINGW_SOURCES}/${tarball} is missing: run scripts/install-deps, "
                "or point -DKORVANE_MINGW_CAIRO_PREFIX at a built prefix")
        endif()
    endforeach()
    # autotools projects keep the tarballs' file times (else make wants to run automake again), get
    # the toolchain's compilers and find their dependencies only in the prefix.
    set(autotools_env ${CMAKE_COMMAND} -E env CC=${CMAKE_C_COMPILER} PKG_CONFIG_LIBDIR=${prefix}/lib/pkgconfig
        "CPPFLAGS=-I${prefix}/include" "LDFLAGS=-L${prefix}/lib")
    set(configure_common --host=${host} --prefix=${prefix} --disable-shared --enable-static)
    set(make make -j2)

    ExternalProject_Add(mingw_freetype
        URL ${KORVANE_MINGW_SOURCES}/freetype_2.12.1+dfsg.orig.tar.xz
        URL_HASH SHA256=7dedb6b9adf331559daea614a83b8de42a753e685ec8e1c4bdb4529eb880b0d1
        CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_INSTALL_PREFIX=${prefix} -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=OFF -DFT_REQUIRE_ZLIB=ON
            -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
        BUILD_BYPRODUCTS ${prefix}/lib/libfreetype.a
        DOWNLOAD_EXTRACT_TIMESTAMP OFF)
    ExternalProject_Add(mingw_pixman
        URL ${KORVANE_MINGW_SOURCES}/pixman_0.42.2.orig.tar.gz
        URL_HASH SHA256=ea1480efada2fd948bc75366f7c349e1c96d3297d09a3fe62626e38e234a625e
        CONFIGURE_COMMAND ${autotools_env} <SOURCE_DIR>/configure ${configure_common} --disable-gtk --disable-libpng
        BUILD_COMMAND ${make} -C pixman
        INSTALL_COMMAND ${make} -C pixman install COMMAND ${make} install-pkgconfigDATA
        BUILD_BYPRODUCTS ${prefix}/lib/libpixman-1.a
        DOWNLOAD_EXTRACT_TIMESTAMP ON)
    # libpng's pkg-config file requires zlib's, which the mingw package does not ship.
    file(WRITE ${prefix}/lib/pkgconfig/zlib.pc
        "prefix=/usr/${host}\nlibdir=\${prefix}/lib\nincludedir=\${prefix}/include\n"
        "Name: zlib\nDescription: zlib compression library\nVersion: 1.2.13\n"
        "Libs: -L\${libdir} -lz\nCflags: -I\${includedir}\n")
    ExternalProject_Add(mingw_libpng
        URL ${KORVANE_MINGW_SOURCES}/libpng1.6_1.6.39.orig.tar.gz
        URL_HASH SHA256=a00e9d2f2f664186e4202db9299397f851aea71b36a35e74910b8820e380d441
        CONFIGURE_COMMAND ${autotools_env} <SOURCE_DIR>/configure ${configure_common}
        BUILD_COMMAND ${make}
        INSTALL_COMMAND ${make} install
        BUILD_BYPRODUCTS ${prefix}/lib/libpng16.a
        DOWNLOAD_EXTRACT_TIMESTAMP ON)
    ExternalProject_Add(mingw_cairo
        URL ${KORVANE_MINGW_SOURCES}/cairo_1.16.0.orig.tar.xz
        URL_HASH SHA256=5e7b29b3f113ef870d1e3ecf8adf21f923396401604bda16d44be45e66052331
        DEPENDS mingw_freetype mingw_pixman mingw_libpng
        CONFIGURE_COMMAND ${autotools_env} <SOURCE_DIR>/configure ${configure_common} --enable-win32
            --enable-win32-font --enable-pdf --enable-png --enable-ft --disable-fc --disable-xlib --disable-xcb
            --disable-ps --disable-svg --disable-script --disable-interpreter --disable-trace --disable-gobject
            --disable-full-testing --disable-gtk-doc
        BUILD_COMMAND ${make} -C src
        INSTALL_COMMAND ${make} -C src install
        BUILD_BYPRODUCTS ${prefix}/lib/libcairo.a
        DOWNLOAD_EXTRACT_TIMESTAMP ON)
endif()

# The include folders must exist when the project is generated, before the build has made them.
file(MAKE_DIRECTORY ${prefix}/include/cairo ${prefix}/include/freetype2)
add_library(korvane_mingw_cairo INTERFACE)
target_include_directories(korvane_mingw_cairo SYSTEM INTERFACE ${prefix}/include/cairo
    ${prefix}/include/freetype2)
target_compile_definitions(korvane_mingw_cairo INTERFACE CAIRO_WIN32_STATIC_BUILD)
# cairo's objects are built with fortified string calls, which live in libssp.
target_link_libraries(korvane_mingw_cairo INTERFACE ${prefix}/lib/libcairo.a ${prefix}/lib/libpixman-1.a
    ${prefix}/lib/libpng16.a ${prefix}/lib/libfreetype.a z gdi32 msimg32 user32 ssp)
if(TARGET mingw_cairo)
    add_dependencies(korvane_mingw_cairo mingw_cairo)
endif()
add_library(Korvane::Cairo ALIAS korvane_mingw_cairo)
