#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test program under Wine with Qt Test's report written to a
# file (under Wine its standard output stays empty), then shows the report.
# A GoogleTest program leaves the option to Qt, which ignores it.
#
#   QtTestUnderWine.sh WINE-COMMAND... PROGRAM.exe
set -uo pipefail
report=$(mktemp)
trap 'rm -f "$report"' EXIT
"$@" -o "Z:$report,txt"
status=$?
cat "$report"
exit "$status"
