#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installing puts the programs, their catalogues, manual pages and shell
# completion, the desktop entry and the icon (SVG and PNG sizes) where the
# system looks for them; the entry passes the validator, and the installed
# lister finds its English catalogue beside it.
set -euo pipefail
build=$1

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
id=io.github.tovarin_tools.Scanroll
for file in bin/scanroll bin/scanroll-list "share/applications/$id.desktop" \
  "share/icons/hicolor/scalable/apps/$id.svg" share/locale/en/LC_MESSAGES/scanroll.mo \
  share/scanroll/translations/scanroll_en.qm share/man/man1/scanroll-list.1.gz \
  share/man/man1/scanroll.1.gz share/man/de/man1/scanroll-list.1.gz share/man/de/man1/scanroll.1.gz \
  share/bash-completion/completions/scanroll-list share/zsh/vendor-completions/_scanroll-list \
  "share/metainfo/$id.metainfo.xml"; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
[ -x "$prefix/bin/scanroll" ] || { echo "bin/scanroll is not executable" >&2; exit 1; }
# The icon's PNG renderings, each of its folder's size (a PNG's width and
# height are the big-endian words at bytes 16 and 20).
for size in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  [ -f "$png" ] || { echo "not installed: ${png#"$prefix"/}" >&2; exit 1; }
  dimensions=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
  [ "$dimensions" = "${size}x$size" ] || { echo "${png#"$prefix"/} is $dimensions" >&2; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
grep -qx 'Exec=scanroll %f' "$prefix/share/applications/$id.desktop"
# A file manager offers the program for folders ("Open with").
grep -qx 'MimeType=inode/directory;' "$prefix/share/applications/$id.desktop"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop"
# The software centres' data passes the validator (no network: the
# screenshots' site is not checked), names the entry and this release.
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml"
version=$("$prefix/bin/scanroll-list" --version | sed 's/^scanroll-list //')
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" || {
  echo "the AppStream data has no release $version" >&2
  exit 1
}
usage=$(env -u LC_ALL -u LANGUAGE LANG=en_US.UTF-8 "$prefix/bin/scanroll-list" --help | head -n 1)
[ "$usage" = "Usage: scanroll-list [OPTION]... [FOLDER]" ] || {
  echo "the installed lister does not find its English catalogue: $usage" >&2
  exit 1
}
echo "installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
