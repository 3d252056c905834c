// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "listing/FolderSearch.h"

namespace scanroll::listing {
namespace {

// Checks how MaskPatterns splits a mask at semicolons and treats items that begin with "!" as
// exclusions. Each table row goes through both FromMaskItems and FromMaskParts, which are counted
// against the same probe. Separate tests cover exclusion by name and a mask with a very large
// number of items.
struct SplitCase {
  // Also becomes the GoogleTest case name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  std::u16string mask;
  std::u16string probe;
  std::size_t itemMatches;  // patterns of FromMaskItems that match `probe`
  std::size_t partMatches;  // patterns of FromMaskParts that match `probe`
  // Not the same as a count of 0: "*.txt; *.doc" counts 0 for "a.doc" but could match other names,
  // while "" and ";" hold no pattern at all.
  bool itemsMatchNothing;
  friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class MaskSplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(MaskSplitTest, ItemsAndPartsGiveTheirPatterns) {
  const SplitCase& c = GetParam();
  MaskPatterns items = MaskPatterns::FromMaskItems(c.mask);
  MaskPatterns parts = MaskPatterns::FromMaskParts(c.mask);
  EXPECT_EQ(items.CountMatches(c.probe), c.itemMatches);
  EXPECT_EQ(parts.CountMatches(c.probe), c.partMatches);
  EXPECT_EQ(items.MatchesNothing(), c.itemsMatchNothing);
}

// Repeats are counted singly, so "a*;a*;a*" gives 3 for "ab". One matching exclusion brings the
// count to 0 however many patterns match, and a mask of exclusions alone counts 1 for a name it
// does not exclude. Blanks belong to the item, so " !a" is an ordinary pattern.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskSplitTest,
    testing::Values(SplitCase{"TwoPatterns", u"*.txt;*.*", u"a.txt", 2, 2, false},
                    SplitCase{"RepeatedPattern", u"a*;a*;a*", u"ab", 3, 3, false},
                    SplitCase{"BlankKept", u"*.txt; *.doc", u"a.doc", 0, 0, false},
                    SplitCase{"BlankKeptMatches", u"*.txt; *.doc", u" a.doc", 1, 1, false},
                    SplitCase{"EmptyMask", u"", u"a", 0, 0, true},
                    SplitCase{"SeparatorAlone", u";", u"a", 0, 0, true},
                    SplitCase{"TrailingSeparator", u"a;", u"a", 1, 1, false},
                    SplitCase{"EmptyItemBetween", u"a;;a", u"a", 2, 2, false},
                    SplitCase{"ExclusionLeavesOut", u"*.*;!*.tmp", u"A.TMP", 0, 0, false},
                    SplitCase{"ExclusionKeepsOthers", u"*.*;!*.tmp", u"a.txt", 1, 1, false},
                    SplitCase{"ExclusionOutweighsRepeats", u"a*;a*;!ab", u"ab", 0, 0, false},
                    SplitCase{"ExclusionsAloneIncludeTheRest", u"!*.bak", u"a.txt", 1, 1, false},
                    SplitCase{"ExclusionsAloneStillExclude", u"!*.bak", u"a.BAK", 0, 0, false},
                    SplitCase{"ExclusionWithEmptyItems", u";!*.bak;", u"a", 1, 1, false},
                    SplitCase{"EmptyExclusionExcludesNothing", u"*;!", u"a", 1, 1, false},
                    SplitCase{"BangMatchedByQuestionMark", u"?wichtig.txt", u"!wichtig.txt", 1, 1,
                              false},
                    SplitCase{"BlankBeforeBangIsNoExclusion", u"*; !a", u"a", 1, 1, false}),
    [](const testing::TestParamInfo<SplitCase>& paramInfo) { return paramInfo.param.name; });

TEST(MaskExclusionTest, FoldersAreExcludedByNameWithCaseIgnored) {
  MaskPatterns mask = MaskPatterns::FromMaskItems(u"*.txt;!node_modules;!*.tmp");
  EXPECT_TRUE(mask.HasExclusions());
  EXPECT_TRUE(mask.Excludes(u"Node_Modules"));
  EXPECT_TRUE(mask.Excludes(u"cache.tmp"));
  // An exclusion has to cover the whole name; a mere prefix is not enough.
  EXPECT_FALSE(mask.Excludes(u"node_modules2"));
  EXPECT_FALSE(MaskPatterns::FromMaskItems(u"*.*").Excludes(u"node_modules"));
}

// A stored filter may hold a mask of a million items; splitting it must take
// time in proportion to its length (cutting each item off the front of the
// rest would take minutes here; the benchmark times a 4 MB mask).
TEST(MaskSplitTest, ManyItemsAreAsManyPatterns) {
  constexpr std::size_t kItems = 1 << 18;
  std::u16string mask;
  mask.reserve(kItems * 3);
  for (std::size_t i = 0; i < kItems; ++i) mask += u"x*;";
  // The mask ends in a separator, and the empty item after it must not count, so the result is
  // exactly 262144.
  EXPECT_EQ(MaskPatterns::FromMaskItems(mask).CountMatches(u"xy"), kItems);
  EXPECT_EQ(MaskPatterns::FromMaskParts(mask).CountMatches(u"xy"), kItems);
}

}  // namespace
}  // namespace scanroll::listing
