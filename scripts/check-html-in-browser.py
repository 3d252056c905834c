#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Opens scanroll-list's HTML page of 10,000 files, hostile names among them,
in a real browser (Debian's headless Chromium) and checks that it renders
and that its text is the listing's: the page printed to PDF, its text read
back with pdftotext and compared, blanks aside, with the text listing of the
same tree; the names that are markup must be text in the browser's DOM.

    scripts/check-html-in-browser.py [BUILD_FOLDER] [--screenshot FOLDER]

BUILD_FOLDER holds src/app/scanroll-list (default build/release-check).
With --screenshot the page of a small tree is saved as de.png and en.png in
FOLDER, to be looked at. Each browser run has a time-out."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

FILES = 10_000
BROWSER_SECONDS = 180
HOSTILE = [b"<script>alert(1)<\\script>", b"<img src=x onerror=alert(1)>", b"a&b", b"it's",
           b'"quoted"', b"caf\xe9", "Ärger.txt".encode()]
CAPTIONS = {"de": "NameGrößeGeändertAttribute", "en": "NameSizeModifiedAttributes"}


def fail(message):
    print("check-html-in-browser: FAIL", message, file=sys.stderr)
    sys.exit(1)


def make_tree(root, files):
    os.makedirs(root)
    for i in range(files):
        folder = os.path.join(root, b"teil%03d" % (i // 100), b"tief" if i % 7 == 0 else b"")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, b"datei%05d.txt" % i), "wb") as f:
            f.write(b"x" * (i % 5000))
    for name in HOSTILE:
        with open(os.path.join(root, name), "wb") as f:
            f.write(b"<b>not bold</b>")


def lister(binary, root, locale, *options):
    env = {"PATH": os.environ.get("PATH", ""), "LC_ALL": locale, "TZ": "Europe/Berlin",
           "HOME": os.environ.get("HOME", "/")}
    done = subprocess.run([binary, "--size", "--date", "--attr", "--totals", "-q", *options, root],
                          env=env, capture_output=True, timeout=120, check=False)
    if done.returncode != 0:
        fail(f"scanroll-list {options}: {done.returncode} {done.stderr!r}")
    return done.stdout


def browser(page, profile, *arguments):
    command = ["chromium", "--headless", "--disable-gpu", "--no-first-run",
               "--no-default-browser-check", f"--user-data-dir={profile}", *arguments,
               "file://" + page]
    # Chromium's sandbox cannot start as root; elsewhere it stays on.
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    try:
        done = subprocess.run(command, capture_output=True, timeout=BROWSER_SECONDS, check=False)
    except subprocess.TimeoutExpired:
        fail(f"chromium took longer than {BROWSER_SECONDS} s: {arguments}")
    if done.returncode != 0:
        fail(f"chromium {arguments}: {done.returncode} {done.stderr[-2000:]!r}")
    return done.stdout


def squeezed(text, language):
    return "".join(text.split()).replace(CAPTIONS[language], "")


def check_rendered(binary, work):
    root = os.path.join(work, b"baum")
    make_tree(root, FILES)
    page = os.path.join(work.decode(), "liste.html")
    with open(page, "wb") as f:
        f.write(lister(binary, root, "de_DE.UTF-8", "--format=html"))
    listing = lister(binary, root, "de_DE.UTF-8", "--lf").decode("utf-8", "replace")
    profile = os.path.join(work.decode(), "profil")

    # The DOM as the browser built it: the hostile names are text.
    dom = browser(page, profile, "--dump-dom").decode("utf-8")
    if re.search(r"<script|<img|onerror=", dom.replace("&lt;script", "").replace(
            "&lt;img", "").replace("onerror=alert(1)&gt;", "")):
        fail("a name became markup in the browser's DOM")
    for name in HOSTILE:
        escaped = name.decode("utf-8", "replace").replace("&", "&amp;").replace(
            "<", "&lt;").replace(">", "&gt;")
        if escaped not in dom:
            fail(f"{name!r} is not in the DOM as text")
    rows = dom.count("<tr>")
    if rows < FILES:
        fail(f"the DOM has {rows} rows for {FILES} files")

    # What the browser renders: its printed pages' text, line for line the listing.
    pdf = os.path.join(work.decode(), "liste.pdf")
    browser(page, profile, f"--print-to-pdf={pdf}", "--no-pdf-header-footer")
    text = subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", pdf, "-"], capture_output=True,
                          timeout=120, check=True).stdout.decode("utf-8")
    heading = root.decode() + "Erstelltam"
    rendered = squeezed(text, "de")
    if not rendered.startswith(heading):
        fail(f"the page does not begin with its heading: {rendered[:200]!r}")
    rendered = re.sub(r"^.*?Erstelltam\d\d\.\d\d\.\d{4}\d\d:\d\d:\d\d", "", rendered)
    expected = squeezed(listing.replace("==>", ""), "de")
    if rendered != expected:
        at = next((i for i, (a, b) in enumerate(zip(rendered, expected)) if a != b),
                  min(len(rendered), len(expected)))
        fail(f"the rendered text differs from the listing at {at}: "
             f"{rendered[max(0, at - 80):at + 80]!r} / {expected[max(0, at - 80):at + 80]!r}")
    print(f"check-html-in-browser: {FILES} files rendered by "
          f"{subprocess.run(['chromium', '--version'], capture_output=True).stdout.decode().strip()}"
          f" ({len(text.splitlines())} lines of text), the same text as the listing")


def screenshots(binary, work, folder):
    root = os.path.join(work, b"beispiel")
    make_tree(root, 12)
    profile = os.path.join(work.decode(), "profil-bild")
    os.makedirs(folder, exist_ok=True)
    for language, locale in (("de", "de_DE.UTF-8"), ("en", "en_US.UTF-8")):
        page = os.path.join(work.decode(), f"beispiel-{language}.html")
        with open(page, "wb") as f:
            f.write(lister(binary, root, locale, "--format=html", "--hidden"))
        shot = os.path.abspath(os.path.join(folder, f"{language}.png"))
        browser(page, profile, f"--screenshot={shot}", "--window-size=1000,900",
                "--hide-scrollbars")
        print(f"check-html-in-browser: screenshot {shot}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build/release-check")
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    binary = os.path.join(args.build, "src/app/scanroll-list")
    for tool in ("chromium", "pdftotext"):
        if shutil.which(tool) is None:
            fail(f"{tool} is not installed (scripts/install-deps.sh --test)")
    with tempfile.TemporaryDirectory() as temp:
        work = os.fsencode(temp)
        check_rendered(binary, work)
        if args.screenshot:
            screenshots(binary, work, args.screenshot)
    return 0


if __name__ == "__main__":
    sys.exit(main())
