// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "util/StringUtils.h"

namespace scanroll::util {
namespace {

// A negative count is treated like zero and must not be turned into a huge unsigned length.
TEST(SpacesTest, GivesCountBlanksAndNothingForZeroOrLess) {
  EXPECT_EQ(Spaces(0), u"");
  EXPECT_EQ(Spaces(-3), u"");
  EXPECT_EQ(Spaces(4), u"    ");
}

// The width is the wanted total length in UTF-16 code units, not the number of blanks to add: "12"
// at width 5 gets three.
struct PadCase {
  const char* name;
  std::u16string text;
  int width;
  std::u16string left;   // PadLeft
  std::u16string right;  // PadRight  // Shown by its name in the test list.
  friend void PrintTo(const PadCase& c, std::ostream* os) { *os << c.name; }
};

class PadTest : public testing::TestWithParam<PadCase> {};

// The append forms must give the same padding as the returning ones. The ">" already in the string
// shows that earlier content is kept and not counted: "12" at width 5 still gets three blanks
// after it, six characters in all.
TEST_P(PadTest, FillsUpToTheWidthAndNeverShortens) {
  const PadCase& c = GetParam();
  EXPECT_EQ(PadLeft(c.text, c.width), c.left);
  EXPECT_EQ(PadRight(c.text, c.width), c.right);
  std::u16string out = u">";
  AppendPadLeft(out, c.text, c.width);
  EXPECT_EQ(out, u">" + c.left);
  out = u">";
  AppendPadRight(out, c.text, c.width);
  EXPECT_EQ(out, u">" + c.right);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, PadTest,
    testing::Values(PadCase{"Shorter", u"12", 5, u"   12", u"12   "},
                    PadCase{"Longer", u"123456", 5, u"123456", u"123456"},
                    PadCase{"Exact", u"abcd", 4, u"abcd", u"abcd"},
                    PadCase{"ZeroWidth", u"ab", 0, u"ab", u"ab"},
                    PadCase{"NegativeWidth", u"ab", -1, u"ab", u"ab"},
                    PadCase{"EmptyText", u"", 3, u"   ", u"   "},
                    // A character outside the BMP takes two code units.
                    PadCase{"SurrogatePair", u"\U0001F600", 3, u" \U0001F600", u"\U0001F600 "}),
    [](const testing::TestParamInfo<PadCase>& paramInfo) { return paramInfo.param.name; });

// Each call cuts the item and its separator off the front of the view. Once the view is empty,
// further calls keep returning empty items, so a caller's loop has to test the rest and not the
// item.
TEST(TakeNextItemTest, SplitsAMaskItemByItem) {
  std::u16string_view text = u"*.txt;*.doc";
  EXPECT_EQ(TakeNextItem(text, u';'), u"*.txt");
  EXPECT_EQ(text, u"*.doc");
  EXPECT_EQ(TakeNextItem(text, u';'), u"*.doc");
  EXPECT_EQ(text, u"");
  EXPECT_EQ(TakeNextItem(text, u';'), u"");
  EXPECT_EQ(text, u"");
}

struct TakeCase {
  const char* name;
  std::u16string text;
  std::u16string item;
  std::u16string rest;  // Shown by its name in the test list.
  friend void PrintTo(const TakeCase& c, std::ostream* os) { *os << c.name; }
};

class TakeNextItemEdgeTest : public testing::TestWithParam<TakeCase> {};

TEST_P(TakeNextItemEdgeTest, ReturnsTheFirstItemAndKeepsTheRest) {
  const TakeCase& c = GetParam();
  // The view points into the case's own string, which outlives the test body; taking an item
  // shortens the view and leaves the string alone.
  std::u16string_view text = c.text;
  EXPECT_EQ(TakeNextItem(text, u';'), c.item);
  EXPECT_EQ(text, c.rest);
}

// Exactly one separator is consumed per call, so "a;;b" leaves ";b" and the next item would be
// empty. After "*.txt;" the rest is empty, just as it is without a separator, so the two cannot be
// told apart afterwards. Blanks around items are not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Items, TakeNextItemEdgeTest,
    testing::Values(TakeCase{"LeadingSeparator", u";*.doc", u"", u"*.doc"},
                    TakeCase{"TrailingSeparator", u"*.txt;", u"*.txt", u""},
                    TakeCase{"TwoSeparators", u"a;;b", u"a", u";b"},
                    TakeCase{"BlanksKept", u" *.txt; *.doc", u" *.txt", u" *.doc"},
                    TakeCase{"NoSeparator", u"*.*", u"*.*", u""}, TakeCase{"Empty", u"", u"", u""}),
    [](const testing::TestParamInfo<TakeCase>& paramInfo) { return paramInfo.param.name; });

// The listing's rule, also for messages: every code below U+0020 and U+007F
// is "?"; everything else stays, also C1 codes and lone surrogates.
TEST(ShownTest, ControlCharactersAreQuestionMarks) {
  EXPECT_EQ(Shown(u""), u"");
  EXPECT_EQ(Shown(u"/home/jörg/Ordner"), u"/home/jörg/Ordner");
  EXPECT_EQ(Shown(u"\x1b[31mRED\nfake line"), u"?[31mRED?fake line");
  EXPECT_EQ(Shown(u"a\tb\rc\x7f\x01"), u"a?b?c??");
  EXPECT_EQ(Shown(u"\u0085\xdc80 \u00a0"), u"\u0085\xdc80 \u00a0");
  std::u16string out = u"==> ";
  AppendShown(out, u"x\ny");
  EXPECT_EQ(out, u"==> x?y");
}

// Long texts are looked at eight units at a time: a control character at
// every place of such a run is found, and the codes next to the controls'
// bounds (and those of 0x8000 and up) are not taken for one.
TEST(ShownTest, ControlsAtEveryPlaceOfALongTextAreFound) {
  const std::u16string others = u" ~\u0080\u00A0\u8000\xDC80\xFFFF!\u007E\u0100\u2028";
  for (const char16_t control : {u'\0', u'\x1F', u'\n', u'\x7F'}) {
    for (std::size_t before = 0; before < 20; ++before) {
      for (std::size_t after : {0, 1, 7, 8, 9, 16}) {
        const std::u16string run = others.substr(0, before % others.size());
        const std::u16string text = std::u16string(before, u'a') + others + control +
                                    std::u16string(after, u'b') + control + run;
        const std::u16string shown =
            std::u16string(before, u'a') + others + u'?' + std::u16string(after, u'b') + u'?' + run;
        EXPECT_EQ(Shown(text), shown) << before << " " << after;
        EXPECT_EQ(Shown(std::u16string(before, u'a') + others + std::u16string(after, u'b')),
                  std::u16string(before, u'a') + others + std::u16string(after, u'b'));
      }
    }
  }
}

}  // namespace
}  // namespace scanroll::util
