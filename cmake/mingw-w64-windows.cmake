# Cross build for 64-bit Windows with the posix-thread mingw-w64 compilers (std::thread), against
# the libraries that scripts/build-windows builds into ORVANE_WIN_PREFIX. Host programs (Qt's moc,
# rcc, uic) come from the machine; libraries, headers and packages only from the prefixes.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
if(NOT ORVANE_WIN_PREFIX)
  set(ORVANE_WIN_PREFIX "$ENV{ORVANE_WIN_PREFIX}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVANE_WIN_PREFIX)
set(CMAKE_FIND_ROOT_PATH ${ORVANE_WIN_PREFIX} /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must not hand out the machine's own Linux libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${ORVANE_WIN_PREFIX}/lib/pkgconfig:${ORVANE_WIN_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
find_program(ORVANE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVANE_WINE})
