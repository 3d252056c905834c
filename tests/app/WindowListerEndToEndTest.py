#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real window and the lister on one fixture folder and one settings
file, on Linux (under Xvfb) and on Windows (under Wine, on the display that
the Windows checks started): the window lists the folder the settings name,
saves the listing as text through the save button's path (its test hook
answers the save dialog with the settings' file name) and closes. Then

- the saved listing has the bytes that scanroll-list writes with the same
  settings (--settings, -o), and
- the settings file written at exit has the bytes of the one read at start:
  what the window read it writes back unchanged, in the system's character
  set (UTF-8 with its byte-order mark on Linux, the ANSI code page on Windows).

Usage: WindowListerEndToEndTest.py linux WINDOW LISTER
       WindowListerEndToEndTest.py windows WINE WINDOW.exe LISTER.exe
Exits 77 (skipped) on Windows without a display."""
import os
import shutil
import subprocess
import sys
import tempfile

SYSTEM = sys.argv[1]
WINE = sys.argv[2:-2]
WINDOW, LISTER = (os.path.abspath(path) for path in sys.argv[-2:])
WHEN = 1703437509  # 2023-12-24 17:05:09 UTC, 18:05:09 in Berlin


def wine_prefix():
    # The emulator's command names it (env WINEPREFIX=... wine64), else the environment.
    for arg in WINE:
        if arg.startswith("WINEPREFIX="):
            return arg.split("=", 1)[1]
    return os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))


def windows_path(path):
    # Wine shows the host's "/" as the drive Z:.
    return "Z:" + path.replace("/", "\\")


SYSTEMS = {
    "linux": {"path": lambda path: path, "charset": "utf-8", "bom": b"\xef\xbb\xbf"},
    "windows": {"path": windows_path, "charset": "cp1252", "bom": b""},
}
P = SYSTEMS[SYSTEM]


def environment(base):
    env = {key: value for key, value in os.environ.items()
           if key in ("PATH", "WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "DISPLAY",
                      "XAUTHORITY", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")}
    env.update(LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8", TZ="Europe/Berlin",
               HOME=os.path.join(base, "home"), XDG_CONFIG_HOME=os.path.join(base, "config"))
    return env


def run(base, command, **options):
    return subprocess.run(command, cwd=base, env=environment(base), stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=150, **options)


def settings_folder(base):
    """Where the window and the lister keep the settings file."""
    if SYSTEM == "linux":
        return os.path.join(base, "config", "Tovarin-Tools")
    # The Wine user's roaming application data, C:\users\NAME\AppData\Roaming.
    r = run(base, WINE + ["cmd", "/c", "echo %APPDATA%"])
    appdata = r.stdout.decode("cp1252").strip()
    if r.returncode != 0 or not appdata.lower().startswith("c:\\"):
        sys.exit(f"no %APPDATA% from Wine: {r.stdout!r} {r.stderr!r}")
    drive_c = os.path.join(wine_prefix(), "drive_c")
    return os.path.join(drive_c, *appdata[3:].split("\\"), "Tovarin-Tools")


def make_tree(root):
    """daten: Müller.txt, .versteckt, eins.txt; unter/zwei.doc."""
    os.makedirs(os.path.join(root, "unter"))
    for name, size in (("Müller.txt", 5), (".versteckt", 0), ("eins.txt", 1234),
                       (os.path.join("unter", "zwei.doc"), 2)):
        path = os.path.join(root, name)
        with open(path, "wb") as f:
            f.write(b"x" * size)
        os.utime(path, (WHEN, WHEN))


def settings_bytes(folder, saved):
    # Not the defaults: hidden files, sizes in bytes, wider columns.
    lines = ["[Config]", f"Directory={folder}", f"Filename={saved}",
             "Filter=alle (*.*)|*.*", "FilterIndex=0", "Hidden=1", "System=0",
             "Subdirectories=1", "SubDirLevels=-1", "OnlyDirectories=0", "IndentDirectories=1",
             "SizeMode=0", "NameCol=-24", "SizeCol=12", "TimeStampCol=20", "AttributesCol=4",
             ""]  # the section ends with an empty line
    return P["bom"] + "".join(line + "\r\n" for line in lines).encode(P["charset"])


def main():
    if SYSTEM == "windows" and not os.environ.get("DISPLAY"):
        print("skipped: the window under Wine needs a display (DISPLAY)")
        return 77
    failures = []
    with tempfile.TemporaryDirectory(prefix="scanroll-window-e2e-") as base:
        os.makedirs(os.path.join(base, "home"))
        root = os.path.join(base, "daten")
        make_tree(root)
        saved = os.path.join(base, "Liste.txt")
        by_lister = os.path.join(base, "lister.txt")
        folder = settings_folder(base)
        os.makedirs(folder, exist_ok=True)
        ini = os.path.join(folder, "scanroll.ini")
        settings = settings_bytes(P["path"](root), P["path"](saved))
        with open(ini, "wb") as f:
            f.write(settings)
        try:
            r = run(base, WINE + [LISTER, f"--settings={P['path'](ini)}", "-o", P["path"](by_lister)])
            if r.returncode != 0:
                failures.append(f"lister: exit {r.returncode}: {r.stderr!r}")

            window = [WINDOW]
            if SYSTEM == "linux":
                window = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", WINDOW]
            env_hook = {"SCANROLL_TEST_SAVE_AFTER_LISTING": P["path"](saved)}
            r = subprocess.run(WINE + window, cwd=base, env={**environment(base), **env_hook},
                               stdin=subprocess.DEVNULL, capture_output=True, timeout=150)
            if r.returncode != 0:
                failures.append(f"window: exit {r.returncode}: {r.stderr!r}")

            def read(path):
                if not os.path.exists(path):
                    failures.append(f"not written: {path}")
                    return None
                with open(path, "rb") as f:
                    return f.read()

            listing, expected = read(saved), read(by_lister)
            if listing is not None and expected is not None and listing != expected:
                failures.append(f"the window's listing differs from the lister's:\n"
                                f"  window: {listing!r}\n  lister: {expected!r}")
            if expected is not None and "Müller.txt".encode(P["charset"]) not in expected:
                failures.append(f"the listing lacks Müller.txt in {P['charset']}: {expected!r}")
            written = read(ini)
            if written is not None and written != settings:
                failures.append(f"the settings file written at exit differs from the one read:\n"
                                f"  read:    {settings!r}\n  written: {written!r}")
        finally:
            if SYSTEM == "windows":
                shutil.rmtree(folder, ignore_errors=True)
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
