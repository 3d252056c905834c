#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the built scanroll-list's HTML page with Python's html.parser, on a
tree of names that are markup themselves, and checks that every name stays
text (no element or attribute comes from a name), that the page is valid
UTF-8 and self-contained, that its language follows the messages language,
and that every heading, row and total says what the text listing's lines
say, with the raw size and time beside them."""
import datetime
import html.parser
import os
import subprocess
import sys
import tempfile

LISTER = sys.argv[1]
failures = []

NAMES = [
    b"<img src=x onerror=alert(1)>", b"<script>alert(1)<\\script>", b"a&b.txt", b"&amp;.txt",
    b'"quoted".txt', b"it's.txt", b"caf\xe9.txt", b"line\nbreak.txt", b"  two  blanks ",
    "Ärger.txt".encode(), "\U0001F600.png".encode(), b".versteckt", b"plain.txt",
]
FOLDERS = [b"", b"<b>bold<\\b>", b"A", b"A B", b"A/tief"]
SUMMER = 1720942205  # 2024-07-14 09:30:05 in Berlin
WINTER = 1703437509  # 2023-12-24 18:05:09 in Berlin

# What a page of ours may hold; anything else came from a name.
ALLOWED_TAGS = {"html", "head", "meta", "title", "style", "body", "header", "h1", "p", "time",
                "main", "section", "h2", "table", "caption", "thead", "tbody", "tr", "th", "td"}
ALLOWED_ATTRIBUTES = {"lang", "charset", "name", "content", "datetime", "style", "scope",
                      "class", "data-bytes", "colspan"}


def check(condition, message):
    if not condition:
        failures.append(message)


def make_tree(root):
    for folder in FOLDERS[1:]:
        os.makedirs(os.path.join(root, folder))
    for i, name in enumerate(NAMES):
        path = os.path.join(root, FOLDERS[i % len(FOLDERS)], name)
        with open(path, "wb") as f:
            f.write(b"x" * (i * 1000))
        os.utime(path, (SUMMER if i % 2 else WINTER,) * 2)


def run(root, locale, *extra):
    env = {"LC_ALL": locale, "TZ": "Europe/Berlin", "HOME": root.decode(),
           "PATH": os.environ.get("PATH", "")}
    for keep in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if keep in os.environ:
            env[keep] = os.environ[keep]
    done = subprocess.run([LISTER, "--hidden", "--size", "--date", "--attr", "--totals", "-q",
                           *extra, root], env=env, capture_output=True, check=False)
    check(done.returncode == 0, f"{locale} {extra}: exit status {done.returncode}: {done.stderr!r}")
    return done.stdout


class Page(html.parser.HTMLParser):
    """The page's elements as a flat list of (tag, attributes, text)."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.elements = []
        self.open = []

    def handle_starttag(self, tag, attrs):
        check(tag in ALLOWED_TAGS, f"an element <{tag}>")
        for name, value in attrs:
            check(name in ALLOWED_ATTRIBUTES, f"an attribute {name}={value!r} on <{tag}>")
        element = [tag, dict(attrs), ""]
        self.elements.append(element)
        if tag != "meta":
            self.open.append(element)

    def handle_endtag(self, tag):
        check(self.open and self.open[-1][0] == tag, f"</{tag}> closes {self.open[-1:]}")
        if self.open:
            self.open.pop()

    def handle_data(self, data):
        for element in self.open:
            element[2] += data


def squeezed(text):
    return "".join(text.split())


def shown(name):
    """A name as the page shows it: control characters as "?", bytes that are
    not UTF-8 as U+FFFD."""
    text = name.decode("utf-8", errors="replace")
    return "".join("?" if ord(c) < 32 or ord(c) == 127 else c for c in text)


def check_page(root, locale, lang, totals="--totals"):
    data = run(root, locale, "--format=html", totals)
    try:
        text = data.decode("utf-8")  # strict
    except UnicodeDecodeError as error:
        check(False, f"{locale}: not UTF-8: {error}")
        return
    check(text.startswith("<!DOCTYPE html>\n"), f"{locale}: no doctype")
    page = Page()
    page.feed(text)
    page.close()
    check(not page.open, f"{locale}: elements left open: {[e[0] for e in page.open]}")
    check(page.elements[0][:2] == ["html", {"lang": lang}], f"{locale}: {page.elements[0]}")
    check(next(e for e in page.elements if e[0] == "h1")[2] == root.decode(), f"{locale}: heading")

    # The elements say what the text listing's lines say, line for line.
    lines = [line for line in run(root, locale, "--lf", totals).decode("utf-8", "replace")
             .split("\n") if line.strip()]
    shown_lines = []  # a text, or the cells of a file row
    rows = []
    body = page.elements[next(i for i, e in enumerate(page.elements) if e[0] == "main"):]
    for tag, attrs, content in body:
        if tag == "h2":
            shown_lines.append("==>" + content)
        elif tag == "tr":
            cells = [] if attrs.get("class") != "total" else None
            shown_lines.append(content if cells is None else cells)
            if cells is not None:
                rows.append(cells)
        elif tag in ("td", "th") and isinstance(shown_lines[-1], list):
            shown_lines[-1].append((content, attrs, tag))
        elif tag == "p" and attrs.get("class") == "grand-total":
            shown_lines.append(content)
    rows = [cells for cells in rows if cells and cells[0][2] == "td"]
    flat = ["".join(c for c, _, _ in item) if isinstance(item, list) else item
            for item in shown_lines if not (isinstance(item, list) and item and item[0][2] == "th")]
    differing = [f"{a!r} | {b!r}" for a, b in zip(lines, flat) if squeezed(a) != squeezed(b)]
    check(len(lines) == len(flat) and not differing,
          f"{locale}: the page does not say what the listing says ({len(lines)} lines, "
          f"{len(flat)} shown):\n  " + "\n  ".join(differing))

    # Every file once, its name as text, its raw size and time beside the shown ones.
    expected = {}
    for folder, _, files in os.walk(root):
        for name in files:
            st = os.lstat(os.path.join(folder, name))
            expected[shown(name)] = (st.st_size, int(st.st_mtime))
    got = {}
    for cells in rows:
        (name, _, _), (_, size_attrs, _), _, _ = cells
        got[name] = (int(size_attrs.get("data-bytes", "-1")), None)
    check(set(got) == set(expected), f"{locale}: names {sorted(set(got) ^ set(expected))}")
    for name, (size, _) in got.items():
        if name in expected:
            check(size == expected[name][0], f"{locale}: {name!r} data-bytes {size}")
    stamps = [e[1].get("datetime") for e in page.elements if e[0] == "time"][1:]
    check(len(stamps) == len(rows), f"{locale}: {len(stamps)} times for {len(rows)} rows")
    mtimes = sorted(int(datetime.datetime.fromisoformat(s).timestamp()) for s in stamps)
    check(mtimes == sorted(m for _, m in expected.values()), f"{locale}: times {mtimes}")
    if totals == "--totals=tree":
        check_totals_name_their_folders(root, locale, body, lines)


def check_totals_name_their_folders(root, locale, body, lines):
    """With subfolders a folder's total stands where its subtree ends: it must
    stand in its own folder's table, or in a table captioned with its folder,
    never in the table of a folder below it. The text listing's indent tells
    whose total a line is (the folder's depth and three blanks)."""
    depths = [len(line) - len(line.lstrip(" ")) - 3 for line in lines
              if "; " in line and not line.lstrip().startswith("==>")]
    heading = None
    placed = []
    for tag, attrs, content in body:
        if tag in ("h2", "caption"):
            heading = content
        elif tag == "tr" and attrs.get("class") == "total":
            placed.append(heading)
    check(len(placed) == len(depths), f"{locale}: {len(placed)} total rows, {len(depths)} lines")
    captions = [content for tag, _, content in body if tag == "caption"]
    check(captions, f"{locale}: no total stands after its subtree in this tree")
    for folder, depth in zip(placed, depths):
        below = os.path.relpath(os.fsencode(folder), root) if folder else b"?"
        folder_depth = 0 if below == b"." else below.count(b"/") + 1
        check(folder_depth == depth, f"{locale}: a total of depth {depth} under {folder!r}")


def main():
    with tempfile.TemporaryDirectory() as temp:
        root = os.path.join(os.fsencode(temp), b"daten")
        os.mkdir(root)
        make_tree(root)
        check_page(root, "de_DE.UTF-8", "de")
        check_page(root, "en_US.UTF-8", "en")
        check_page(root, "de_DE.UTF-8", "de", "--totals=tree")
        check_page(root, "en_US.UTF-8", "en", "--totals=tree")
    for failure in failures:
        print("FAIL", failure, file=sys.stderr)
    if not failures:
        print("HTML listing: parsed in two languages, every name text, every line as listed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
