#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a Wine prefix for running the Windows build (if it is not there yet)
# with the fonts a Windows system has where Wine has them: Tahoma and
# Marlett (the title bars' symbols), from Debian's fonts-wine, copied into
# C:\windows\Fonts (Qt does not see the Tahoma that Wine provides by
# itself, and falls back to a font too tall for the window's controls). With
# --desktop its windows open on a desktop of Wine's own, 1280 x 1024, as they
# would on Windows: with their frames, and whole on a display without a
# window manager (Xvfb), for screenshots. (The tests' prefixes have none:
# console programs there then hang at exit now and then.)
#
#   scripts/wine-prefix.sh PREFIX [--desktop]
#
# The caller starts the prefix's wineserver first, if it wants one that
# stays (wineserver -p), as scripts/windows-checks.sh does.
set -euo pipefail
prefix=$(realpath -m "${1:?usage: $0 PREFIX [--desktop]}")
desktop=${2:-}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
wine=/usr/lib/wine/wine64

mkdir -p "$prefix"
# Made, or started (its services), before any program runs: the first of
# several programs that start at once on a fresh server may otherwise hang.
if [ ! -f "$prefix/system.reg" ]; then
  LANG=de_DE.UTF-8 "$wine" wineboot --init >/dev/null 2>&1
else
  "$wine" wineboot >/dev/null 2>&1
fi
# The profile's own folders stay inside the prefix: Wine links Desktop,
# Documents, Downloads and the like to the host user's home, where the
# programs and tests run here would read and write that user's files.
for folder in "$prefix"/drive_c/users/*/*; do
  if [ -L "$folder" ]; then
    rm "$folder" && mkdir "$folder"
  fi
done
if [ "$desktop" = --desktop ]; then
  "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
fi
fonts=$prefix/drive_c/windows/Fonts
mkdir -p "$fonts"
# Liberation Mono, from fonts-liberation, stands in for Courier New, which
# Wine lacks; the window's tests draw with these fonts too (QT_QPA_FONTDIR).
for font in /usr/share/wine/fonts/{tahoma,tahomabd,marlett}.ttf \
  /usr/share/fonts/truetype/liberation/LiberationMono-{Regular,Bold}.ttf; do
  [ -f "$font" ] || { echo "no $font: run scripts/install-deps.sh --windows" >&2; exit 1; }
  cmp -s "$font" "$fonts/$(basename "$font")" || cp "$font" "$fonts/"
done
