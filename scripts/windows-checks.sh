#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build (mingw-w64) and its tests under Wine, for CI:
#
# 1. the cross compiler, Wine and NSIS (scripts/install-deps.sh --windows),
#    and Qt for Windows, built into the cache or taken from it
#    (scripts/build-qt-windows.sh);
# 2. the windows preset, the engine, the lister and the window with their
#    tests, run under Wine: the window's unit tests on Qt's offscreen
#    platform, as on Linux, and the window's end-to-end test with the
#    windows platform on an Xvfb display started here;
# 3. the windows-release preset: the static scanroll-list.exe and
#    scanroll.exe, which must need no DLL of mingw or Qt, the lister's
#    end-to-end test under Wine, then the installer and the zip, the
#    installer tested under Wine (scripts/check-windows-installer.sh).
#
# Each Wine prefix lives in its build folder with a wineserver of its own,
# started first (it then serves the making of the prefix too) and stopped at
# the end. Prints each step's time; any failure makes the exit status
# non-zero after the remaining steps have run.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
scripts/install-deps.sh --windows

jobs=$(nproc)
export WINEDEBUG=-all
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
status=0

step() {
  local name=$1
  shift
  local begin=$SECONDS
  echo "==> $name"
  # (set -e does not reach into a command tested with ||: the steps chain
  # their commands with &&.)
  "$@" || { echo "==> FAILED: $name"; status=1; }
  echo "==> $name: $((SECONDS - begin)) s"
}

# The display of the window under Wine: Xvfb on a free display number.
display_fd=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_fd" 2>/dev/null &
xvfb=$!
servers=()
cleanup() {
  local prefix
  for prefix in "${servers[@]}"; do WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
  rm -f "$display_fd"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$display_fd" ] && break; sleep 0.1; done
# Only the window's end-to-end test gets the display: console programs that
# see one race for the making of Wine's desktop when many start at once.
display=:$(head -n 1 "$display_fd")

# A prefix with a persistent server of its own: spares every test the start
# of one.
start_prefix() {
  local prefix=$PWD/$1
  shift
  mkdir -p "$prefix" && WINEPREFIX=$prefix "$wineserver" -p && servers+=("$prefix") &&
    scripts/wine-prefix.sh "$prefix" "$@"
}

windows_build() {
  cmake --preset windows >/dev/null && cmake --build --preset windows -j "$jobs"
}

# The window's end-to-end test on the display, in a prefix of its own with
# Wine's desktop (where console programs without a display may hang at exit).
windows_tests() {
  local failed=0
  start_prefix build/windows/wine &&
    ctest --preset windows -j "$jobs" -E '^window_lister_end_to_end$' || failed=1
  # Its desktop is made on the display, at the prefix's start.
  DISPLAY=$display start_prefix build/windows/wine-desktop --desktop &&
    DISPLAY=$display ctest --preset windows -R '^window_lister_end_to_end$' || failed=1
  return "$failed"
}

release_build() {
  cmake --preset windows-release >/dev/null && cmake --build --preset windows-release -j "$jobs"
}

# Only the system's own DLLs (msvcrt, kernel32, user32, gdi32 and the like):
# none of mingw's (libstdc++, libgcc, libwinpthread) and none of Qt's.
static_programs() {
  local program failed=0
  for program in build/windows-release/src/app/scanroll-list.exe build/windows-release/src/app/scanroll.exe; do
    if x86_64-w64-mingw32-objdump -p "$program" | grep -iE 'DLL Name: *(lib(stdc|gcc|winpthread)|Qt)'; then
      echo "$program needs DLLs that Windows does not have"
      failed=1
    fi
  done
  # The window is a program of the graphical subsystem (no console beside it).
  local headers
  headers=$(x86_64-w64-mingw32-objdump -p build/windows-release/src/app/scanroll.exe)
  grep -qE '^Subsystem[[:space:]]+0*2[[:space:]]' <<<"$headers" ||
    { echo "scanroll.exe is no GUI program"; failed=1; }
  return "$failed"
}

release_lister_end_to_end() {
  start_prefix build/windows-release/wine &&
    WINEPREFIX=$PWD/build/windows-release/wine python3 tests/app/ListerPlatformEndToEndTest.py \
    windows "$wine" build/windows-release/src/app/scanroll-list.exe
}

packages() {
  scripts/make-windows-packages.sh build/windows-release &&
    WINEPREFIX=$PWD/build/windows-release/wine scripts/check-windows-installer.sh \
    build/windows-release/packages
}

step "Qt for Windows" scripts/build-qt-windows.sh -j "$jobs"
step "windows build" windows_build
step "windows tests under Wine" windows_tests
step "windows-release build" release_build
step "windows-release: no DLL of mingw or Qt" static_programs
step "windows-release: lister end to end under Wine" release_lister_end_to_end
step "installer and zip, the installer under Wine" packages
echo "==> Windows build and tests under Wine: $((SECONDS - start)) s"
exit "$status"
