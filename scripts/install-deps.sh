#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, testing and running Scanroll need,
# and generates the locales that the tests of its English and German texts use.
# Only missing packages are installed, so a second run costs a dpkg query.
#
#   scripts/install-deps.sh            the Linux build, its tests and programs
#   scripts/install-deps.sh --windows  also the Windows cross build and Wine,
#                                      which ./run.sh and ./test.sh do not need
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ccache clang libclang-rt-14-dev clang-format
  libicu-dev libabsl-dev libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools gettext
  xvfb xauth fonts-wine fonts-liberation desktop-file-utils imagemagick
  scdoc mandoc man-db groff-base bash zsh
  appstream dpkg-dev lintian
  tree fd-find fuse3 libfuse3-dev
  locales tzdata python3 poppler-utils
)

# The Windows build: the mingw-w64 cross compiler (POSIX threads, for
# std::thread), GoogleTest's sources, and Wine to run the tests.
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix googletest wine64
)

# abseil for the Windows build, from Debian's source package of the version
# whose headers the Linux build uses (Debian has no mingw build of it):
# unpacked to ABSEIL_WINDOWS_SOURCE, built by the Windows build itself.
ABSEIL_VERSION=20220623.1
ABSEIL_WINDOWS_SOURCE=/usr/local/src/abseil-$ABSEIL_VERSION

windows=false
for arg in "$@"; do
  case $arg in
    --windows)
      PACKAGES+=("${WINDOWS_PACKAGES[@]}")
      windows=true
      ;;
    *)
      echo "usage: $0 [--windows]" >&2
      exit 2
      ;;
  esac
done

# The locales that the tests of the English and the German texts run in.
LOCALES=(en_US de_DE)

missing_locales() {
  local available
  available=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]')
  for name in "${LOCALES[@]}"; do
    if ! grep -qx "$(printf '%s' "$name" | tr '[:upper:]' '[:lower:]').utf8" <<<"$available"; then
      printf '%s\n' "$name"
    fi
  done
}

generate_locales() {
  local name
  for name in $(missing_locales); do
    if [ "$(id -u)" -ne 0 ]; then
      echo "Scanroll's tests need the locale $name.UTF-8. Run as root:" >&2
      echo "  localedef -i $name -f UTF-8 $name.UTF-8" >&2
      exit 1
    fi
    localedef -i "$name" -f UTF-8 "$name.UTF-8"
  done
}

# Fetches abseil's source package through apt with a source list of its own
# (the system's lists and configuration stay as they are).
fetch_abseil_source() {
  [ -f "$ABSEIL_WINDOWS_SOURCE/CMakeLists.txt" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "The Windows build needs abseil's sources in $ABSEIL_WINDOWS_SOURCE. Run as root:" >&2
    echo "  $0 --windows" >&2
    exit 1
  fi
  local work
  work=$(mktemp -d)
  chmod 755 "$work"  # apt fetches as its own user
  mkdir -p "$work/lists/partial"
  local suite
  for suite in "debian bookworm" "debian-security bookworm-security"; do
    set -- $suite
    printf 'Types: deb-src\nURIs: http://deb.debian.org/%s\nSuites: %s\nComponents: main\n' "$1" "$2"
    printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n'
  done >"$work/abseil.sources"
  local options=(-o "Dir::Etc::SourceList=$work/abseil.sources" -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::State::Lists=$work/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
  apt-get "${options[@]}" update -qq
  # The version of the installed headers, Debian's patches applied.
  local debian_version
  debian_version=$(dpkg-query -W -f='${Version}' libabsl-dev)
  (cd "$work" && apt-get "${options[@]}" source -qq "abseil=$debian_version" >/dev/null 2>&1)
  mkdir -p "$(dirname "$ABSEIL_WINDOWS_SOURCE")"
  rm -rf "$ABSEIL_WINDOWS_SOURCE"
  mv "$work/abseil-$ABSEIL_VERSION" "$ABSEIL_WINDOWS_SOURCE"
  rm -rf "$work"
}

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  generate_locales
  if $windows; then fetch_abseil_source; fi
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Scanroll needs these Debian packages. Run as root:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
generate_locales
if $windows; then fetch_abseil_source; fi
