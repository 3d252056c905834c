// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "platform/Wildcard.h"

namespace scanroll::platform {
namespace {

// Matches one pattern against one name per table row, and checks the shortcut queries
// MatchesEverything and MatchesNothing separately. Each row is tried twice, with the name as it
// stands and with the name already put through FoldedName, and both must give the same answer. A
// Windows build flips the expectation for two rows that it finds by label, so renaming one of them
// means changing the list in the test too.
struct MatchCase {
  const char* label;
  std::u16string pattern;
  std::u16string name;
  bool matches;
  friend void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.label; }
};

class WildcardTest : public testing::TestWithParam<MatchCase> {};

TEST_P(WildcardTest, Matches) {
  const MatchCase& c = GetParam();
  // Windows maps each unit to upper case as its file systems do: "ẞ" and "ß"
  // stay apart there, and so do "σ" and the final "ς" (both are "Σ" in upper
  // case on Windows, but Wine maps "ς" to itself).
  bool expected = c.matches;
#ifdef _WIN32
  for (std::string_view differs : {"CapitalSharpS", "FinalSigma"}) {
    // The string_view makes this a comparison of text; two plain char pointers would be compared
    // by address.
    if (c.label == differs) expected = !expected;
  }
#endif
  EXPECT_EQ(WildcardPattern(c.pattern).Matches(c.name), expected);
  EXPECT_EQ(WildcardPattern(c.pattern).Matches(FoldedName(c.name)), expected);
}

// A trailing ".*" also matches a name that ends before the dot, as "readme.*" takes "README", but
// "*." needs a real dot. A star has to give way: in "*x" against "xxx" it must grow to two letters
// so that the last x ends the name. The rows with seven stars and 2000 letters would take
// practically forever in a matcher that tries each way to divide the name among the stars.
INSTANTIATE_TEST_SUITE_P(
    Cases, WildcardTest,
    testing::Values(
        MatchCase{"StarMatchesAll", u"*", u".profile", true},
        MatchCase{"StarDotStarMatchesNameWithoutDot", u"*.*", u"Makefile", true},
        MatchCase{"StarDotStarMatchesDotted", u"*.*", u"a.b.c", true},
        MatchCase{"DotStarRestMatchesNameWithoutDot", u"readme.*", u"README", true},
        MatchCase{"DotStarWithExtension", u"readme.*", u"readme.txt", true},
        MatchCase{"DotStarRestMustMatchWhole", u"readme.*", u"readmex", false},
        MatchCase{"DotStarNotForDottedNames", u"a.*", u"ab.c", false},
        MatchCase{"StarDotOnlyLiteral", u"*.", u"abc", false},
        MatchCase{"ExtensionCaseIgnored", u"*.txt", u"Brief.TXT", true},
        MatchCase{"ExtensionMustEnd", u"*.txt", u"a.txt.bak", false},
        MatchCase{"DotFileWithExtension", u"*.txt", u".txt", true},
        MatchCase{"QuestionOneCodeUnit", u"?", u"a", true},
        MatchCase{"QuestionOneCodePoint", u"?", u"\U0001F600", true},
        MatchCase{"QuestionLoneSurrogate", u"?", u"\xDCE9", true},
        MatchCase{"QuestionNotTwo", u"?", u"ab", false},
        MatchCase{"QuestionNotNone", u"a?", u"a", false},
        MatchCase{"BracketsLiteral", u"[a].txt", u"[a].txt", true},
        MatchCase{"BracketsNoClass", u"[a].txt", u"a.txt", false},
        MatchCase{"LeadingBlankCounts", u" *.doc", u"x.doc", false},
        MatchCase{"LeadingBlankMatchesBlank", u" *.doc", u" x.doc", true},
        MatchCase{"EmptyPatternMatchesNothing", u"", u"a", false},
        MatchCase{"UmlautFolded", u"\u00C4rger*", u"\u00E4rger.txt", true},
        MatchCase{"CapitalSharpS", u"\u1E9E", u"\u00DF", true},
        MatchCase{"SharpSNotDoubleS", u"stra\u00DFe", u"STRASSE", false},
        MatchCase{"FinalSigma", u"\u03C3", u"\u03C2", true},
        MatchCase{"AccentsCount", u"cafe", u"caf\u00E9", false},
        MatchCase{"StarTakesAsLittleAsNeeded", u"*x", u"xxx", true},
        MatchCase{"ManyStarsNoMatch", u"*a*a*a*a*a*a*b", std::u16string(2000, u'a'), false},
        MatchCase{"ManyStarsMatch", u"*a*a*a*a*a*a*b", std::u16string(2000, u'a') + u"b", true},
        MatchCase{"DoubleStarIsStar", u"a**b", u"ab", true}),
    [](const testing::TestParamInfo<MatchCase>& paramInfo) {
      // Google Test builds test names from these, so a label must be unique in the table and hold
      // no blanks or punctuation.
      return std::string(paramInfo.param.label);
    });

TEST(WildcardPatternTest, FastPathsAndEmptyPattern) {
  EXPECT_TRUE(WildcardPattern(u"*").MatchesEverything());
  EXPECT_TRUE(WildcardPattern(u"*.*").MatchesEverything());
  EXPECT_TRUE(WildcardPattern(u"**").MatchesEverything());
  EXPECT_FALSE(WildcardPattern(u"*.txt").MatchesEverything());
  EXPECT_TRUE(WildcardPattern(u"").MatchesNothing());
  EXPECT_FALSE(WildcardPattern(u" ").MatchesNothing());
}

}  // namespace
}  // namespace scanroll::platform
