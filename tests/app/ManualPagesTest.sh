#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built manual pages render without a warning (man, mandoc's lint), and
# both pages of the lister, English and German, name every long option of
# its --help; with the window built, both pages of the window every option
# of the window's --help.
set -euo pipefail
pages=$1   # the build's docs/man folder
lister=$2
window=${3:-}
failures=0

for page in scanroll-list.1 scanroll.1 de/scanroll-list.1 de/scanroll.1; do
  file=$pages/$page.gz
  [ -f "$file" ] || { echo "FAIL no page $file" >&2; failures=$((failures + 1)); continue; }
  lint=$(zcat "$file" | mandoc -T lint -W warning 2>&1 || true)
  [ -z "$lint" ] || { echo "FAIL $page: $lint" >&2; failures=$((failures + 1)); }
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || { echo "FAIL $page: $warnings" >&2; failures=$((failures + 1)); }
done

# describe PAGE OPTION...: the rendered PAGE names every OPTION.
describe() {
  local page=$1 text option
  shift
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$pages/$page.gz" 2>/dev/null)
  for option in "$@"; do
    grep -q -- "$option\b" <<<"$text" || {
      echo "FAIL $page does not describe $option" >&2
      failures=$((failures + 1))
    }
  done
}

mapfile -t options < <("$lister" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ ${#options[@]} -gt 10 ] || { echo "FAIL: no options read from --help" >&2; exit 1; }
describe scanroll-list.1 "${options[@]}"
describe de/scanroll-list.1 "${options[@]}"

if [ -n "$window" ]; then
  # Its options (not the lister's, which its text names).
  mapfile -t window_options < <(env -u DISPLAY "$window" --help | grep -oE -- '^ +--[a-z][a-z-]*' |
    tr -d ' ' | sort -u)
  [ ${#window_options[@]} -ge 2 ] || { echo "FAIL: no options read from scanroll --help" >&2; exit 1; }
  describe scanroll.1 "${window_options[@]}"
  describe de/scanroll.1 "${window_options[@]}"
fi

[ "$failures" = 0 ] || exit 1
echo "manual pages: 4 pages without warnings, ${#options[@]} options described"
