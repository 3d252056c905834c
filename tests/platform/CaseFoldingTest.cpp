// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/CaseFolding.h"

namespace scanroll::platform {
namespace {

// Checks case-insensitive comparison on pairs of texts, with one expected answer for Linux and one
// for Windows. Each pair goes through EqualIgnoringCase in both orders and, if both texts have the
// same number of UTF-16 units, through FoldCase, whose results must agree or differ accordingly.
// Expected picks the column for the system the tests are built for. A separate test covers code
// points and lone surrogates.
struct CaseCase {
  const char* name;
  std::u16string a, b;
  bool equalOnLinux;    // Unicode case folding (full folding for EqualIgnoringCase)
  bool equalOnWindows;  // each unit to upper case, as the file systems compare
};

void PrintTo(const CaseCase& c, std::ostream* os) { *os << c.name; }

class CaseFoldingTest : public testing::TestWithParam<CaseCase> {
 protected:
  static bool Expected(const CaseCase& c) {
#ifdef _WIN32
    return c.equalOnWindows;
#else
    return c.equalOnLinux;
#endif
  }
  static std::u32string Folded(std::u16string_view text) {
    // Starts with contents, so a FoldCase that appended instead of replacing would be noticed.
    std::u32string out = U"stale";
    FoldCase(text, out);
    return out;
  }
};

TEST_P(CaseFoldingTest, EqualIgnoringCaseByTheSystemsRule) {
  const CaseCase& c = GetParam();
  EXPECT_EQ(EqualIgnoringCase(c.a, c.b), Expected(c));
  EXPECT_EQ(EqualIgnoringCase(c.b, c.a), Expected(c));
}

TEST_P(CaseFoldingTest, FoldedTextsAgreeWhereTheLengthsDo) {
  const CaseCase& c = GetParam();
  // Simple folding keeps one code point per code point; "ß" and "SS" differ.
  if (c.a.size() != c.b.size()) GTEST_SKIP() << "full folding only";
  // Only equality is compared, which leaves open the code points that folding yields.
  EXPECT_EQ(Folded(c.a) == Folded(c.b), Expected(c));
}

// The Kelvin sign folds to k, but upper-casing single units does not bring the two together.
// "STRASSE" has seven units and its partner six, so that pair skips the folding test.
INSTANTIATE_TEST_SUITE_P(
    Texts, CaseFoldingTest,
    testing::Values(CaseCase{"Ascii", u"Config", u"CONFIG", true, true},
                    CaseCase{"Umlaut", u"\u00C4rger", u"\u00E4RGER", true, true},
                    CaseCase{"Different", u"abc", u"abd", false, false},
                    CaseCase{"Prefix", u"abc", u"ab", false, false},
                    CaseCase{"KelvinSign", u"\u212A", u"k", true, false},
                    CaseCase{"SharpS", u"STRASSE", u"Stra\u00DFe", true, false},
                    CaseCase{"Emoji", u"\U0001F600a", u"\U0001F600A", true, true}),
    [](const testing::TestParamInfo<CaseCase>& paramInfo) { return paramInfo.param.name; });

TEST(FoldCaseTest, OneCodePointPerCodePointAndLoneSurrogatesKept) {
  std::u32string out;
  // Four UTF-16 units give three code points: the letter, the surrogate pair joined into one, and
  // the lone surrogate as it is.
  FoldCase(u"a\U0001F600\xDC80", out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1], U'\U0001F600');
  EXPECT_EQ(out[2], char32_t{0xDC80});
}

}  // namespace
}  // namespace scanroll::platform
