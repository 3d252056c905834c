// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/Collator.h"

namespace scanroll::platform {
namespace {

// Checks the order of texts that the listing is sorted by, from the locale name to the sorted
// list. POSIX locale names are first turned into ICU ids; collators for a dozen locales must then
// put the blank before other characters, and a German one is checked for case, accents and digits.
// Sort keys must give the same order as direct comparison, and SortCollated must settle ties
// between case variants.
TEST(CollatorLocaleTest, PosixNamesBecomeIcuIds) {
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de_DE"},
      {"de_DE", "de_DE"},
      {"sr_RS@latin", "sr_RS"},
      {"fr_CA.utf8@euro", "fr_CA"},
      {"C", ""},
      {"C.UTF-8", ""},
      {"POSIX", ""},
      {"", ""},
      {"en", "en"},
  };
  // The codeset after the dot and the modifier after the at sign are dropped. C and POSIX become
  // the empty id, which stands for the root locale.
  for (const auto& [posix, icu] : cases)
    EXPECT_EQ(Collator::LocaleIdFromPosix(posix), icu) << posix;
}

class BlankFirstTest : public testing::TestWithParam<const char*> {};

// The grouping of the listing rests on this: after a common folder path a
// file key goes on with a blank, a subfolder key with the delimiter.
TEST_P(BlankFirstTest, BlankSortsBeforeDelimitersLettersAndDigits) {
  const auto collator = Collator::ForLocale(GetParam());
  for (std::u16string_view other :
       {u"/", u"\\", u"a", u"A", u"z", u"0", u"9", u"_", u".", u"\u00E4"}) {
    EXPECT_LT(collator->Compare(u" ", other), 0) << std::string(other.begin(), other.end());
  }
#ifdef _WIN32
  // Word sort passes over the hyphen: " " against "-" is " " against "".
  EXPECT_GT(collator->Compare(u" ", u"-"), 0);
  EXPECT_LT(collator->Compare(u"C:\\x zz.txt", u"C:\\x\\a a.txt"), 0);
  EXPECT_LT(collator->Compare(u"C:\\ zz.txt", u"C:\\a a.txt"), 0);
  EXPECT_LT(collator->Compare(u"C:\\x\\A x", u"C:\\x\\A\\B a"), 0);
#else
  EXPECT_LT(collator->Compare(u" ", u"-"), 0);
#endif
  // A key is the folder path, a blank and the file name. So zz.txt in /x must sort before a.txt in
  // /x/a, although z comes after a. In the next line the root's path already ends in the
  // delimiter, so the blank meets a letter instead.
  EXPECT_LT(collator->Compare(u"/x zz.txt", u"/x/a a.txt"), 0);
  EXPECT_LT(collator->Compare(u"/ zz.txt", u"/a a.txt"), 0);
  EXPECT_LT(collator->Compare(u"/x/A x", u"/x/A/B a"), 0);
}

INSTANTIATE_TEST_SUITE_P(Locales, BlankFirstTest,
                         testing::Values("", "de_DE", "en_US", "fr_FR", "fr_CA", "sv_SE", "da_DK",
                                         "cs_CZ", "tr_TR", "ja_JP", "zh_CN", "ru_RU"),
                         [](const testing::TestParamInfo<const char*>& paramInfo) {
                           // GoogleTest accepts no empty test name, so the empty locale is called
                           // "root".
                           return *paramInfo.param ? std::string(paramInfo.param)
                                                   : std::string("root");
                         });

TEST(CollatorTest, CaseIgnoredAccentsCountDigitsOneByOne) {
  const auto collator = Collator::ForLocale("de_DE");
  EXPECT_EQ(collator->Compare(u"Readme.TXT", u"readme.txt"), 0);
  EXPECT_NE(collator->Compare(u"a", u"\u00E1"), 0);
  // Digits are compared one at a time and not as numbers: 1 sorts before 9.
  EXPECT_LT(collator->Compare(u"10", u"9"), 0);
  EXPECT_LT(collator->Compare(u"apfel", u"Birne"), 0);
  EXPECT_FALSE(collator->BackwardSecondary());
  // Canadian French weighs accent differences from the end of the text backwards.
  EXPECT_TRUE(Collator::ForLocale("fr_CA")->BackwardSecondary());
}

TEST(CollatorTest, SortKeysOrderAsCompareDoes) {
  const auto collator = Collator::ForLocale("de_DE");
  const std::vector<std::u16string> texts = {
      u"",   u" ", u"a",      u"A",  u"\u00E4",      u"ab",      u"a b",        u"a/b",
      u"10", u"9", u"\u00DF", u"ss", u"Stra\u00DFe", u"strasse", u"\U0001F600", u"\xDC80x"};
  std::vector<std::vector<std::uint8_t>> keys;
  for (const auto& t : texts) {
    keys.emplace_back();
    // The call appends, so each text needs a fresh vector of its own.
    collator->AppendSortKey(t, keys.back());
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = 0; j < texts.size(); ++j) {
      const int byKey =
          CompareSortKeys(keys[i].data(), keys[i].size(), keys[j].data(), keys[j].size());
      const int byText = collator->Compare(texts[i], texts[j]);
      // Every text meets every other in both orders, and itself. The key result is reduced to -1,
      // 0 or 1, and Compare must return exactly these values too.
      EXPECT_EQ((byKey > 0) - (byKey < 0), byText) << i << " vs " << j;
    }
  }
}

// The first level made alone is the sort key's first level, byte for byte:
// folders' keys of both kinds are compared with one another. Long paths of
// mixed scripts, contractions and accents, in locales whose tables differ.
TEST(CollatorTest, PrimaryKeyIsTheFirstLevelOfTheSortKey) {
  const std::u16string parts[] = {u"/",      u" ",      u"a",      u"Ch",     u"ll", u"\u00E4",
                                  u"\u00DF", u"\u0301", u"10",     u"-",      u"'",  u"\u00B7",
                                  u"\u03B1", u"\u4E2D", u"\u0131", u"\xDC80", u"Zz", u"\U0001F600"};
  std::mt19937 rng(3);
  for (const char* locale :
       {"", "de_DE", "cs_CZ", "da_DK", "ja_JP", "fr_CA", "es@collation=traditional"}) {
    const auto collator = Collator::ForLocale(locale);
    for (int i = 0; i < 300; ++i) {
      std::u16string text;
      for (int n = static_cast<int>(rng() % 60); n > 0; --n)
        text += parts[rng() % std::size(parts)];
      std::vector<std::uint8_t> key, primary;
      collator->AppendSortKey(text, key);
      collator->AppendPrimaryKey(text, primary);
      key.erase(std::find(key.begin(), key.end(), std::uint8_t{1}), key.end());
      ASSERT_EQ(primary, key) << locale << " " << i;
    }
  }
}

// Primary keys made of the ranks' weights are ICU's, byte for byte: texts
// of the characters that ranks cover (every unit below U+0250 among them,
// in runs of one, which ICU writes compressed, and in steps between lead
// bytes both ways), contractions' letters, "/" and blanks, in locales whose
// tables differ; where a character has no rank the key is ICU's too.
TEST(CollatorTest, PrimaryKeysMadeOfRanksAreThoseOfTheCollator) {
#ifdef _WIN32
  GTEST_SKIP() << "nothing is ranked on Windows";
#endif
  const std::u16string common[] = {u"a", u"A", u"z",  u" ",  u"/",  u"0",      u"9",
                                   u".", u"-", u"ch", u"ll", u"aa", u"\u00DF", u"\u00E4"};
  std::mt19937 rng(17);
  for (const char* locale : {"", "de_DE", "sv_SE", "da_DK", "cs_CZ", "sk_SK", "hu_HU", "tr_TR",
                             "lt_LT", "es@collation=traditional", "fr_CA", "ja_JP", "cy_GB"}) {
    const auto collator = Collator::ForLocale(locale);
    int fromRanks = 0;
    for (int i = 0; i < 2000; ++i) {
      std::u16string text;
      for (int n = 1 + static_cast<int>(rng() % 20); n > 0; --n) {
        const std::u16string part =
            rng() % 4 != 0 ? common[rng() % std::size(common)]
                           : std::u16string(1, static_cast<char16_t>(0x20 + rng() % 0x230));
        for (int times = 1 + static_cast<int>(rng() % 3); times > 0; --times) text += part;
      }
      std::vector<std::uint8_t> key, primary, ranked;
      collator->AppendSortKey(text, key);
      key.erase(std::find(key.begin(), key.end(), std::uint8_t{1}), key.end());
      collator->AppendPrimaryKey(text, primary);
      ASSERT_EQ(primary, key) << locale << " " << i;
      if (collator->Ranks().AppendPrimaryKey(text, ranked)) {
        ++fromRanks;
        ASSERT_EQ(ranked, key) << locale << " " << i;
      } else {
        ASSERT_TRUE(ranked.empty()) << locale << " " << i;
      }
    }
    // Most texts are made of ranks where the table has them.
    EXPECT_GT(fromRanks, 200) << locale;
  }
}

TEST(CollatorTest, SortCollatedOrdersCaseVariantsByCodeUnits) {
  const auto collator = Collator::ForLocale("de_DE");
  std::vector<std::u16string> texts = {u"b.txt",      u"a.txt", u"A.txt",
                                       u"\u00E4.txt", u"a.txt", u"B.txt"};
  SortCollated(*collator, texts);
  // The collator finds "A.txt" and "a.txt" equal, so the code units decide: 0x41 comes before
  // 0x61. The accented name still sorts between a and B.
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"A.txt", u"a.txt", u"a.txt", u"\u00E4.txt",
                                                u"B.txt", u"b.txt"}));
  EXPECT_LT(CompareCollated(*collator, u"A", u"a"), 0);
  EXPECT_EQ(CompareCollated(*collator, u"a", u"a"), 0);
}

}  // namespace
}  // namespace scanroll::platform
