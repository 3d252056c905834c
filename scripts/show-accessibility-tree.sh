#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the window's accessibility tree as a screen reader reads it over
# AT-SPI: the window under Xvfb in a D-Bus session of its own, with the
# accessibility bus, and pyatspi walking the tree (role, name, description).
# A check by hand; scripts/install-deps.sh installs what it needs.
#
#   scripts/show-accessibility-tree.sh [PROGRAM [FOLDER [LANG]]]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/test/src/app/scanroll}")
folder=${2:-$PWD/src}
lang=${3:-de_DE.UTF-8}
[ -x "$program" ] || { echo "no program $program" >&2; exit 1; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config"
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || { echo "at-spi-bus-launcher is missing (scripts/install-deps.sh)" >&2; exit 1; }

env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/config" LANG="$lang" \
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0 \
  xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c '
    "$1" --launch-immediately &
    bus=$!
    sleep 1
    "$2" "$3" >/dev/null 2>&1 &
    window=$!
    sleep 4
    /usr/bin/python3 - <<"PY"
import pyatspi

def walk(node, depth):
    try:
        role = node.getRoleName()
        name = node.name or ""
        description = node.description or ""
        focusable = node.getState().contains(pyatspi.STATE_FOCUSABLE)
    except Exception as error:  # a node that went away meanwhile
        print("  " * depth + "? " + str(error))
        return
    mark = "*" if focusable else " "
    line = "  " * depth + mark + " " + role + ": " + repr(name)
    if description:
        line += "  — " + repr(description)
    print(line)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1)

desktop = pyatspi.Registry.getDesktop(0)
for i in range(desktop.childCount):
    app = desktop.getChildAtIndex(i)
    if app is not None and app.name.startswith("scanroll"):
        walk(app, 0)
PY
    kill $window $bus 2>/dev/null || true
    wait $window 2>/dev/null || true
  ' _ "$launcher" "$program" "$folder"
