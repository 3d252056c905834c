#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built manual pages render without a warning (man, mandoc's lint), and
# both pages of the lister, English and German, name every long option of
# its --help.
set -euo pipefail
pages=$1   # the build's docs/man folder
lister=$2
failures=0

for page in scanroll-list.1 scanroll.1 de/scanroll-list.1 de/scanroll.1; do
  file=$pages/$page.gz
  [ -f "$file" ] || { echo "FAIL no page $file" >&2; failures=$((failures + 1)); continue; }
  lint=$(zcat "$file" | mandoc -T lint -W warning 2>&1 || true)
  [ -z "$lint" ] || { echo "FAIL $page: $lint" >&2; failures=$((failures + 1)); }
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || { echo "FAIL $page: $warnings" >&2; failures=$((failures + 1)); }
done

mapfile -t options < <("$lister" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ ${#options[@]} -gt 10 ] || { echo "FAIL: no options read from --help" >&2; exit 1; }
for page in scanroll-list.1 de/scanroll-list.1; do
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$pages/$page.gz" 2>/dev/null)
  for option in "${options[@]}"; do
    grep -q -- "$option\b" <<<"$text" || {
      echo "FAIL $page does not describe $option" >&2
      failures=$((failures + 1))
    }
  done
done

[ "$failures" = 0 ] || exit 1
echo "manual pages: 4 pages without warnings, ${#options[@]} options described"
