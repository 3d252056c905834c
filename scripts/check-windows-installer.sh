#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer and zip of scripts/make-windows-packages.sh, tested
# under Wine (WINEPREFIX: a prepared prefix, scripts/wine-prefix.sh):
#
# - the installer, run silently into a temporary folder (/S /D=), puts every
#   file of the zip there, a Start menu entry for the window and an
#   uninstaller registered under "Apps & features";
# - the installed scanroll-list.exe answers --version and lists a folder;
# - the uninstaller, run silently as registered, removes every installed
#   file, the folder, the entry and its registration, and leaves the user's
#   settings file.
#
#   scripts/check-windows-installer.sh PACKAGES
set -euo pipefail
cd "$(dirname "$0")/.."
packages=$(realpath "${1:?usage: $0 PACKAGES}")
: "${WINEPREFIX:?WINEPREFIX: the prefix to install into}"
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
wine=/usr/lib/wine/wine64
version=$(sed -n 's/^project(Scanroll VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
setup=$packages/scanroll-$version-setup.exe
zip=$packages/scanroll-$version-windows.zip

failures=0
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}

work=$(mktemp -d)
target=$(mktemp -d "$WINEPREFIX/drive_c/scanroll-install.XXXXXX")
trap 'rm -rf "$work" "$target"' EXIT
rmdir "$target"  # the installer makes it
windows_target="C:\\$(basename "$target")"

# What the zip holds is what the installer must put in place.
(cd "$work" && cmake -E tar xf "$zip")
(cd "$work/Scanroll" && find . -type f | sort) >"$work/expected"
[ -s "$work/expected" ] || fail "the zip holds no files"
grep -qx './scanroll.exe' "$work/expected" || fail "the zip lacks scanroll.exe"
grep -qx './licences/Qt-LGPL-3.0.txt' "$work/expected" || fail "the zip lacks Qt's licence"
for catalogue in scanroll_en qtbase_de; do
  grep -qx "./share/scanroll/translations/$catalogue.qm" "$work/expected" ||
    fail "the zip lacks the catalogue $catalogue.qm"
done

# A settings file of the user's, which uninstalling must leave alone.
appdata=$("$wine" cmd /c 'echo %APPDATA%' | tr -d '\r')
settings_folder=$WINEPREFIX/drive_c/$(printf '%s' "${appdata#[Cc]:\\}" | tr '\\' /)/Tovarin-Tools
mkdir -p "$settings_folder"
printf '[Config]\r\n' >"$settings_folder/scanroll.ini"

"$wine" "$setup" /S "/D=$windows_target" || fail "the installer exited with $?"
[ -d "$target" ] || { fail "nothing installed in $windows_target"; exit 1; }
(cd "$target" && find . -type f ! -name uninstall.exe | sort) >"$work/installed"
diff "$work/expected" "$work/installed" >&2 || fail "the installed files differ from the zip's"
[ -f "$target/uninstall.exe" ] || fail "no uninstall.exe"

# The installed lister runs, finds its folder and lists it.
listed=$("$wine" "$target/scanroll-list.exe" --version | tr -d '\r') || fail "scanroll-list --version"
[ "$listed" = "scanroll-list $version" ] || fail "scanroll-list --version: $listed"
listing=$("$wine" "$target/scanroll-list.exe" --no-subdirs --no-size --no-date --no-attr \
  "$windows_target" | tr -d '\r') || fail "scanroll-list on $windows_target"
grep -qx '  scanroll.exe *' <<<"$listing" || fail "the installed folder's listing: $listing"

# The Start menu entry (for all users: Wine's user has administrator rights)
# and the registration, which names the uninstaller.
programs=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
[ -f "$programs/Scanroll.lnk" ] || fail "no Start menu entry in $programs"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Scanroll'
"$wine" reg query "$key" /v DisplayVersion | tr -d '\r' | grep -q "REG_SZ *$version$" ||
  fail "no registration with version $version under $key"
# "C:\...\uninstall.exe" /AllUsers /S, as reg shows it (quotes escaped).
quiet=$("$wine" reg query "$key" /v QuietUninstallString | tr -d '\r' |
  sed -n 's/.*REG_SZ *//p' | sed 's/\\"/"/g')
uninstaller=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$quiet")
read -r -a arguments <<<"$(sed 's/^"[^"]*" *//' <<<"$quiet")"
[ "$uninstaller" = "$windows_target\uninstall.exe" ] || fail "QuietUninstallString: $quiet"

# The uninstaller copies itself away and returns at once: wait for the folder
# to go.
"$wine" "$uninstaller" "${arguments[@]}" || fail "the uninstaller exited with $?"
for _ in $(seq 120); do [ -e "$target" ] || break; sleep 0.5; done
if [ -e "$target" ]; then
  fail "left after uninstalling: $(cd "$target" && find . | tr '\n' ' ')"
fi
[ -e "$programs/Scanroll.lnk" ] && fail "the Start menu entry is left"
"$wine" reg query "$key" >/dev/null 2>&1 && fail "the registration is left"
[ -f "$settings_folder/scanroll.ini" ] || fail "uninstalling removed the user's settings"
rm -rf "$settings_folder"

echo "installer: $(stat -c %s "$setup") bytes, zip: $(stat -c %s "$zip") bytes"
[ "$failures" -eq 0 ]
