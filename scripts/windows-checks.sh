#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build (mingw-w64) and its tests under Wine, for CI: installs the
# cross compiler and Wine, configures and builds the windows preset, makes the
# Wine prefix in the build folder, starts a wineserver of its own for the
# run, runs the tests and stops that wineserver again. Then the static
# scanroll-list.exe of the windows-release preset: it must need no DLL of the
# compiler, and its end-to-end test runs under Wine as well. Prints its time.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
scripts/install-deps.sh --windows

jobs=$(nproc)
export WINEPREFIX=$PWD/build/windows/wine WINEDEBUG=-all
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"

# A persistent server spares every test the start of its own; started first
# (before any Wine program starts one that lingers), it also serves the
# first run, which makes the prefix (about ten seconds).
mkdir -p "$WINEPREFIX"
"$wineserver" -p
LANG=de_DE.UTF-8 "$wine" wineboot --init >/dev/null 2>&1
status=0
ctest --preset windows -j "$jobs" || status=$?

cmake --preset windows-release >/dev/null
cmake --build --preset windows-release -j "$jobs"
release=build/windows-release/src/app/scanroll-list.exe
# Only the system's own DLLs (msvcrt, kernel32, shell32, ole32 and the like):
# none of mingw's (libstdc++, libgcc, libwinpthread).
if x86_64-w64-mingw32-objdump -p "$release" | grep -iE 'DLL Name: *lib(stdc|gcc|winpthread)'; then
  echo "$release needs mingw's DLLs"
  status=1
fi
python3 tests/app/ListerPlatformEndToEndTest.py windows "$wine" "$release" || status=$?
"$wineserver" -k || true
echo "==> Windows build and tests under Wine: $((SECONDS - start)) s"
exit "$status"
