#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows downloads, made on Linux from a built windows-release tree:
#
#   scripts/make-windows-packages.sh [BUILD [OUT]]
#     BUILD  default build/windows-release (built with the window)
#     OUT    default BUILD/packages
#
#   OUT/scanroll-VERSION-setup.exe    the installer (NSIS, packaging/windows)
#   OUT/scanroll-VERSION-windows.zip  the same files for use without installing
#
# Both hold what cmake --install puts in place (scanroll.exe, scanroll-list.exe,
# the window's catalogues) and the licences: the program's (GPL), Qt's LGPL,
# which Qt the programs are linked with and where its source comes from.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath "${1:-build/windows-release}")
out=${2:-$build/packages}
version=$(sed -n 's/^project(Scanroll VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
qt=$(scripts/build-qt-windows.sh --prefix)

for file in "$build/src/app/scanroll.exe" "$build/src/app/scanroll-list.exe" \
  "$build/pictures/scanroll.ico" "$qt/licences/LGPL-3.0-only.txt"; do
  [ -f "$file" ] || { echo "missing: $file (build the windows-release preset first)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/Scanroll
# The programs at the top, their data in share\ beside them.
cmake --install "$build" --prefix "$stage" --strip >/dev/null

# Text files with Windows' line ends.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
crlf LICENSE "$stage/COPYING.txt"
mkdir "$stage/licences"
crlf "$qt/licences/LGPL-3.0-only.txt" "$stage/licences/Qt-LGPL-3.0.txt"
crlf "$qt/licences/GPL-3.0-only.txt" "$stage/licences/Qt-GPL-3.0.txt"
crlf "$qt/licences/qt6-base-copyright.txt" "$stage/licences/Qt-copyright.txt"
qt_version=$(cat "$qt/licences/qt6-base-version.txt")
sed -e "s/@VERSION@/$version/g" -e "s/@QT_VERSION@/$qt_version/g" \
  -e "s/@QT_UPSTREAM@/${qt_version%%+*}/g" packaging/windows/Qt-source.txt.in >"$work/Qt-source.txt"
crlf "$work/Qt-source.txt" "$stage/licences/Qt-source.txt"

# The generated part of the installer: every file to install, and the same
# files and their folders (deepest first) to remove.
{
  echo "!macro InstallFiles"
  (cd "$stage" && find . -type f | sort) | while read -r file; do
    file=${file#./}
    local_dir=$(dirname "$file")
    printf '  SetOutPath "$INSTDIR%s"\n' "$([ "$local_dir" = . ] || printf '\\%s' "$local_dir")" | tr / '\\'
    printf '  File "%s"\n' "$stage/$file"
  done
  echo '  SetOutPath "$INSTDIR"'
  echo "!macroend"
  echo "!macro UninstallFiles"
  (cd "$stage" && find . -type f | sort) | while read -r file; do
    printf '  Delete "$INSTDIR\\%s"\n' "${file#./}" | tr / '\\'
  done
  (cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
    printf '  RMDir "$INSTDIR\\%s"\n' "${dir#./}" | tr / '\\'
  done
  echo "!macroend"
} >"$work/files.nsh"

mkdir -p "$out"
setup=$out/scanroll-$version-setup.exe
zip=$out/scanroll-$version-windows.zip
size_kb=$(du -sk "$stage" | cut -f1)
makensis -V2 -NOCD -DVERSION="$version" -DSTAGE="$stage" -DFILES="$work/files.nsh" \
  -DICON="$build/pictures/scanroll.ico" -DSIZE_KB="$size_kb" -DOUTFILE="$setup" \
  "$root/packaging/windows/scanroll.nsi"
rm -f "$zip"
(cd "$work" && cmake -E tar cf "$zip" --format=zip Scanroll)
echo "installer: $setup, $(stat -c %s "$setup") bytes"
echo "zip: $zip, $(stat -c %s "$zip") bytes"
