# SPDX-License-Identifier: GPL-3.0-or-later
# The program's pictures, drawn as SVG, rendered to PNG at build time with
# rsvg-convert: the program icon in the sizes of the Linux package's hicolor
# folders and of the Windows icon, and on Windows, whose Qt draws no SVG,
# every picture of the window.

find_program(SCANROLL_RSVG_CONVERT rsvg-convert)
if(NOT SCANROLL_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found (Debian: librsvg2-bin): run scripts/install-deps.sh")
endif()

# The program icon's sizes, in pixels (hicolor's NxN folders; the Windows icon
# takes 16, 32, 48 and 256 of them).
set(SCANROLL_ICON_SIZES 16 24 32 48 64 128 256)

# scanroll_render_picture(<outputs-var> SVG <file> SIZES <n>... DESTINATION <folder>)
#   renders <folder>/<n>.png, n x n pixels, for each size, and appends the
#   files to the list <outputs-var>.
function(scanroll_render_picture outputs_var)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SVG;DESTINATION" "SIZES")
  set(outputs ${${outputs_var}})
  foreach(size IN LISTS arg_SIZES)
    set(png ${arg_DESTINATION}/${size}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_DESTINATION}
      COMMAND ${SCANROLL_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${arg_SVG}
      DEPENDS ${arg_SVG}
      VERBATIM)
    list(APPEND outputs ${png})
  endforeach()
  set(${outputs_var} ${outputs} PARENT_SCOPE)
endfunction()
