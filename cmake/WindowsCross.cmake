# SPDX-License-Identifier: GPL-3.0-or-later
# What the Windows build (cross-built with mingw-w64, cmake/mingw-w64-x86_64.cmake)
# takes from the host instead of finding packages:
#
# - abseil, built from Debian's source package of the version the Linux build
#   uses (scripts/install-deps.sh --windows unpacks it), so that the host's
#   /usr/include, where its headers lie, stays off the include path;
# - GoogleTest, built from Debian's sources (/usr/src/googletest);
# - Wine to run the tests (CMAKE_CROSSCOMPILING_EMULATOR), with a prefix of
#   its own inside the build folder, a German user locale and the time zone
#   Europe/Berlin, so that the tests see the same system every time.

set(SCANROLL_ABSEIL_SOURCE /usr/local/src/abseil-20220623.1 CACHE PATH "abseil's sources for the Windows build")
set(SCANROLL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(SCANROLL_WINE /usr/lib/wine/wine64 CACHE FILEPATH "Wine's 64-bit loader, which runs the tests")
set(SCANROLL_WINEPREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH "The Wine prefix of the tests")

if(NOT EXISTS ${SCANROLL_ABSEIL_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No abseil sources in ${SCANROLL_ABSEIL_SOURCE}: run scripts/install-deps.sh --windows")
endif()
set(ABSL_PROPAGATE_CXX_STD ON)
set(ABSL_BUILD_TESTING OFF)
set(ABSL_ENABLE_INSTALL OFF)
# Only the libraries that our targets link are built.
add_subdirectory(${SCANROLL_ABSEIL_SOURCE} ${CMAKE_BINARY_DIR}/abseil EXCLUDE_FROM_ALL SYSTEM)

# The Windows API of Windows 10, in its UTF-16 form; windows.h without min
# and max macros.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX
                        WIN32_LEAN_AND_MEAN)

if(SCANROLL_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${SCANROLL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

  # Every Windows program that the tests run goes through Wine: the test
  # binaries themselves, and their discovery by CTest.
  set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/env WINEPREFIX=${SCANROLL_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
                 LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 TZ=Europe/Berlin ${SCANROLL_WINE})
endif()
