#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb on a fixture folder: it shows the first
# listing, closes through the window's normal close and leaves the settings
# file behind: the fixture as its folder, the defaults otherwise.
set -euo pipefail
program=$1
data=$(cd "$(dirname "${BASH_SOURCE[0]}")/../data" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config" "$work/fixture/unter"
printf 'eins' >"$work/fixture/eins.txt"
printf 'zwei' >"$work/fixture/unter/zwei.txt"

export HOME=$work/home XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8
export SCANROLL_TEST_CLOSE_AFTER_LISTING=1
unset XDG_RUNTIME_DIR
timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$work/fixture"

ini=$work/config/Tovarin-Tools/scanroll.ini
[ -f "$ini" ] || { echo "no settings file written: $ini" >&2; exit 1; }
# The defaults as the window writes them (shared with the window's own
# tests), with the fixture as the folder. UTF-8, the locale's character set
# here, begins with its byte-order mark.
folder=$(printf '%s' "$work/fixture" | sed 's/[&|\\]/\\&/g')
printf '\xEF\xBB\xBF' >"$work/expected"
sed "s|@FOLDER@|$folder|" "$data/default-settings.ini" >>"$work/expected"
if ! cmp "$work/expected" "$ini"; then
  diff <(od -c "$work/expected") <(od -c "$ini") >&2 || true
  exit 1
fi
echo "settings file as expected: $ini"
