# SPDX-License-Identifier: GPL-3.0-or-later
# ccache in front of the C and C++ compilers of every configuration, where it
# is installed (scripts/install-deps.sh installs it with the build's
# packages). Its objects lie in one folder per user,
# ${XDG_CACHE_HOME:-$HOME/.cache}/scanroll/ccache, so that the presets, the
# worktrees and a second run of CI in a fresh clone reuse them:
#
# - CCACHE_BASEDIR: paths inside the source tree (build folders included)
#   are hashed relative to it, so the same file in another clone hits;
# - CCACHE_NOHASHDIR: the working folder is not hashed either, even for
#   objects with debug information, which then may name the folder of the
#   clone that compiled them first.
#
# A launcher given on the command line (-DCMAKE_CXX_COMPILER_LAUNCHER=...)
# is kept; -DSCANROLL_CCACHE=OFF compiles without a cache.
option(SCANROLL_CCACHE "Compile through ccache where it is installed" ON)

function(scanroll_use_compiler_cache)
  if(NOT SCANROLL_CCACHE OR CMAKE_C_COMPILER_LAUNCHER OR CMAKE_CXX_COMPILER_LAUNCHER)
    return()
  endif()
  find_program(SCANROLL_CCACHE_PROGRAM ccache)
  if(NOT SCANROLL_CCACHE_PROGRAM)
    return()
  endif()
  # The XDG base directory rule: a relative XDG_CACHE_HOME is ignored.
  set(cache_home "$ENV{XDG_CACHE_HOME}")
  if(NOT IS_ABSOLUTE "${cache_home}")
    set(cache_home "$ENV{HOME}/.cache")
  endif()
  set(launcher ${CMAKE_COMMAND} -E env "CCACHE_DIR=${cache_home}/scanroll/ccache"
      "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" CCACHE_NOHASHDIR=1 ${SCANROLL_CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher} PARENT_SCOPE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher} PARENT_SCOPE)
  message(STATUS "Compiler cache: ${SCANROLL_CCACHE_PROGRAM} in ${cache_home}/scanroll/ccache")
endfunction()
scanroll_use_compiler_cache()
