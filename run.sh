#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release configuration and starts Scanroll with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --build
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
if [ -x build/release/src/app/scanroll ]; then
  exec build/release/src/app/scanroll "$@"
fi
exec build/release/src/app/scanroll-list "$@"
