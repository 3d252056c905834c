#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Refuses includes that get past the layer guard. A target sees only the
# include folders of its own layer and of the layers it links
# (cmake/Layers.cmake), but a quoted include is looked up beside the file
# first: "../settings/Settings.h" from src/listing, or an absolute path,
# would reach a layer the target does not link. Every include path of the
# tracked C and C++ files must therefore be relative and free of "..".
#
#   scripts/check-includes.sh [FOLDER]
#
# checks the repository (or FOLDER: its src, tests, bench and fuzz, or the
# files git tracks there), prints each offending line and exits 1 if any.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The path between the quotes or brackets begins with "/" (or a drive such
# as "C:") or has ".." as one of its parts.
climbs='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([/\\]|[A-Za-z]:|([^">]*[/\\])?\.\.([/\\]|[">]))'

if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
  mapfile -d '' files < <(git ls-files -z '*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp' '*.inc')
else
  mapfile -d '' files < <(find src tests bench fuzz -type f \( -name '*.c' -o -name '*.cc' \
    -o -name '*.cpp' -o -name '*.cxx' -o -name '*.h' -o -name '*.hh' -o -name '*.hpp' \
    -o -name '*.inc' \) -print0 2>/dev/null)
fi
if [ "${#files[@]}" -eq 0 ]; then
  echo "check-includes: no source files found" >&2
  exit 1
fi

if found=$(grep -HnE -- "$climbs" "${files[@]}"); then
  echo "Includes that climb out of the layer's include folders (include by layer," >&2
  echo "as \"settings/Settings.h\", and link the layer in CMake):" >&2
  echo "$found" >&2
  exit 1
fi
echo "check-includes: ${#files[@]} files, no include climbs out of its layer"
