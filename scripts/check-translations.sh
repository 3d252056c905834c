#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a text shown to the user has no English translation:
#  - the lister's and the engine's texts (gettext): extracted from src/ with
#    xgettext and compared with po/en.po; a text missing there, untranslated
#    or fuzzy fails, and so does an entry whose text the code no longer has;
#  - the window's texts (Qt): extracted with lupdate into a copy of
#    src/ui/translations/scanroll_en.ts; a new, vanished or unfinished text
#    fails, and so does a translation whose placeholders (%s, %1) or
#    accelerator (&) differ from its German text's;
#  - a German literal shown without a lookup (scripts/find-unmarked-texts.py).
#
# --update merges new texts into po/en.po and the .ts file (untranslated, to
# be filled in) and drops the ones the code no longer has; it still fails
# while a text has no translation.
set -euo pipefail
cd "$(dirname "$0")/.."

update=0
if [ "${1:-}" = --update ]; then update=1; fi
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

fail() {
  echo "check-translations: $*" >&2
  status=1
}

# ---- gettext: the lister and the engine ----
# The lookup functions of src/platform/MessageCatalog.h.
keywords=(--keyword=Translate:1 --keyword=TranslateText:1 --keyword=TranslateFormat:1
  --keyword=TranslateFormatText:1 --keyword=TranslatePlural:1,2
  --keyword=TranslatePluralFormat:1,2)
mapfile -t sources < <(find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
xgettext --language=C++ --from-code=UTF-8 --keyword= "${keywords[@]}" --no-location \
  --no-wrap --package-name=scanroll --output="$work/scanroll.pot" "${sources[@]}"
msgmerge --quiet --no-fuzzy-matching --no-wrap --no-location --output-file="$work/en.po" \
  po/en.po "$work/scanroll.pot"
msgfmt --check --output-file=/dev/null po/en.po || fail "po/en.po does not compile"

# The msgids of one kind of entry, one per line (the header's empty one left out).
entries() {
  msgattrib "$@" --no-wrap "$work/en.po" 2>/dev/null | sed -n 's/^#\?~\? *msgid "\(.\+\)"$/\1/p'
}
while IFS= read -r text; do
  [ -n "$text" ] && fail "po/en.po: no English for \"$text\""
done < <(entries --untranslated --no-obsolete)
while IFS= read -r text; do
  [ -n "$text" ] && fail "po/en.po: fuzzy (unchecked) English for \"$text\""
done < <(entries --only-fuzzy --no-obsolete)
while IFS= read -r text; do
  [ -n "$text" ] && fail "po/en.po: \"$text\" is no longer in the code"
done < <(entries --only-obsolete)
if [ "$update" = 1 ]; then
  msgattrib --no-obsolete --no-wrap --output-file=po/en.po "$work/en.po"
fi

# ---- Qt: the window ----
ts=src/ui/translations/scanroll_en.ts
cp "$ts" "$work/scanroll_en.ts"
"$lupdate" -silent -no-obsolete -locations none -source-language de -target-language en \
  src/ui -ts "$work/scanroll_en.ts"
if ! cmp -s "$ts" "$work/scanroll_en.ts"; then
  fail "$ts does not hold the window's texts as the code has them (--update merges them):"
  diff -u "$ts" "$work/scanroll_en.ts" >&2 || true
fi
python3 - "$work/scanroll_en.ts" <<'PYEOF' || status=1
import re, sys
import xml.etree.ElementTree as ET
placeholders = re.compile(r"%(?:\d+|s|n|L\d+)")
failed = False
for context in ET.parse(sys.argv[1]).getroot().iter("context"):
    name = context.findtext("name")
    for message in context.iter("message"):
        source = message.findtext("source") or ""
        translation = message.find("translation")
        text = translation.text or "" if translation is not None else ""
        kind = translation.get("type") if translation is not None else "missing"
        problem = None
        if kind in ("unfinished", "missing") or not text:
            problem = "no English"
        elif sorted(placeholders.findall(source)) != sorted(placeholders.findall(text)):
            problem = f"placeholders differ in \"{text}\""
        elif ("&" in source.replace("&&", "")) != ("&" in text.replace("&&", "")):
            problem = f"accelerator differs in \"{text}\""
        if problem:
            print(f"check-translations: scanroll_en.ts [{name}] \"{source}\": {problem}",
                  file=sys.stderr)
            failed = True
sys.exit(1 if failed else 0)
PYEOF
if [ "$update" = 1 ]; then cp "$work/scanroll_en.ts" "$ts"; fi

# ---- German literals shown without a lookup ----
scripts/find-unmarked-texts.py >&2 || fail "texts shown without a catalogue lookup (above)"

if [ "$status" = 0 ]; then echo "check-translations: every text has its English translation"; fi
exit "$status"
