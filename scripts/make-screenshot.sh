#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the screenshots of the window that the AppStream data shows: the
# window under Xvfb on a small sample tree, with the size and date columns,
# once in English and once in German, stored as PNG files in data/screenshots.
#
#   scripts/make-screenshot.sh [PROGRAM]
#
# PROGRAM defaults to the release build's scanroll (./run.sh builds it). The
# sample user's home is /home/anna on an empty /home of the script's own
# (a private mount namespace; run as root), so that the folder tree shows
# nothing of the machine's own homes and temporary folders.
set -euo pipefail
if [ "${SCANROLL_SCREENSHOT_NAMESPACE:-}" != 1 ]; then
  "$(dirname "$0")/install-deps.sh" --test  # Xvfb, xdotool, ImageMagick's import
  exec env SCANROLL_SCREENSHOT_NAMESPACE=1 unshare --mount --propagation private "$0" "$@"
fi
mount -t tmpfs scanroll-screenshot /home
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/release/src/app/scanroll}")
[ -x "$program" ] || { echo "no program $program (build the release preset first)" >&2; exit 1; }
out=$PWD/data/screenshots
mkdir -p "$out"

work=/home

# The sample tree, with fixed sizes and times so that every run shows the same.
make_tree() {
  local root=$1
  shift
  local entry size
  for entry in "$@"; do
    size=${entry##*:}
    mkdir -p "$root/$(dirname "${entry%:*}")"
    truncate -s "$size" "$root/${entry%:*}"
    touch -d '2026-11-03 09:41' "$root/${entry%:*}"
  done
  find "$root" -type d -exec touch -d '2026-11-03 09:41' {} +
}

# shot LANGUAGE LOCALE FILE TREE-ENTRIES...
shot() {
  local language=$1 locale=$2 file=$3 folder=$4
  shift 4
  local home=$work/anna config=$work/anna/.config
  rm -rf "$home"
  mkdir -p "$home/Desktop" "$config/Tovarin-Tools"
  printf 'XDG_DESKTOP_DIR="$HOME/Desktop"\n' >"$config/user-dirs.dirs"
  local root=$home/Desktop/$folder
  make_tree "$root" "$@"
  local filters='all files (*.*)|*.*|documents (*.pdf;*.odt)|*.pdf;*.odt'
  [ "$language" = de ] && filters='alle (*.*)|*.*|Dokumente (*.pdf;*.odt)|*.pdf;*.odt'
  printf '[Config]\r\nDirectory=%s\r\nFilter=%s\r\nFilterIndex=0\r\nNameCol=-26\r\nSizeCol=-10\r\nTimeStampCol=-16\r\nAttributesCol=4\r\n' \
    "$root" "$filters" >"$config/Tovarin-Tools/scanroll.ini"

  env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$config" LANG="$locale" TZ=Europe/Berlin \
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
      "$1" "$2" &
      pid=$!
      for _ in $(seq 50); do
        window=$(xdotool search --onlyvisible --class scanroll 2>/dev/null | head -n 1) && [ -n "$window" ] && break
        sleep 0.2
      done
      sleep 2  # the first listing and the folder tree settle
      import -window "$window" "$3"
      kill "$pid"
      wait "$pid" || true
    ' shot "$program" "$root" "$file"
  echo "screenshot: $file"
}

shot en en_US.UTF-8 "$out/main-window.png" Projects \
  report-2026.pdf:734003 budget.ods:48211 notes.txt:2048 \
  photos/harbour.jpg:3145728 photos/lighthouse.jpg:2621440 \
  website/index.html:12877 website/style.css:4096
shot de de_DE.UTF-8 "$out/main-window-de.png" Projekte \
  bericht-2026.pdf:734003 haushalt.ods:48211 notizen.txt:2048 \
  fotos/hafen.jpg:3145728 fotos/leuchtturm.jpg:2621440 \
  webseite/index.html:12877 webseite/style.css:4096
