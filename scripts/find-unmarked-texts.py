#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Finds texts in the C++ sources that the user may see but that no
catalogue lookup marks:

1. a string literal that reads as German (umlauts or common German words)
   outside a lookup call;
2. any literal with letters handed straight to a function that shows or
   reports a text (PrintMessage, Error, setToolTip, ...).

Literals that are data rather than texts (stored values, the locale's
defaults) are listed with their reason in scripts/unmarked-texts-allowed.txt
as FILE<TAB>LITERAL. Prints each finding as FILE:LINE: LITERAL and exits 1 if
there is one.
"""
import re
import sys
from pathlib import Path

# Calls whose string arguments are looked up in a catalogue.
LOOKUPS = {
    "Translate", "TranslateText", "TranslateFormat", "TranslateFormatText",
    "TranslatePlural", "TranslatePluralFormat", "translate", "QT_TRANSLATE_NOOP", "tr",
}
# Calls that show or report their text argument as it is.
SHOWN = {
    "PrintMessage", "PrintText", "Error", "Fail", "setToolTip", "setWindowTitle",
    "setText", "setPlaceholderText", "showMessageBox", "showError", "showExportError",
    "showInformation", "addButton", "QMessageBox",
}
GERMAN_WORDS = re.compile(
    r"\b(nicht|kann|werden|und|oder|für|mit|nur|ohne|Datei|Dateien|Verzeichnis|"
    r"Verzeichnisse|Liste|Vorgabe|Fehler|gefunden|durchsucht|ungültige?|unbekannte|"
    r"Einstellungen|Einstellungsdatei|Speicher|abgebrochen|Aufruf|alle)\b")
UMLAUT = re.compile(r"[äöüÄÖÜß]|\\u00(E4|F6|FC|C4|D6|DC|DF)", re.IGNORECASE)
IDENT = re.compile(r"[A-Za-z_][A-Za-z_0-9]*$")


def literals(text):
    """Yields (line, literal, innermost enclosing call name) for each string literal."""
    i, n, line = 0, len(text), 1
    stack = []  # names of the open calls ("" for a parenthesis that is no call)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += text.count("\n", i, j)
            i = j
        elif c == "#" and (i == 0 or text[i - 1] == "\n"):
            j = text.find("\n", i)  # a preprocessor line: its includes are no texts
            i = n if j < 0 else j
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"':
            raw = re.search(r"(u8|u|U|L)?R$", text[max(0, i - 3):i])
            start_line = line
            if raw:
                m = re.match(r'"([^(]*)\(', text[i:])
                end = text.find(")" + m.group(1) + '"', i)
                body = text[i + len(m.group(0)):end]
                i = end + len(m.group(1)) + 2
            else:
                j = i + 1
                while j < n and text[j] != '"':
                    j += 2 if text[j] == "\\" else 1
                body = text[i + 1:j]
                i = j + 1
            line += body.count("\n")
            yield start_line, body, stack[-1] if stack else ""
        elif c == "(":
            m = IDENT.search(text[max(0, i - 80):i].rstrip())
            stack.append(m.group(0) if m else "")
            i += 1
        elif c == ")":
            if stack:
                stack.pop()
            i += 1
        else:
            i += 1


def main():
    root = Path(__file__).resolve().parent.parent
    allowed = set()
    for entry in (root / "scripts/unmarked-texts-allowed.txt").read_text().splitlines():
        if entry and not entry.startswith("#"):
            path, _, literal = entry.partition("\t")
            allowed.add((path, literal))
    findings = 0
    for path in sorted(root.glob("src/**/*.[ch]*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        relative = str(path.relative_to(root))
        for line, literal, call in literals(path.read_text(encoding="utf-8")):
            if call in LOOKUPS or (relative, literal) in allowed:
                continue
            german = UMLAUT.search(literal) or GERMAN_WORDS.search(literal)
            shown = call in SHOWN and re.search(r"[A-Za-z]{2}", literal)
            if german or shown:
                shown_text = literal.split("\n")[0][:60] + ("..." if len(literal) > 60 else "")
                print(f"{relative}:{line}: \"{shown_text}\" is shown without a catalogue lookup")
                findings += 1
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
