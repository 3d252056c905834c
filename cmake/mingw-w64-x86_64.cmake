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
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
