#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, testing and running Scanroll need.
# Only missing packages are installed, so a second run costs a dpkg query.
#
#   scripts/install-deps.sh            the Linux build, its tests and programs
#   scripts/install-deps.sh --windows  also the Windows cross build and Wine,
#                                      which ./run.sh and ./test.sh do not need
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config clang libclang-rt-14-dev clang-format
  libicu-dev libabsl-dev libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n
  xvfb xauth fonts-wine fonts-liberation desktop-file-utils
  tree
  locales tzdata
)

# The Windows build: the mingw-w64 cross compiler (POSIX threads, for
# std::thread), GoogleTest's sources, and Wine to run the tests.
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix googletest wine64
)

for arg in "$@"; do
  case $arg in
    --windows) PACKAGES+=("${WINDOWS_PACKAGES[@]}") ;;
    *)
      echo "usage: $0 [--windows]" >&2
      exit 2
      ;;
  esac
done

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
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
