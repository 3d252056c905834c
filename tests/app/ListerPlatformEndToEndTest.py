#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the built scanroll-list on one fixture tree, the same on Linux and on
Windows (under Wine), with a German locale and the zone Europe/Berlin, and
compares its bytes with the listing expected on that system. Every place
where the two systems' listings differ is a row of PLATFORMS below; outside
those rows the bytes must be the same.

Usage: ListerPlatformEndToEndTest.py linux LISTER
       ListerPlatformEndToEndTest.py windows WINE LISTER.exe"""
import json
import os
import stat
import subprocess
import sys
import tempfile

SYSTEM = sys.argv[1]
COMMAND = sys.argv[2:-1] + [os.path.abspath(sys.argv[-1])]  # run in the fixture
WINTER = 1703437509  # 2023-12-24 17:05:09 UTC, 18:05:09 in Berlin
SUMMER = 1720942205  # 2024-07-14 07:30:05 UTC, 09:30:05 in Berlin (summer time)
failures = []


def windows_path(path):
    # Wine shows the host's "/" as the drive Z:.
    return "Z:" + path.replace("/", "\\")


# What differs between the systems, and nothing else.
PLATFORMS = {
    "linux": {
        # Paths as the system writes them.
        "path": lambda path: path,
        "delimiter": "/",
        # The locale's short date: "%d.%m.%Y" on Linux; Wine's de-DE picture
        # is "d.M.yyyy" (Windows itself has "dd.MM.yyyy"), so a day or month
        # below ten loses its zero there.
        "summer_date": "14.07.2024",
        # The text listing in the locale's character set: UTF-8 on Linux,
        # with the byte-order mark; the ANSI code page 1252 on Windows, which
        # has none (and holds "ü" as one byte).
        "charset": "utf-8",
        "bom": b"\xef\xbb\xbf",
        # Attributes (read-only, archive, hidden, system): Linux has no
        # attribute bits; read-only is the missing write bit and hidden a
        # leading ".". Windows reports its real bits: files are made with
        # the archive bit, and Wine (not Windows) marks dot-files hidden.
        "attributes": {"b.txt": "r---", "Müller.txt": "----", ".versteckt": "--h-",
                       "c.doc": "----", "Sommer.txt": "----"},
    },
    "windows": {
        "path": windows_path,
        "delimiter": "\\",
        "summer_date": "14.7.2024",
        "charset": "cp1252",
        "bom": b"",
        "attributes": {"b.txt": "ra--", "Müller.txt": "-a--", ".versteckt": "-ah-",
                       "c.doc": "-a--", "Sommer.txt": "-a--"},
    },
}
P = PLATFORMS[SYSTEM]


def check(condition, message):
    if not condition:
        failures.append(message)


def make_file(path, size, when=WINTER):
    with open(path, "wb") as f:
        f.write(b"x" * size)
    os.utime(path, (when, when))


def make_tree(root):
    """daten: b.txt (read-only), Müller.txt, .versteckt, Sommer.txt; sub/c.doc."""
    os.makedirs(os.path.join(root, "sub"))
    make_file(os.path.join(root, "b.txt"), 1234)
    make_file(os.path.join(root, "Müller.txt"), 5)
    make_file(os.path.join(root, ".versteckt"), 0)
    make_file(os.path.join(root, "Sommer.txt"), 3, SUMMER)
    make_file(os.path.join(root, "sub", "c.doc"), 2)
    os.chmod(os.path.join(root, "b.txt"), stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)


def run(base, args):
    env = {key: value for key, value in os.environ.items()
           if key in ("PATH", "WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "ASAN_OPTIONS",
                      "UBSAN_OPTIONS", "LSAN_OPTIONS")}
    env.update(LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8", TZ="Europe/Berlin",
               HOME=os.path.join(base, "home"))
    return subprocess.run(COMMAND + args, cwd=base, env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=120)


def text_listing(lines):
    """The saved listing's bytes: the mark where the charset has one, CR LF."""
    return P["bom"] + "".join(line + "\r\n" for line in lines).encode(P["charset"])


def main():
    with tempfile.TemporaryDirectory(prefix="scanroll-e2e-") as base:
        os.makedirs(os.path.join(base, "home"))
        root = os.path.join(base, "daten")
        make_tree(root)
        shown = P["path"](root)
        sub = shown + P["delimiter"] + "sub"
        attr = P["attributes"]

        # All columns, hidden files included.
        r = run(base, ["--size", "--date=21", "--attr=5", "-H", "daten"])
        check(r.returncode == 0, f"listing: exit {r.returncode}: {r.stderr!r}")
        expected = text_listing([
            f"==> {shown}",
            f"  .versteckt              0 B 24.12.2023 18:05:09  {attr['.versteckt']}",
            f"  b.txt              1,21 KiB 24.12.2023 18:05:09  {attr['b.txt']}",
            f"  Müller.txt              5 B 24.12.2023 18:05:09  {attr['Müller.txt']}",
            f"  Sommer.txt              3 B {P['summer_date']:>10} 09:30:05  {attr['Sommer.txt']}",
            "",
            f" ==> {sub}",
            f"   c.doc                   2 B 24.12.2023 18:05:09  {attr['c.doc']}",
        ])
        check(r.stdout == expected, f"listing:\n{r.stdout!r}\nexpected\n{expected!r}")
        # The status in the system's character set with LF, as every message.
        check(r.stderr == "2 Verzeichnisse durchsucht\n5 Dateien gefunden\n".encode(),
              f"status: {r.stderr!r}")

        # Folder totals.
        r = run(base, ["--totals", "--size", root])
        expected = text_listing([
            f"==> {shown}",
            "  b.txt              1,21 KiB ",
            "  Müller.txt              5 B ",
            "  Sommer.txt              3 B ",
            "   3 Dateien, 1,21 KiB",
            "",
            f" ==> {sub}",
            "   c.doc                   2 B ",
            "    1 Datei, 2 B",
            "",
            "Gesamt: 4 Dateien in 2 Verzeichnissen, 1,21 KiB",
        ])
        check(r.returncode == 0 and r.stdout == expected,
              f"totals:\n{r.stdout!r}\nexpected\n{expected!r}")

        # CSV: UTF-8 with its mark and CR LF on both systems, ";" beside the
        # decimal comma; a "'" before an attribute field that starts with "-".
        r = run(base, ["--format=csv", "--size", "--date", "--attr", "-H", root])
        rows = [["Verzeichnis", "Name", "Größe", "Geändert", "Attribute"],
                [shown, ".versteckt", "0", "2023-12-24 18:05:09", attr[".versteckt"]],
                [shown, "b.txt", "1234", "2023-12-24 18:05:09", attr["b.txt"]],
                [shown, "Müller.txt", "5", "2023-12-24 18:05:09", attr["Müller.txt"]],
                [shown, "Sommer.txt", "3", "2024-07-14 09:30:05", attr["Sommer.txt"]],
                [sub, "c.doc", "2", "2023-12-24 18:05:09", attr["c.doc"]]]
        expected = b"\xef\xbb\xbf" + "".join(
            ";".join("'" + f if f.startswith("-") else f for f in row) + "\r\n"
            for row in rows).encode()
        check(r.returncode == 0 and r.stdout == expected,
              f"csv:\n{r.stdout!r}\nexpected\n{expected!r}")

        # JSON Lines: UTF-8 and LF on both systems.
        r = run(base, ["--format=jsonl", root])
        objects = [json.loads(line) for line in r.stdout.decode().splitlines()]
        check(r.returncode == 0 and objects == [
            {"folder": shown, "name": "b.txt"}, {"folder": shown, "name": "Müller.txt"},
            {"folder": shown, "name": "Sommer.txt"}, {"folder": sub, "name": "c.doc"}],
            f"jsonl: {r.stdout!r}")
        check(b"\r" not in r.stdout, f"jsonl has CR: {r.stdout!r}")

        # -o replaces the file once the listing is complete, and leaves no
        # temporary file beside it. One folder alone has no header line.
        out = os.path.join(base, "liste.txt")
        with open(out, "wb") as f:
            f.write(b"alt\n")
        r = run(base, ["-R", "-q", "-o", "liste.txt", root])
        with open(out, "rb") as f:
            written = f.read()
        expected = text_listing(["  b.txt              ",
                                 "  Müller.txt         ", "  Sommer.txt         "])
        check(r.returncode == 0 and r.stderr == b"", f"-o: exit {r.returncode}: {r.stderr!r}")
        check(written == expected, f"-o wrote\n{written!r}\nexpected\n{expected!r}")
        left = sorted(n for n in os.listdir(base) if n not in ("home", "daten", "liste.txt"))
        check(left == [], f"-o left {left}")

        # A read-only target is refused on both systems (Wine would replace
        # it), before the walk, and stays as it was.
        os.chmod(out, stat.S_IRUSR)
        r = run(base, ["-o", "liste.txt", root])
        with open(out, "rb") as f:
            kept = f.read()
        check(r.returncode == 1 and kept == expected,
              f"read-only -o: exit {r.returncode}, file {kept!r}")
        check(r.stderr.startswith(f'scanroll-list: Datei "liste.txt" kann nicht erstellt werden. '
                                  .encode(P["charset"])), f"read-only -o: {r.stderr!r}")

        # A folder that is not there.
        r = run(base, ["nichtda"])
        check(r.returncode == 1 and r.stdout == b"" and r.stderr.startswith(
            b'scanroll-list: Verzeichnis "nichtda" kann nicht gelesen werden: '),
            f"missing folder: exit {r.returncode}: {r.stderr!r}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


sys.exit(main())
