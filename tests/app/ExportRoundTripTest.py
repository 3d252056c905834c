#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the built scanroll-list's CSV with Python's csv module and its JSON
Lines with Python's json module, on a tree of awkward names, and compares
every row with what os.stat says of the files: names holding the separator,
quotes and line breaks, names that would start a spreadsheet formula, a name
that is not UTF-8, time stamps of summer and winter."""
import csv
import datetime
import io
import json
import os
import stat
import subprocess
import sys
import tempfile
import time

LISTER = sys.argv[1]
FORMULA_STARTS = ("=", "+", "-", "@", "\t", "\r")
failures = []

NAMES = [
    b"plain.txt", b"semi;colon.txt", b"comma,name.txt", b'quo"te.txt', b"line\nbreak.txt",
    b"=SUMME(A1).txt", b"+49 30.txt", b"-rf", b"@home", b"\ttab.txt", b"caf\xe9.txt",
    "Ärger.txt".encode(), "\U0001F600.png".encode(), b".versteckt",
]
SUMMER = 1720942205  # 2024-07-14 09:30:05 in Berlin
WINTER = 1703437509  # 2023-12-24 18:05:09 in Berlin


def check(condition, message):
    if not condition:
        failures.append(message)


def make_tree(root):
    """root and root/A, root/A B (siblings that interleave), root/A/tief."""
    folders = [b"", b"A", b"A B", b"A/tief"]
    for folder in folders[1:]:
        os.makedirs(os.path.join(root, folder))
    for i, name in enumerate(NAMES):
        folder = folders[i % len(folders)]
        path = os.path.join(root, folder, name)
        with open(path, "wb") as f:
            f.write(b"x" * (i * 37))
        os.utime(path, (SUMMER if i % 2 else WINTER,) * 2)
    os.chmod(os.path.join(root, b"plain.txt"), 0o444)


def expected_rows(root):
    """(folder bytes, name bytes, size, mtime seconds, attribute letters) of every file."""
    rows = set()
    for folder, _, files in os.walk(root):
        for name in files:
            st = os.lstat(os.path.join(folder, name))
            letters = ("-" if st.st_mode & stat.S_IWUSR else "r") + "-" + \
                ("h" if name.startswith(b".") else "-") + \
                ("-" if stat.S_ISREG(st.st_mode) else "s")
            rows.add((folder, name, st.st_size, int(st.st_mtime), letters))
    return rows


def run(root, fmt, locale, *extra):
    env = {"LC_ALL": locale, "TZ": "Europe/Berlin", "HOME": root.decode(),
           "PATH": os.environ.get("PATH", "")}
    for keep in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if keep in os.environ:
            env[keep] = os.environ[keep]
    done = subprocess.run([LISTER, "--format=" + fmt, "--hidden", "--size", "--date", "--attr",
                           "-q", *extra, root], env=env, capture_output=True, check=False)
    check(done.returncode == 0, f"{fmt} {locale}: exit status {done.returncode}: {done.stderr!r}")
    return done.stdout


def shown(name_bytes):
    """A name as the CSV holds it: bytes that are not UTF-8 as U+FFFD."""
    return name_bytes.decode("utf-8", errors="replace")


def unprefixed(field, what):
    if field[:2] in ("'" + c for c in FORMULA_STARTS):
        return field[1:]
    check(not field.startswith(FORMULA_STARTS), f"CSV: {what} {field!r} would run as a formula")
    return field


def check_csv(root, locale, separator):
    data = run(root, "csv", locale)
    check(data.startswith(b"\xef\xbb\xbf"), f"CSV {locale}: no byte-order mark")
    text = data.decode("utf-8-sig")  # strict: the file is valid UTF-8
    check(text.endswith("\r\n") and "\n" not in text.replace("\r\n", "").replace(
        "line\nbreak", ""), f"CSV {locale}: not every row ends in CR LF")
    reader = csv.reader(io.StringIO(text, newline=""), delimiter=separator, strict=True)
    header = next(reader)
    check(header == ["Verzeichnis", "Name", "Größe", "Geändert", "Attribute"],
          f"CSV {locale}: header {header}")
    got = set()
    for row in reader:
        check(len(row) == 5, f"CSV {locale}: row {row}")
        folder, name, size, changed, letters = row
        when = datetime.datetime.strptime(changed, "%Y-%m-%d %H:%M:%S")
        got.add((folder, unprefixed(name, "name"), int(size), int(when.timestamp()),
                 unprefixed(letters, "attributes")))
        if name.lstrip("'").startswith(FORMULA_STARTS):
            check(name.startswith("'"), f"CSV {locale}: {name!r} without the prefix")
    expected = {(shown(folder), shown(name), size, mtime, letters)
                for folder, name, size, mtime, letters in expected_rows(root)}
    check(got == expected, f"CSV {locale}: rows differ:\n  missing {expected - got}\n"
          f"  unexpected {got - expected}")


def check_json(root):
    data = run(root, "jsonl", "de_DE.UTF-8")
    check(not data.startswith(b"\xef\xbb\xbf"), "JSON Lines: a byte-order mark")
    check(b"\r" not in data and data.endswith(b"\n"), "JSON Lines: not LF line ends")
    check(run(root, "jsonl", "de_DE.UTF-8", "--lf") == data, "JSON Lines: --lf changes them")
    got = set()
    for line in data.decode("utf-8").split("\n")[:-1]:  # strict: valid UTF-8
        obj = json.loads(line)
        check(list(obj) == ["folder", "name", "size", "mtime", "attributes"], f"keys {list(obj)}")
        when = datetime.datetime.fromisoformat(obj["mtime"])
        check(when.utcoffset() is not None, f"JSON Lines: {obj['mtime']} without an offset")
        # The names come back as the bytes they are, as the system encodes them.
        got.add((os.fsencode(obj["folder"]), os.fsencode(obj["name"]), obj["size"],
                 int(when.timestamp()), obj["attributes"]))
    expected = expected_rows(root)
    check(got == expected, f"JSON Lines: objects differ:\n  missing {expected - got}\n"
          f"  unexpected {got - expected}")
    offsets = {json.loads(line)["mtime"][-6:] for line in data.decode().split("\n")[:-1]}
    check(offsets == {"+01:00", "+02:00"}, f"JSON Lines: offsets {offsets}")


def main():
    # The CSV's local times are read back in the lister's zone.
    os.environ["TZ"] = "Europe/Berlin"
    time.tzset()
    with tempfile.TemporaryDirectory() as temp:
        root = os.path.join(os.fsencode(temp), b"daten")
        os.mkdir(root)
        make_tree(root)
        check_csv(root, "de_DE.UTF-8", ";")
        check_csv(root, "C.UTF-8", ",")
        check_json(root)
    for failure in failures:
        print("FAIL", failure, file=sys.stderr)
    if not failures:
        print("export round trip: CSV in two locales and JSON Lines read back")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
