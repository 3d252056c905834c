#!/usr/bin/env bash
# The real program under Xvfb on a fixture folder: it shows the first
# listing, closes through the window's normal close and leaves the settings
# file behind: the fixture as its folder, the defaults otherwise.
set -euo pipefail
program=$1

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
# UTF-8, the locale's character set here, begins with its byte-order mark.
printf '\xEF\xBB\xBF[Config]\r\nDirectory=%s\r\n' "$work/fixture" >"$work/expected"
printf '%s\r\n' 'Filename=' 'Filter=alle (*.*)|*.*' 'FilterIndex=0' 'Hidden=0' 'System=0' \
  'Subdirectories=1' 'SubDirLevels=-1' 'OnlyDirectories=0' 'IndentDirectories=1' 'SizeMode=1' \
  'NameCol=-20' 'SizeCol=10' 'TimeStampCol=16' 'AttributesCol=4' '' >>"$work/expected"
if ! cmp "$work/expected" "$ini"; then
  diff <(od -c "$work/expected") <(od -c "$ini") >&2 || true
  exit 1
fi
echo "settings file as expected: $ini"
