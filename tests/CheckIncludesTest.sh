#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The include check refuses each way out of a layer's include folders and
# lets the includes the code uses through.
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/listing"
failures=0

expect() {
  local outcome=$1 line=$2
  printf '%s\n' "// SPDX-License-Identifier: GPL-3.0-or-later" "$line" >"$work/src/listing/Case.cpp"
  if bash "$check" "$work" >/dev/null 2>&1; then got=passes; else got=refused; fi
  if [ "$got" != "$outcome" ]; then
    echo "FAIL: $line $got, expected $outcome"
    failures=$((failures + 1))
  fi
}

expect refused '#include "../settings/Settings.h"'
expect refused '#include "listing/../settings/Settings.h"'
expect refused '#include <../settings/Settings.h>'
expect refused '  #  include "sub/.."'
expect refused '#include "/work/src/settings/Settings.h"'
expect refused '#include "C:\src\settings\Settings.h"'
expect refused '#include "listing\..\settings\Settings.h"'
expect passes '#include "settings/Settings.h"'
expect passes '#include "ScanResultCounts.h"'
expect passes '#include <gtest/gtest.h>'
expect passes '#include "a..b.h"'
expect passes '// #include "../in/a/comment.h" is no include'

# The offending file and line are named.
printf '%s\n' '#include "../x.h"' >"$work/src/listing/Case.cpp"
named=$(bash "$check" "$work" 2>&1 || true)
if [[ "$named" != *'src/listing/Case.cpp:1:#include "../x.h"'* ]]; then
  echo "FAIL: the offending file and line are not named"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "include check: every case as expected"
exit "$failures"
