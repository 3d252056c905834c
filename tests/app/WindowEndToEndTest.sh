#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb on a fixture folder, started as the desktop
# entry's Exec line starts it for a folder ("Open with" in a file manager):
# it shows the first listing, closes through the window's normal close and
# leaves the settings file behind: the fixture as its folder, the defaults
# otherwise. Then --help and --version, which print without a display, and a
# folder named "--help", which is opened like any other.
set -euo pipefail
program=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
data=$here/../data
entry=$here/../../src/app/desktop/io.github.tovarin_tools.Scanroll.desktop

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config" "$work/fixture/unter"
printf 'eins' >"$work/fixture/eins.txt"
printf 'zwei' >"$work/fixture/unter/zwei.txt"

export HOME=$work/home XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8
export SCANROLL_TEST_CLOSE_AFTER_LISTING=1
unset XDG_RUNTIME_DIR
ini=$work/config/Tovarin-Tools/scanroll.ini

fail() {
  echo "FAIL $*" >&2
  exit 1
}

# The window on FOLDER, closed after its first listing; the settings file
# it leaves must be the defaults with FOLDER as the folder.
check_window_opens() {
  local folder=$1
  shift
  rm -f "$ini"
  timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  [ -f "$ini" ] || fail "no settings file written: $ini"
  # The defaults as the window writes them (shared with the window's own
  # tests), with the folder. UTF-8, the locale's character set here, begins
  # with its byte-order mark.
  local escaped
  escaped=$(printf '%s' "$folder" | sed 's/[&|\\]/\\&/g')
  printf '\xEF\xBB\xBF' >"$work/expected"
  sed "s|@FOLDER@|$escaped|" "$data/default-settings.ini" >>"$work/expected"
  if ! cmp "$work/expected" "$ini"; then
    diff <(od -c "$work/expected") <(od -c "$ini") >&2 || true
    exit 1
  fi
  echo "settings file as expected: $ini"
}

# The entry declares folders and passes the one it is given as %f (a single
# path, which no shell splits): its Exec line, run with the fixture.
grep -qx 'MimeType=inode/directory;' "$entry" || fail "the desktop entry declares no folder type"
read -r -a command <<<"$(sed -n 's/^Exec=//p' "$entry")"
[ "${command[0]}" = scanroll ] || fail "the desktop entry runs ${command[0]}"
command[0]=$program
for i in "${!command[@]}"; do
  [ "${command[$i]}" != %f ] || command[i]=$work/fixture
done
[[ " ${command[*]} " == *" $work/fixture "* ]] || fail "the desktop entry passes no folder (%f)"
check_window_opens "$work/fixture" "${command[@]}"

# --help and --version: printed, exit status 0, no display needed.
usage=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help) || fail "--help: exit status $?"
[ "$(head -n 1 <<<"$usage")" = "Aufruf: scanroll [VERZEICHNIS]" ] || fail "--help: $usage"
english=$(env -u DISPLAY -u LC_ALL -u LANGUAGE LANG=en_US.UTF-8 "$program" --help | head -n 1)
[ "$english" = "Usage: scanroll [FOLDER]" ] || fail "--help in English: $english"
version=$(env -u DISPLAY "$program" --version) || fail "--version: exit status $?"
[[ $version =~ ^scanroll\ [0-9]+\.[0-9]+$ ]] || fail "--version: $version"

# A folder named "--help" in the current folder is opened, not the usage.
mkdir "$work/--help"
(cd "$work" && check_window_opens "$work/--help" "$program" --help)
