#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installing puts the program, its desktop entry and its icon where the
# desktop's menus look for them, and the entry passes the validator.
set -euo pipefail
build=$1

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
id=io.github.tovarin_tools.Scanroll
for file in bin/scanroll bin/scanroll-list "share/applications/$id.desktop" \
  "share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
[ -x "$prefix/bin/scanroll" ] || { echo "bin/scanroll is not executable" >&2; exit 1; }
desktop-file-validate "$prefix/share/applications/$id.desktop"
grep -qx 'Exec=scanroll %f' "$prefix/share/applications/$id.desktop"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop"
echo "installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
