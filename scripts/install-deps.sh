#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, testing and running Scanroll
# need, in three sets, and generates the locales that the tests of its
# English and German texts use. Only missing packages are installed, so a
# second run costs a dpkg query.
#
#   scripts/install-deps.sh --build    what building and starting the programs
#                                      needs (./run.sh)
#   scripts/install-deps.sh [--test]   also the tests' and checks' tools and
#                                      their locales (./test.sh, CI's checks,
#                                      the package check, the benchmark)
#   scripts/install-deps.sh --windows  also the Windows cross build and Wine
#                                      (scripts/windows-checks.sh)
#
# A new package goes into the first set that needs it. Not root, the script
# prints the commands to run as root and changes nothing.
set -euo pipefail

# The build set: the compiler (and ccache), the libraries, the tools that the
# build runs (manual pages, catalogues) and that cpack runs for the Debian
# package, and what the window needs at run time (its SVG pictures, the
# toolkit's German texts, the fonts of its designed look).
BUILD_PACKAGES=(
  build-essential cmake pkg-config ccache dpkg-dev file
  libicu-dev libabsl-dev
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools gettext scdoc librsvg2-bin
  fonts-wine fonts-liberation
)

# The test set adds the tests' and the checks' tools: GoogleTest, clang with
# its sanitizer runtimes and clang-format, Xvfb for the window, the
# validators of the manual pages, completions, desktop data and package,
# the benchmark's tools and its simulated share, the screenshots' tools,
# Chromium (the HTML page in a real browser), git (what git ignores is
# checked against git itself), and the accessibility bus with its Python
# client, to read the window's tree as a screen reader does
# (dbus-run-session, at-spi-bus-launcher, pyatspi).
TEST_PACKAGES=(
  clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick desktop-file-utils
  mandoc man-db groff-base bash zsh
  appstream lintian
  tree fd-find fuse3 libfuse3-dev chromium git
  locales tzdata python3 poppler-utils
  dbus dbus-daemon at-spi2-core python3-pyatspi
)

# The Windows build: the mingw-w64 cross compiler (POSIX threads, for
# std::thread), GoogleTest's sources, and Wine to run the tests; Ninja for
# the build of Qt for Windows (scripts/build-qt-windows.sh), icoutils for the
# program's icon, NSIS for the installer.
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix googletest wine64
  ninja-build icoutils nsis
)

# abseil for the Windows build, from Debian's source package of the version
# whose headers the Linux build uses (Debian has no mingw build of it):
# unpacked to ABSEIL_WINDOWS_SOURCE, built by the Windows build itself.
ABSEIL_VERSION=20220623.1
ABSEIL_WINDOWS_SOURCE=/usr/local/src/abseil-$ABSEIL_VERSION

wanted="test"
case "${1:-}" in
  "" | --test) ;;
  --build) wanted=build ;;
  --windows) wanted=windows ;;
  *)
    echo "usage: $0 [--build | --test | --windows]" >&2
    exit 2
    ;;
esac
[ $# -le 1 ] || { echo "usage: $0 [--build | --test | --windows]" >&2; exit 2; }

PACKAGES=("${BUILD_PACKAGES[@]}")
# The locales that the tests of the English and the German texts run in.
LOCALES=()
case $wanted in
  build) purpose="Building and starting Scanroll needs" ;;
  test) purpose="Building and testing Scanroll needs" ;;
  windows) purpose="The Windows build of Scanroll and its tests need" ;;
esac
if [ "$wanted" != build ]; then
  PACKAGES+=("${TEST_PACKAGES[@]}")
  LOCALES=(en_US de_DE)
fi
windows=false
if [ "$wanted" = windows ]; then
  PACKAGES+=("${WINDOWS_PACKAGES[@]}")
  windows=true
fi

missing_locales() {
  local available name
  available=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]')
  for name in "${LOCALES[@]}"; do
    if ! grep -qx "$(printf '%s' "$name" | tr '[:upper:]' '[:lower:]').utf8" <<<"$available"; then
      printf '%s\n' "$name"
    fi
  done
}

# abseil's source package, fetched with the machine's own apt sources.
fetch_abseil_source() {
  [ -f "$ABSEIL_WINDOWS_SOURCE/CMakeLists.txt" ] && return 0
  # The version of the installed headers, Debian's patches applied.
  "$(dirname "$0")/fetch-debian-source.sh" abseil "$(dpkg-query -W -f='${Version}' libabsl-dev)" \
    "$ABSEIL_WINDOWS_SOURCE"
}

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
mapfile -t locales < <(missing_locales)

# Not root: the whole sequence that makes the set complete, in one message
# (the package lists first: a new machine has none).
if [ "$(id -u)" -ne 0 ] && [ $((${#missing[@]} + ${#locales[@]})) -gt 0 ]; then
  needs=()
  [ ${#missing[@]} -eq 0 ] || needs+=("these Debian packages")
  case ${#locales[@]} in
    0) ;;
    1) needs+=("the locale ${locales[0]}.UTF-8") ;;
    *) needs+=("the locales $(printf '%s.UTF-8, ' "${locales[@]}" | sed 's/, $//; s/\(.*\), /\1 and /')") ;;
  esac
  echo "$purpose ${needs[0]}${needs[1]:+ and ${needs[1]}}. Run as root:" >&2
  if [ ${#missing[@]} -gt 0 ]; then
    echo "  apt-get update" >&2
    echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
  fi
  for name in "${locales[@]}"; do
    echo "  localedef -i $name -f UTF-8 $name.UTF-8" >&2
  done
  exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
for name in "${locales[@]}"; do
  localedef -i "$name" -f UTF-8 "$name.UTF-8"
done
if $windows; then fetch_abseil_source; fi
