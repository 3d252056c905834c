#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fetches a Debian source package, Debian's patches applied, and puts the
# unpacked tree at a destination (replacing what is there):
#
#   scripts/fetch-debian-source.sh PACKAGE VERSION DESTINATION
#
# apt fetches it with a source list of its own, made from the machine's own
# apt sources (their mirror, their keys, the proxy of apt's configuration):
# each entry of this Debian release's suites, as a deb-src entry. The
# system's lists and configuration stay as they are. Needs root (apt's
# download user must read the work folder) and dpkg-dev.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 PACKAGE VERSION DESTINATION" >&2
  exit 2
fi
package=$1 version=$2 destination=$3

if [ "$(id -u)" -ne 0 ]; then
  echo "Fetching Debian's source of $package needs root: run as root" >&2
  echo "  $0 $*" >&2
  exit 1
fi

# The release's suites: the codename and its updates (bookworm,
# bookworm-updates, bookworm-security); entries of other archives (a vendor's
# repository) have no such source packages and stay out.
codename=$(. /etc/os-release && printf '%s' "${VERSION_CODENAME:-}")
if [ -z "$codename" ]; then
  echo "No release codename in /etc/os-release" >&2
  exit 1
fi

# The system's source list and its parts folder, as apt's configuration has them.
eval "$(apt-config shell list Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d)"

# deb822 stanzas (*.sources): an enabled stanza of type deb becomes one of type
# deb-src with its other fields as they are, the suites cut to the release's.
deb822_sources() {
  awk -v codename="$codename" '
    function release_suites(value,   n, i, out, suites) {
      n = split(value, suites, /[ \t]+/)
      out = ""
      for (i = 1; i <= n; i++)
        if (suites[i] == codename || index(suites[i], codename "-") == 1)
          out = out " " suites[i]
      return substr(out, 2)
    }
    function flush(   i) {
      if (types ~ /(^|[ \t])deb([ \t]|$)/ && tolower(enabled) != "no" && suites != "") {
        print "Types: deb-src"
        print "Suites: " suites
        for (i = 1; i <= nkept; i++) print kept[i]
        print ""
      }
      types = ""; enabled = ""; suites = ""; nkept = 0; field = ""
    }
    /^#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^[ \t]/ { if (field != "drop") kept[++nkept] = $0; next }
    {
      split($0, parts, ":")
      field = tolower(parts[1])
      value = substr($0, length(parts[1]) + 2)
      sub(/^[ \t]+/, "", value); sub(/[ \t]+$/, "", value)
      if (field == "types") { types = value; field = "drop" }
      else if (field == "enabled") { enabled = value; field = "drop" }
      else if (field == "suites") { suites = release_suites(value); field = "drop" }
      else kept[++nkept] = $0
    }
    END { flush() }
  ' "$@"
}

# One-line entries (*.list): "deb [options] URI SUITE COMPONENT..." of the
# release's suites, as deb-src.
one_line_sources() {
  awk -v codename="$codename" '
    $1 != "deb" { next }
    {
      uri = 2
      if ($2 ~ /^\[/) { while (uri <= NF && $uri !~ /\]$/) uri++; uri++ }
      suite = uri + 1
      if ($suite == codename || index($suite, codename "-") == 1) {
        $1 = "deb-src"
        print
      }
    }
  ' "$@"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"  # apt fetches as its own user
mkdir -p "$work/lists/partial" "$work/parts"

[ -f "$list" ] && one_line_sources "$list" >"$work/parts/system.list"
shopt -s nullglob
for part in "$parts"*.list; do
  one_line_sources "$part" >"$work/parts/$(basename "$part")"
done
for part in "$parts"*.sources; do
  deb822_sources "$part" >"$work/parts/$(basename "$part")"
done
shopt -u nullglob
if ! grep -qs . "$work"/parts/*; then
  echo "The apt sources name no entry of Debian $codename's suites: cannot fetch $package" >&2
  exit 1
fi

options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/parts"
  -o "Dir::State::Lists=$work/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
apt-get "${options[@]}" update -qq
mkdir "$work/source"
chmod 755 "$work/source"
(cd "$work/source" && apt-get "${options[@]}" source -qq "$package=$version" >"$work/source.log" 2>&1) || {
  cat "$work/source.log" >&2
  exit 1
}
# The one folder that dpkg-source unpacked, next to the downloaded files.
tree=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d)
if [ "$(printf '%s\n' "$tree" | wc -l)" -ne 1 ] || [ -z "$tree" ]; then
  echo "apt-get source $package=$version unpacked no single folder" >&2
  exit 1
fi
mkdir -p "$(dirname "$destination")"
rm -rf "$destination"
mv "$tree" "$destination"
