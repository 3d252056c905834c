#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for Windows (static, mingw-w64) from Debian's source of the
# installed Qt, with what the window needs and no more, into the cache:
#
#   scripts/build-qt-windows.sh [-j JOBS]   build unless the cache holds this build
#   scripts/build-qt-windows.sh --prefix    print the cache folder and exit
#
# The cache folder, ${XDG_CACHE_HOME:-$HOME/.cache}/scanroll/qt-windows, is
# where cmake/mingw-w64-x86_64.cmake looks for it. It holds a stamp of the
# Qt source version (that of the installed Debian Qt, whose tools serve as
# the build's host tools), the flags below and the cross compiler's and
# Windows headers' versions: a cache with that stamp is reused, any other one
# is rebuilt. The build runs in a temporary folder and its result is renamed
# into the cache only when it succeeded. Prints its time. JOBS defaults to
# the number of processors.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
start=$SECONDS

cache=${XDG_CACHE_HOME:-$HOME/.cache}/scanroll
prefix=$cache/qt-windows
jobs=$(nproc)
while [ $# -gt 0 ]; do
  case $1 in
    --prefix)
      printf '%s\n' "$prefix"
      exit 0
      ;;
    -j | --jobs)
      jobs=${2:?"$1 needs a number"}
      shift
      ;;
    -j*) jobs=${1#-j} ;;
    *)
      echo "usage: $0 [-j JOBS] | --prefix" >&2
      exit 2
      ;;
  esac
  shift
done

# What the window links: Core, Gui, Widgets, PrintSupport, the windows
# platform plugin, and Test for its tests. Everything else is off; the note
# beside each group says why it can go or must stay.
QT_FLAGS=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
  # Modules the window does not use.
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF
  # No OpenGL at all (FEATURE_opengl=OFF would leave the dynamic OpenGL of
  # the windows plugin on), no Vulkan. direct2d stays: the DirectWrite font
  # database needs it; direct2d1_1 goes, and with it the direct2d plugin.
  -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_direct2d1_1=OFF
  # Debian's source has no wintab headers.
  -DFEATURE_tabletevent=OFF
  # Qt's own copies of the third-party libraries (no mingw builds of them).
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_doubleconversion=OFF
  # Picture formats: PNG (the pictures of the Windows build) and the built-in
  # ones that Qt's styles use (BMP, XPM); no JPEG, GIF, ICO plugins.
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  # Text formats and services of the GUI layer the window does not use.
  -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_textodfwriter=OFF -DFEATURE_sessionmanager=OFF -DFEATURE_systemtrayicon=OFF
  -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF -DFEATURE_undogroup=OFF
  -DFEATURE_movie=OFF -DFEATURE_style_stylesheet=OFF
  # Widgets the window uses none of. The print dialog needs the date edit
  # (and so the calendar and the table view), the print preview the
  # graphics view, the main window and its tool bar: they stay, and so does
  # the input dialog, whose header the Windows style includes unguarded.
  -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_mdiarea=OFF -DFEATURE_splashscreen=OFF
  -DFEATURE_undoview=OFF -DFEATURE_columnview=OFF -DFEATURE_wizard=OFF
  -DFEATURE_keysequenceedit=OFF -DFEATURE_fontcombobox=OFF -DFEATURE_fontdialog=OFF
  -DFEATURE_colordialog=OFF -DFEATURE_errormessage=OFF
  -DFEATURE_syntaxhighlighter=OFF -DFEATURE_textbrowser=OFF -DFEATURE_commandlinkbutton=OFF
  -DFEATURE_toolbox=OFF -DFEATURE_dockwidget=OFF -DFEATURE_datawidgetmapper=OFF
  -DFEATURE_progressdialog=OFF -DFEATURE_listwidget=OFF -DFEATURE_treewidget=OFF
  -DFEATURE_graphicseffect=OFF -DFEATURE_scroller=OFF -DFEATURE_whatsthis=OFF
)

qt_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
stamp_text() {
  printf 'qt6-base %s\n' "$qt_source_version"
  printf 'compiler %s\n' "$(dpkg-query -W -f='${Package} ${Version}' g++-mingw-w64-x86-64-posix)"
  printf 'headers %s\n' "$(dpkg-query -W -f='${Package} ${Version}' mingw-w64-x86-64-dev)"
  printf 'flag %s\n' "${QT_FLAGS[@]}"
}

mkdir -p "$cache"
# One build at a time: a second run waits, then finds the first one's result.
exec 9>"$cache/qt-windows.lock"
flock 9

expected=$(stamp_text)
if [ -f "$prefix/scanroll-stamp" ] && [ "$(cat "$prefix/scanroll-stamp")" = "$expected" ]; then
  echo "==> Qt for Windows: cached in $prefix"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/scanroll-qt.XXXXXX")
# Installed with DESTDIR below a new folder of the cache, so that the paths
# built into Qt are those of the cache folder, then renamed into place.
new=$(mktemp -d "$cache/qt-windows.new.XXXXXX")
trap 'rm -rf "$work" "$new"' EXIT
installed=$new$prefix
echo "==> Qt for Windows: building qt6-base $qt_source_version with $jobs jobs"
scripts/fetch-debian-source.sh qt6-base "$qt_source_version" "$work/source"

# The host's Qt (Debian's) provides moc, rcc, uic and the other build tools.
cmake -S "$work/source" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DSCANROLL_QT_WINDOWS_PREFIX= \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${QT_FLAGS[@]}" >"$work/configure.log" 2>&1 || {
  tail -n 60 "$work/configure.log" >&2
  exit 1
}
cmake --build "$work/build" -j "$jobs"
DESTDIR=$new cmake --install "$work/build" >/dev/null
# Qt's licence and where its source comes from, for the packages that ship
# a program linked with it; the build's log of what each step took.
mkdir "$installed/licences"
cp "$work/source/LICENSES/LGPL-3.0-only.txt" "$work/source/LICENSES/GPL-3.0-only.txt" \
  "$installed/licences/"
cp "$work/source/debian/copyright" "$installed/licences/qt6-base-copyright.txt"
printf '%s\n' "$qt_source_version" >"$installed/licences/qt6-base-version.txt"
cp "$work/build/.ninja_log" "$installed/build-times.ninja_log"
stamp_text >"$installed/scanroll-stamp"

# Into place: the old build (if any) moves aside first, then goes.
if [ -e "$prefix" ]; then
  mv "$prefix" "$new/old"
fi
mv "$installed" "$prefix"
echo "==> Qt for Windows: built into $prefix in $((SECONDS - start)) s"
