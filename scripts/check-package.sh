#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a release build and checks it without
# installing it: cpack -G DEB, lintian (no errors), then the package unpacked
# into a scratch folder (dpkg -x; never dpkg -i on the build machine), where
# the lister answers --version and --help in English and German, the desktop
# entry and the AppStream data pass their validators and the manual pages
# render.
#
#   scripts/check-package.sh [BUILD]     BUILD: a configured and built release
#                                        tree (default build/release)
#
# The test preset's programs carry the sanitizers, so the package is made from
# the release build; CI runs this after its release build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test  # lintian, the validators, man
build=$(realpath "${1:-build/release}")
[ -f "$build/CPackConfig.cmake" ] || { echo "no configured build in $build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$work/out/scanroll_$(sed -n 's/^project(Scanroll VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)_amd64.deb
[ -f "$deb" ] || { echo "FAIL cpack made no $(basename "$deb"): $(ls "$work/out")" >&2; exit 1; }
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# lintian refuses nothing but errors; its warnings and notes are shown.
lintian --no-cfg --fail-on error --display-info --allow-root "$deb" || fail "lintian reports errors"

root=$work/root
dpkg -x "$deb" "$root"
lister=$root/usr/bin/scanroll-list
"$lister" --version | grep -qx "scanroll-list [0-9.]*" || fail "--version: $("$lister" --version)"
for case in "en_US.UTF-8|Usage: scanroll-list [OPTION]... [FOLDER]" \
  "de_DE.UTF-8|Aufruf: scanroll-list [OPTION]... [VERZEICHNIS]"; do
  locale=${case%%|*} expected=${case#*|}
  first=$(env -u LC_ALL -u LANGUAGE LANG="$locale" "$lister" --help | head -n 1)
  [ "$first" = "$expected" ] || fail "--help in $locale begins \"$first\""
done
[ -x "$root/usr/bin/scanroll" ] || fail "no usr/bin/scanroll"

id=io.github.tovarin_tools.Scanroll
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
  fail "AppStream data"
for page in man1/scanroll-list.1.gz man1/scanroll.1.gz de/man1/scanroll-list.1.gz \
  de/man1/scanroll.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 man --warnings -l "$root/usr/share/man/$page" 2>&1 >/dev/null) ||
    fail "man $page"
  [ -z "$warnings" ] || fail "man $page: $warnings"
done
# man finds the pages by name, the German ones in a German locale.
for case in "C.UTF-8|man1/scanroll-list.1.gz" "de_DE.UTF-8|de/man1/scanroll-list.1.gz"; do
  found=$(env -u LC_ALL -u LANGUAGE LANG="${case%%|*}" MANPATH="$root/usr/share/man" \
    man -w scanroll-list 2>&1)
  [ "$found" = "$root/usr/share/man/${case#*|}" ] || fail "man -w scanroll-list in ${case%%|*}: $found"
done
for file in usr/share/doc/scanroll/copyright usr/share/doc/scanroll/changelog.gz \
  usr/share/bash-completion/completions/scanroll-list usr/share/zsh/vendor-completions/_scanroll-list \
  usr/share/scanroll/translations/scanroll_en.qm usr/share/locale/en/LC_MESSAGES/scanroll.mo \
  "usr/share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -f "$root/$file" ] || fail "not in the package: $file"
done

[ "$failures" = 0 ] || exit 1
echo "package: every check passed"
