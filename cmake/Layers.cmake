# SPDX-License-Identifier: GPL-3.0-or-later
# The engine's layers and the lister, each a static library that sees only its
# own headers and those of the layers it links.
#
# A layer's headers are included by folder ("platform/FileNames.h"). Each
# layer gets an include folder of its own in the build tree that holds one
# symbolic link, named like its source folder, to that folder:
#
#   <build>/layers/listing/listing -> src/listing
#
# A target's include path lists its own layer folder and, through the PUBLIC
# links, those of the layers below it, never src/ as a whole. An include of
# a layer that a target does not link finds no such file and fails the
# compilation, not only the link.

# scanroll_layer(TARGET INCLUDE_AS folder [LINKS target...])
#   TARGET      the library, e.g. scanroll_listing
#   INCLUDE_AS  the folder its headers are included by, e.g. listing or
#               app/lister; the link points at the calling CMakeLists.txt's
#               folder
#   LINKS       the layers below it (and libraries) it builds on
function(scanroll_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "INCLUDE_AS" "LINKS")
  add_library(${target} STATIC)
  scanroll_layer_includes(${target} ${arg_INCLUDE_AS})
  target_link_libraries(${target} PUBLIC ${arg_LINKS})
  scanroll_engine_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY SCANROLL_LAYERS ${target})
endfunction()

# scanroll_layer_includes(TARGET folder): the include folder of TARGET's own
# layer (also for the window's library, which is not an engine layer).
function(scanroll_layer_includes target folder)
  if(NOT folder)
    message(FATAL_ERROR "scanroll_layer(${target}): INCLUDE_AS is required")
  endif()
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
