# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings for our own targets; SCANROLL_WERROR (the test, release-check and
# clang configurations) turns them into errors.
function(scanroll_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(SCANROLL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The engine's layers also refuse implicit conversions that may change a value:
# sizes, offsets and code units are converted where it is meant, and say why.
function(scanroll_engine_warnings target)
  scanroll_warnings(${target})
  target_compile_options(${target} PRIVATE -Wconversion)
endfunction()

if(SCANROLL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SCANROLL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
