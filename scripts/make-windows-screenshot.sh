#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the Windows window under Wine, in German and in English: the
# windows-release scanroll.exe on a small sample tree with the size and date
# columns, on Wine's own desktop on an Xvfb display, as PNG files.
#
#   scripts/make-windows-screenshot.sh [PROGRAM.exe [OUT]]
#
# PROGRAM defaults to build/windows-release/src/app/scanroll.exe, OUT to
# build/windows-release/screenshots (window-de.png, window-en.png). The
# prefix is one of the script's own, with Wine's desktop (scripts/wine-prefix.sh
# --desktop).
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/windows-release/src/app/scanroll.exe}")
out=$(realpath -m "${2:-build/windows-release/screenshots}")
[ -f "$program" ] || { echo "no $program (build the windows-release preset first)" >&2; exit 1; }
mkdir -p "$out"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all
display_fd=$work/display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_fd" 2>/dev/null &
xvfb=$!
trap '"$wineserver" -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$display_fd" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$display_fd")
scripts/wine-prefix.sh "$WINEPREFIX" --desktop

# The sample tree, with fixed sizes and times.
root=$work/Projekte
for entry in "Angebot 2026.pdf:48213" "Notizen.txt:1822" "Bilder/Titel.png:734115" \
  "Bilder/Plan.png:219004" "Berichte/März.odt:30466" "Berichte/April.odt:28817"; do
  mkdir -p "$root/$(dirname "${entry%:*}")"
  truncate -s "${entry##*:}" "$root/${entry%:*}"
  touch -d '2026-11-03 09:41' "$root/${entry%:*}"
done
shown="Z:$(printf '%s' "$root" | tr / '\\')"
appdata=$(LANG=de_DE.UTF-8 "$wine" cmd /c 'echo %APPDATA%' | tr -d '\r')
settings=$WINEPREFIX/drive_c/$(printf '%s' "${appdata#[Cc]:\\}" | tr '\\' /)/Tovarin-Tools

for language in de en; do
  locale=de_DE.UTF-8 filters='alle (*.*)|*.*|Dokumente (*.pdf;*.odt)|*.pdf;*.odt'
  if [ "$language" = en ]; then
    locale=en_US.UTF-8 filters='all files (*.*)|*.*|documents (*.pdf;*.odt)|*.pdf;*.odt'
  fi
  # The settings in the ANSI code page (1252) of both locales.
  mkdir -p "$settings"
  printf '[Config]\r\nDirectory=%s\r\nFilter=%s\r\nFilterIndex=0\r\nNameCol=-26\r\nSizeCol=-10\r\nTimeStampCol=-16\r\nAttributesCol=4\r\n' \
    "$shown" "$filters" | iconv -f UTF-8 -t CP1252 >"$settings/scanroll.ini"
  "$wineserver" -k 2>/dev/null || true  # a new locale needs a new server
  LANG=$locale LC_ALL=$locale TZ=Europe/Berlin "$wine" "$program" &
  window=$!
  sleep 15  # Wine's desktop, the window and its first listing
  import -window root "$out/window-$language.png"
  kill "$window" 2>/dev/null || true
  "$wineserver" -k 2>/dev/null || true
  wait "$window" 2>/dev/null || true
  echo "$out/window-$language.png"
done
