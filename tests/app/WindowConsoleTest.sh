#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows test program of WindowConsoleTest.cpp under Wine on a
# terminal of its own (script's pseudo-terminal): only there does Wine give a
# console program a console that it can read back. GoogleTest's report comes
# from a file, as the terminal's output is full of the console's control
# sequences.
#
#   WindowConsoleTest.sh WINE-COMMAND... PROGRAM.exe
set -uo pipefail
report=$(mktemp --suffix=.xml)
trap 'rm -f "$report"' EXIT
command=$(printf '%q ' "$@")
script -qec "$command --gtest_output=xml:Z:$report" /dev/null >/dev/null
status=$?
if [ -s "$report" ]; then
  grep -Eo '<testcase name="[^"]*"|message="[^"]*"' "$report" | sed 's/&#x0A;/\n/g; s/&quot;/"/g'
else
  echo "no report from $*"
fi
exit "$status"
