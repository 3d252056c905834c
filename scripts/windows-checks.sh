#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build (mingw-w64) and its tests under Wine, for CI: installs the
# cross compiler and Wine, configures and builds the windows preset, makes the
# Wine prefix in the build folder, starts a wineserver of its own for the
# run, runs the tests and stops that wineserver again. Prints its time.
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
"$wineserver" -k || true
echo "==> Windows build and tests under Wine: $((SECONDS - start)) s"
exit "$status"
