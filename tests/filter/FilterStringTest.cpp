// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "filter/FilterString.h"

namespace scanroll::filter {
namespace {

using Rows = std::vector<FilterRow>;
using Texts = std::vector<std::u16string>;

// Checks how a filter string, descriptions and masks in turn with "|" between them, is read,
// written and used. ReadFilterRows gives a limited number of rows for editing, ReadFilterItems
// gives all complete pairs for selection, and the two treat an unfinished end differently.
// WriteFilterRows makes the text from rows again, and CurrentMask picks one mask out of the items.
// Tables of cases drive most tests, with a few single tests for row limits and lost entries.
constexpr int kEditorRows = 14;  // the rows of the window's filter editor

// Widens the text of std::to_string character by character, which is enough because digits and the
// minus sign are ASCII.
std::u16string Digits(int i) {
  std::u16string digits;
  for (char c : std::to_string(i)) digits += static_cast<char16_t>(c);
  return digits;
}

// The first `count` of the entries ("F1", "*.1"), ("F2", "*.2"), ...
Rows NumberedRows(int count) {
  Rows rows;
  for (int i = 1; i <= count; ++i) rows.push_back({u"F" + Digits(i), u"*." + Digits(i)});
  return rows;
}

// "F1|*.1|F2|*.2|...|F20|*.20".
std::u16string TwentyEntries() {
  std::u16string text;
  for (const FilterRow& row : NumberedRows(20)) {
    // The separator goes before every entry but the first. One at the very end would count for the
    // readers: "A|" reads differently from "A".
    if (!text.empty()) text += u'|';
    text += row.description + u"|" + row.mask;
  }
  return text;
}

// ReadFilterItems returns two parallel lists where the editor has rows, so the expected lists are
// split out of the rows here.
Texts Descriptions(const Rows& rows) {
  Texts texts;
  for (const FilterRow& row : rows) texts.push_back(row.description);
  return texts;
}

Texts Masks(const Rows& rows) {
  Texts texts;
  for (const FilterRow& row : rows) texts.push_back(row.mask);
  return texts;
}

// One filter string and what both readers make of it.
struct ReadCase {
  const char* name;
  std::u16string filter;
  // A last field without a partner becomes the mask of a row with no description: "A|B|C" gives
  // {A, B} and {"", C}. Where the text ends right after a description's separator, the mask
  // becomes *.*, so "A|" gives {A, *.*}. An empty mask with another separator after it stays
  // empty, as in "A||C|D".
  Rows editorRows;
  // Items drop a last field that has no separator after it, so "A" gives none. "A|" gives the item
  // A with an empty mask, not *.*. No row limit applies: twenty entries give twenty items but only
  // fourteen rows.
  Texts descriptions;
  Texts masks;
};

// googletest finds this by argument-dependent lookup and prints the case name in messages instead
// of the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class FilterStringReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FilterStringReadTest, EditorRows) {
  EXPECT_EQ(ReadFilterRows(GetParam().filter, kEditorRows), GetParam().editorRows);
}

TEST_P(FilterStringReadTest, FilterItems) {
  const FilterItems items = ReadFilterItems(GetParam().filter);
  EXPECT_EQ(items.descriptions, GetParam().descriptions);
  EXPECT_EQ(items.masks, GetParam().masks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterStringReadTest,
    ::testing::Values(
        ReadCase{
            "Default", u"alle (*.*)|*.*", {{u"alle (*.*)", u"*.*"}}, {u"alle (*.*)"}, {u"*.*"}},
        ReadCase{"Empty", u"", {}, {}, {}},
        ReadCase{
            "TwoEntries", u"A|B|C|D", {{u"A", u"B"}, {u"C", u"D"}}, {u"A", u"C"}, {u"B", u"D"}},
        ReadCase{"OddFieldCount", u"A|B|C", {{u"A", u"B"}, {u"", u"C"}}, {u"A"}, {u"B"}},
        ReadCase{"LoneMask", u"A", {{u"", u"A"}}, {}, {}},
        ReadCase{"DescriptionAndSeparator", u"A|", {{u"A", u"*.*"}}, {u"A"}, {u""}},
        ReadCase{"EmptyMaskBetweenSeparators",
                 u"A||C|D",
                 {{u"A", u""}, {u"C", u"D"}},
                 {u"A", u"C"},
                 {u"", u"D"}},
        ReadCase{"WrittenEmptyMaskRowAlone", u"X ()|", {{u"X ()", u"*.*"}}, {u"X ()"}, {u""}},
        ReadCase{"WrittenEmptyMaskRowFollowed",
                 u"X ()||Y (m)|m",
                 {{u"X ()", u""}, {u"Y (m)", u"m"}},
                 {u"X ()", u"Y (m)"},
                 {u"", u"m"}},
        ReadCase{"LoneSeparator", u"|", {{u"", u"*.*"}}, {u""}, {u""}},
        ReadCase{"TwoSeparators", u"||", {{u"", u""}}, {u""}, {u""}},
        ReadCase{"BlanksAndCaseKept",
                 u" Texte | *.TXT; *.log ",
                 {{u" Texte ", u" *.TXT; *.log "}},
                 {u" Texte "},
                 {u" *.TXT; *.log "}},
        ReadCase{"SeparatorTypedIntoDescription",
                 u"A|B (*.c)|*.c",
                 {{u"A", u"B (*.c)"}, {u"", u"*.c"}},
                 {u"A"},
                 {u"B (*.c)"}},
        ReadCase{"TwentyEntries", TwentyEntries(), NumberedRows(14), Descriptions(NumberedRows(20)),
                 Masks(NumberedRows(20))}),
    [](const ::testing::TestParamInfo<ReadCase>& paramInfo) {
      // The name becomes part of the test's name, so it must be unique in the table and free of
      // blanks and punctuation.
      return std::string(paramInfo.param.name);
    });

TEST(FilterStringRowsTest, RowCountLimitsTheRows) {
  // The limit counts rows, not fields: with 2, four fields are read and C is left out.
  EXPECT_EQ(ReadFilterRows(u"A|a|B|b|C|c", 2), (Rows{{u"A", u"a"}, {u"B", u"b"}}));
  EXPECT_EQ(ReadFilterRows(u"A|a", 0), Rows{});
  // A negative count behaves like zero.
  EXPECT_EQ(ReadFilterRows(u"A|a", -1), Rows{});
}

struct WriteCase {
  const char* name;
  Rows editorRows;
  // A description without "(" gets its mask appended in parentheses: "Texte" becomes "Texte
  // (*.txt;*.log)". A single "(" is enough to prevent that, as in "a(b", and an empty description
  // becomes " (*.c)".
  std::u16string filter;
  // What reading the text into the editor and writing it again gives, where
  // that is not the text itself.
  std::optional<std::u16string> rewritten = std::nullopt;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class FilterStringWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(FilterStringWriteTest, WritesRows) {
  EXPECT_EQ(WriteFilterRows(GetParam().editorRows), GetParam().filter);
}

// Writing must settle after one pass, since each written description then holds a parenthesis and
// nothing more is appended. The exception is an empty mask in the last row: "X ()|" is read back
// with *.* and so written as "X ()|*.*".
TEST_P(FilterStringWriteTest, ReadBackAndWrittenAgain) {
  const std::u16string once = WriteFilterRows(GetParam().editorRows);
  EXPECT_EQ(WriteFilterRows(ReadFilterRows(once, kEditorRows)),
            GetParam().rewritten.value_or(once));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterStringWriteTest,
    ::testing::Values(
        WriteCase{"NoRows", {}, u""},
        WriteCase{"Default", {{u"alle (*.*)", u"*.*"}}, u"alle (*.*)|*.*"},
        WriteCase{"MaskAppended", {{u"Texte", u"*.txt;*.log"}}, u"Texte (*.txt;*.log)|*.txt;*.log"},
        WriteCase{
            "ParenthesisSuppressesMask", {{u"Bilder (Fotos)", u"*.jpg"}}, u"Bilder (Fotos)|*.jpg"},
        WriteCase{"LoneOpeningParenthesis", {{u"a(b", u"*.b"}}, u"a(b|*.b"},
        WriteCase{"EmptyDescription", {{u"", u"*.c"}}, u" (*.c)|*.c"},
        WriteCase{"EmptyMaskAlone", {{u"X", u""}}, u"X ()|", u"X ()|*.*"},
        WriteCase{"EmptyMaskFollowed", {{u"X", u""}, {u"Y", u"m"}}, u"X ()||Y (m)|m"},
        WriteCase{"TwoRows", {{u"A (a)", u"*.a"}, {u"B (b)", u"*.b"}}, u"A (a)|*.a|B (b)|*.b"}),
    [](const ::testing::TestParamInfo<WriteCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

TEST(FilterStringWriteTest, TwentyEntriesConfirmedInTheEditorLoseTheRest) {
  // Reading into fourteen rows cuts off F15 to F20, and writing those rows back makes the loss
  // permanent.
  const std::u16string written = WriteFilterRows(ReadFilterRows(TwentyEntries(), kEditorRows));
  EXPECT_EQ(ReadFilterItems(written).masks.size(), 14u);
  EXPECT_EQ(ReadFilterItems(written).masks.back(), u"*.14");
}

struct MaskCase {
  const char* name;
  std::u16string filter;
  // -1 means that nothing is selected.
  int itemIndex;
  std::u16string mask;
  // CurrentMask also corrects the index it is given; this is its value after the call.
  int selectedAfter;
};

void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class FilterStringCurrentMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FilterStringCurrentMaskTest, GivesMaskOfSelection) {
  // A copy of its own, because CurrentMask changes the variable and the parameter is const.
  int index = GetParam().itemIndex;
  EXPECT_EQ(CurrentMask(ReadFilterItems(GetParam().filter), index), GetParam().mask);
  EXPECT_EQ(index, GetParam().selectedAfter);
}

// Without items the mask is *.* and the index becomes -1. An index outside the items, such as -1
// or 5 with three of them, moves to the last one, index 2. An item's empty mask is returned as it
// is, with no fallback to *.*.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterStringCurrentMaskTest,
    ::testing::Values(MaskCase{"NoItems", u"", 0, u"*.*", -1},
                      MaskCase{"NoItemsNothingSelected", u"*.txt", -1, u"*.*", -1},
                      MaskCase{"FirstItem", u"A|a|B|b|C|c", 0, u"a", 0},
                      MaskCase{"MiddleItem", u"A|a|B|b|C|c", 1, u"b", 1},
                      MaskCase{"NothingSelectedTakesLast", u"A|a|B|b|C|c", -1, u"c", 2},
                      MaskCase{"IndexBeyondItemsTakesLast", u"A|a|B|b|C|c", 5, u"c", 2},
                      MaskCase{"EmptyMaskStaysEmpty", u"A|", 0, u"", 0}),
    [](const ::testing::TestParamInfo<MaskCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

}  // namespace
}  // namespace scanroll::filter
