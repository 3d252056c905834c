# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows with Debian's mingw-w64 (the POSIX-thread
# variant, which std::thread needs). The programs are linked statically, so
# they run under Wine or on Windows without the compiler's DLLs beside them.
#
#   cmake --preset windows      (or -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SCANROLL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SCANROLL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SCANROLL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SCANROLL_MINGW_TRIPLE}-windres)

# Libraries and headers come from the mingw tree only, never from the host's
# /usr/include (glibc's headers must not leak into a Windows build).
set(CMAKE_FIND_ROOT_PATH /usr/${SCANROLL_MINGW_TRIPLE})

# Qt for Windows, as scripts/build-qt-windows.sh builds it into the cache
# (empty: none, as for the build of that Qt itself). Its tools are the host's
# (Debian's Qt of the same version): moc, rcc, uic, lrelease.
if(NOT DEFINED SCANROLL_QT_WINDOWS_PREFIX)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(SCANROLL_QT_WINDOWS_PREFIX "$ENV{XDG_CACHE_HOME}/scanroll/qt-windows")
  else()
    set(SCANROLL_QT_WINDOWS_PREFIX "$ENV{HOME}/.cache/scanroll/qt-windows")
  endif()
endif()
set(SCANROLL_QT_WINDOWS_PREFIX "${SCANROLL_QT_WINDOWS_PREFIX}" CACHE PATH "Qt for Windows (scripts/build-qt-windows.sh)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SCANROLL_QT_WINDOWS_PREFIX)
if(SCANROLL_QT_WINDOWS_PREFIX AND EXISTS "${SCANROLL_QT_WINDOWS_PREFIX}/scanroll-stamp")
  list(APPEND CMAKE_FIND_ROOT_PATH "${SCANROLL_QT_WINDOWS_PREFIX}")
endif()
set(QT_HOST_PATH /usr CACHE PATH "The host's Qt, whose tools the Windows build runs")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
