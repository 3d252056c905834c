// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "listing/FolderOrder.h"
#include "platform/Collator.h"
#include "platform/FileNames.h"

namespace scanroll::listing {
namespace {

// Random names of one folder, sorted by the sorter (which orders most of
// them by the ranks of their ASCII characters) and merged from parts, must
// come out as a sort by whole keys ("path blank name") does, in locales whose
// tables treat ASCII letters in contractions, contexts and of their own.
struct LocaleCase {
  const char* name;
  const char* locale;
  friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }
};

class FolderOrderTest : public testing::TestWithParam<LocaleCase> {};

// The names side by side in the system's form, as a folder's read has them,
// and a record of each.
struct NamedRecords {
  platform::NativeName units;
  std::vector<FileRecord> records;

  void Add(std::u16string_view name) {
    FileRecord r;
    const platform::NativeName native = platform::ToNativeName(name);
    r.nameOffset = static_cast<std::uint32_t>(units.size());
    r.nameLength = static_cast<std::uint16_t>(native.size());
    units += native;
    records.push_back(r);
  }
  std::u16string NameOf(const FileRecord& r) const {
    return platform::FromNativeName(
        platform::NativeNameView(units.data() + r.nameOffset, r.nameLength));
  }
};

// Sorted, sorted in place and sorted in three runs then merged, `names`
// (no two alike) of folder "/d" come out as a sort by whole keys does.
void ExpectTheOrderOfWholeKeys(const platform::Collator& collator,
                               const std::vector<std::u16string>& names, const char* what) {
  const std::u16string path = u"/d";
  NamedRecords named;
  for (const std::u16string& name : names) named.Add(name);
  const platform::NativeName& units = named.units;
  const std::vector<FileRecord>& records = named.records;

  std::vector<std::u16string> reference = names;
  std::sort(reference.begin(), reference.end(), [&](const auto& a, const auto& b) {
    return platform::CompareCollated(collator, path + u' ' + a, path + u' ' + b) < 0;
  });
  auto namesOf = [&](const std::vector<FileRecord>& sorted) {
    std::vector<std::u16string> out;
    for (const FileRecord& r : sorted) out.push_back(named.NameOf(r));
    return out;
  };
  EntrySorter sorter(collator, u"");
  EXPECT_EQ(namesOf(sorter.Sorted(path, units.data(), records)), reference) << what;

  // In place; and in three runs, each sorted, then merged.
  std::vector<FileRecord> inPlace = records;
  sorter.Sort(path, units.data(), inPlace);
  EXPECT_EQ(namesOf(inPlace), reference) << what;
  std::vector<FileRecord> runs;
  std::vector<std::uint32_t> runEnds;
  for (std::size_t part = 0; part < 3; ++part) {
    std::vector<FileRecord> run;
    for (std::size_t i = part; i < records.size(); i += 3) run.push_back(records[i]);
    sorter.Sort(path, units.data(), run);
    runs.insert(runs.end(), run.begin(), run.end());
    runEnds.push_back(static_cast<std::uint32_t>(runs.size()));
  }
  sorter.MergeRuns(path, units.data(), runs, runEnds);
  EXPECT_EQ(namesOf(runs), reference) << what;
}

TEST_P(FolderOrderTest, RanksAndKeysGiveTheOrderOfWholeKeys) {
  const auto collator = platform::Collator::ForLocale(GetParam().locale);
  std::mt19937 rng(11);
  const std::u16string parts[] = {
      u"a",  u"A",  u"aa",     u"b",      u"c",         u"ch",     u"cs",     u"dz",     u"h",
      u"i",  u"I",  u"l",      u"ll",     u"s",         u"z",      u"y",      u"0",      u"9",
      u"10", u" ",  u"-",      u".",      u"'",         u"_",      u"\x01",   u"\x7F",   u"\u00E4",
      u"A",  u"ss", u"\u00DF", u"\u0308", u"\u0301",    u"\u0307", u"\u0131", u"\u0130", u"\xDCE9",
      u"~",  u"!",  u"\uFFFD", u"\u00B7", u"\U0001F600"};
  std::vector<std::u16string> names;
  for (int i = 0; i < 4000; ++i) {
    std::u16string name;
    for (int n = static_cast<int>(rng() % 7); n > 0; --n) name += parts[rng() % std::size(parts)];
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  ExpectTheOrderOfWholeKeys(*collator, names, "random names");
}

// Long names that first differ late, at every place of their first 24
// ranks and beyond (where the ranks are compared eight at a time), or end
// there: a character of its own there, a letter that begins a contraction
// in some table, case and accent variants, a digit, an ignorable character.
TEST_P(FolderOrderTest, LongNamesThatDifferLateAreInTheOrderOfWholeKeys) {
  const auto collator = platform::Collator::ForLocale(GetParam().locale);
  const std::u16string base = u"Zusammenfassung der Ergebnisse 2024";
  const std::u16string others[] = {u"c",  u"h",      u"C",      u"l",      u"a",   u"A",  u"0",
                                   u" ",  u"\u00E4", u"\u00DF", u"\x01",   u"ch",  u"ll", u"aa",
                                   u"zz", u"\u0308", u"\u03B1", u"\xDCE9", u"sss", u"."};
  std::vector<std::u16string> names{base};
  const auto add = [&names](std::u16string name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (std::size_t at = 0; at <= base.size(); ++at) {
    add(base.substr(0, at));
    for (const std::u16string& other : others) {
      add(base.substr(0, at) + other + base.substr(std::min(base.size(), at + 1)));  // replaced
      add(base.substr(0, at) + other + base.substr(at));                             // inserted
    }
  }
  ExpectTheOrderOfWholeKeys(*collator, names, "long names");
}

// A subfolder's primary bytes made of its parent's start and its name alone
// are those of its whole path, level after level, with and without a common
// prefix, for names that begin with accents, contractions' letters, marks
// and characters of other scripts.
TEST_P(FolderOrderTest, SubfolderKeysMadeOfTheirParentsAreThoseOfTheirPaths) {
  const auto collator = platform::Collator::ForLocale(GetParam().locale);
  if (!collator->PrimaryKeysJoinAfterSlash()) GTEST_SKIP() << "the keys do not join here";
  const std::u16string parts[] = {
      u"a",      u"B",      u"ch",     u"ll",     u"\u00E4", u"\u00DF",     u"1",      u" ",
      u"-",      u"(",      u".",      u"\u00B7", u"\u0301", u"\u0308",     u"\u03B1", u"\u4E2D",
      u"\u0E40", u"\u0E01", u"\uFFFD", u"\xDCE9", u"dz",     u"\U0001F600", u"\u0131", u"aa"};
  std::mt19937 rng(13);
  for (const std::u16string base : {u"/base", u""}) {
    EntrySorter sorter(*collator, base);
    for (int i = 0; i < 300; ++i) {
      std::u16string path = base.empty() ? u"/r" : base;
      std::vector<std::uint8_t> start = sorter.SubfolderKeyStart(path);
      ASSERT_FALSE(start.empty());
      for (int depth = 0; depth < 4; ++depth) {
        std::u16string name;
        for (int n = 1 + static_cast<int>(rng() % 5); n > 0; --n) {
          name += parts[rng() % std::size(parts)];
        }
        path += u'/';
        path += name;
        ASSERT_EQ(sorter.SubfolderPrimary(start, name), sorter.FolderPrimary(path))
            << GetParam().name << " " << i;
        start = sorter.SubfolderKeyStartOf(start, name);
        ASSERT_EQ(start, sorter.SubfolderKeyStart(path)) << GetParam().name << " " << i;
      }
    }
  }
}

// A folder bigger than one run of the sort: sorted in runs, merged in place.
TEST(FolderOrderBigTest, AFolderOfManyRunsIsInTheOrderOfWholeKeys) {
  const auto collator = platform::Collator::ForLocale("de_DE");
  std::mt19937 rng(5);
  const std::u16string parts[] = {u"Bericht ", u"b", u"\u00E4", u"a",      u"\u00DF", u"ss", u"1",
                                  u"2",        u" ", u"-",      u"\xDCE9", u"z",      u"Z",  u"."};
  NamedRecords named;
  std::vector<std::pair<std::vector<std::uint8_t>, std::u16string>> reference;
  for (int i = 0; i < 40000; ++i) {
    std::u16string name = u"n";
    for (int n = 1 + static_cast<int>(rng() % 6); n > 0; --n)
      name += parts[rng() % std::size(parts)];
    name += platform::DecodeFileName(std::to_string(i));  // no two alike
    named.Add(name);
    std::vector<std::uint8_t> key;
    collator->AppendSortKey(u"/d " + name, key);
    reference.emplace_back(std::move(key), name);
  }
  std::sort(reference.begin(), reference.end());
  EntrySorter sorter(*collator, u"");
  sorter.Sort(u"/d", named.units.data(), named.records);
  ASSERT_EQ(named.records.size(), reference.size());
  for (std::size_t i = 0; i < named.records.size(); ++i) {
    ASSERT_EQ(named.NameOf(named.records[i]), reference[i].second) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Locales, FolderOrderTest,
    testing::Values(LocaleCase{"Root", ""}, LocaleCase{"German", "de_DE"},
                    LocaleCase{"Swedish", "sv_SE"}, LocaleCase{"Danish", "da_DK"},
                    LocaleCase{"Czech", "cs_CZ"}, LocaleCase{"Hungarian", "hu_HU"},
                    LocaleCase{"Turkish", "tr_TR"}, LocaleCase{"Lithuanian", "lt_LT"},
                    LocaleCase{"SpanishTraditional", "es@collation=traditional"},
                    LocaleCase{"FrenchCanadian", "fr_CA"}, LocaleCase{"Japanese", "ja_JP"},
                    LocaleCase{"Welsh", "cy_GB"}),
    [](const testing::TestParamInfo<LocaleCase>& paramInfo) { return paramInfo.param.name; });

// The ranks of `text` from its start, as the sorter takes them.
std::vector<int> RanksOf(const platform::Collator& collator, std::u16string_view text) {
  std::vector<int> ranks;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint8_t r[2];
    bool plain = false;
    const int n = collator.Ranks().At(text, i, r, plain);
    if (n == 0) break;
    ranks.insert(ranks.end(), r, r + n);
  }
  return ranks;
}

TEST(CollatorRanksTest, LettersDigitsAndAccentedLettersAreRankedCaseIgnored) {
  const auto german = platform::Collator::ForLocale("de_DE");
#ifdef _WIN32
  // The system's comparison gives none of the guarantees that ranks stand
  // for: nothing is ranked, every name is keyed.
  EXPECT_TRUE(RanksOf(*german, u"Bericht 4.txt").empty());
  GTEST_SKIP() << "nothing is ranked on Windows";
#endif
  EXPECT_EQ(RanksOf(*german, u"Bericht 4.txt").size(), 13u);
  EXPECT_EQ(RanksOf(*german, u"abc"), RanksOf(*german, u"ABC"));
  EXPECT_EQ(RanksOf(*german, u"\u00E4"), RanksOf(*german, u"a"));   // the same primary weight
  EXPECT_EQ(RanksOf(*german, u"\u00DF"), RanksOf(*german, u"ss"));  // two of them
  EXPECT_LT(RanksOf(*german, u" "), RanksOf(*german, u"0"));
  EXPECT_LT(RanksOf(*german, u"9"), RanksOf(*german, u"a"));
  EXPECT_TRUE(RanksOf(*german, u"\x01").empty());      // ignorable: no primary weight
  EXPECT_TRUE(RanksOf(*german, u"\u03B1").empty());    // beyond the table
  EXPECT_EQ(RanksOf(*german, u"l\u00B7").size(), 1u);  // the dot after "l" is in a context
  // "ch" is one letter in Czech: a "c" before "h" has no rank, before "a" it has.
  const auto czech = platform::Collator::ForLocale("cs_CZ");
  EXPECT_EQ(RanksOf(*czech, u"chata").size(), 0u);
  EXPECT_EQ(RanksOf(*czech, u"cat").size(), 3u);
  EXPECT_EQ(RanksOf(*czech, u"c").size(), 1u);
}

// Linux keeps names as UTF-8 bytes, ranked from the bytes without decoding
// the name: the same ranks, whole and plain as At gives its decoded text.
void ExpectTheRanksOfTheDecodedName(const platform::Collator::PrimaryRanks& ranks,
                                    std::u16string_view name, const std::string& what) {
  const platform::NativeName bytes = platform::ToNativeName(name);
  const std::u16string decoded = platform::FromNativeName(bytes);
  std::vector<std::uint8_t> expected;
  bool expectedPlain = true;
  std::size_t n = 0;
  for (; n < decoded.size(); ++n) {
    std::uint8_t r[2];
    bool plainHere = false;
    const int got = ranks.At(decoded, n, r, plainHere);
    if (got == 0) break;
    expectedPlain = expectedPlain && plainHere;
    expected.insert(expected.end(), r, r + got);
  }
  // Exactly the room the sorter gives: two a byte.
  std::vector<std::uint8_t> made(2 * bytes.size());
  bool whole = false, plain = false;
  const std::string_view units(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  made.resize(ranks.OfUtf8(units, made.data(), whole, plain));
  ASSERT_EQ(made, expected) << what;
  ASSERT_EQ(whole, n == decoded.size()) << what;
  ASSERT_EQ(plain, expectedPlain) << what;
}

// Characters of one, two, three and four bytes, bytes that are no UTF-8,
// two-byte characters beyond the table and a contraction's starter before
// each of them.
TEST(CollatorRanksTest, RanksFromTheBytesAreThoseOfTheDecodedName) {
  if constexpr (sizeof(platform::NativeNameChar) != 1) {
    GTEST_SKIP() << "names are UTF-16 here";
  } else {
    const std::u16string parts[] = {
        u"a",      u"C",      u"ch",     u"h",          u"l",      u"\u00B7", u" ",      u"9",
        u"\u00E4", u"\u00DF", u"\u0131", u"\u0250",     u"\u024F", u"\u0308", u"\u03B1", u"\u4E2D",
        u"\xDCC3", u"\xDC80", u"\xDCFF", u"\U0001F600", u"\x01",   u"z"};
    std::mt19937 rng(7);
    for (const char* locale : {"", "de_DE", "cs_CZ", "da_DK", "es@collation=traditional"}) {
      const auto collator = platform::Collator::ForLocale(locale);
      for (int i = 0; i < 3000; ++i) {
        std::u16string name;
        for (int n = static_cast<int>(rng() % 6); n > 0; --n)
          name += parts[rng() % std::size(parts)];
        ExpectTheRanksOfTheDecodedName(collator->Ranks(), name,
                                       std::string(locale) + " " + std::to_string(i));
      }
    }
  }
}

// Runs of ASCII (ranked eight bytes at a time where all eight are plain
// letters, digits or punctuation) broken at every place by another
// character: one that begins a contraction in some table ("c" of Czech and
// Slovak "ch", "l" of traditional Spanish "ll", Danish "aa"), an ignorable
// one, a digit, an uppercase letter, accented letters and two ranks of one
// character, characters beyond the table and a byte that is no UTF-8.
TEST(CollatorRanksTest, AsciiRunsBrokenAtEveryPlaceAreRankedAsTheirDecodedText) {
  if constexpr (sizeof(platform::NativeNameChar) != 1) {
    GTEST_SKIP() << "names are UTF-16 here";
  } else {
    const std::u16string run = u"abdefgijkmnopqrstuvwxyz 0123456789._-BDEFG";
    const std::u16string breakers[] = {u"c",      u"ch",     u"h",      u"l",      u"ll",
                                       u"aa",     u"a",      u"\x01",   u"\x7F",   u"9",
                                       u"A",      u"C",      u"\u00E4", u"\u00DF", u"\u00C4",
                                       u"\u0308", u"\u03B1", u"\u4E2D", u"\xDCE9", u"\U0001F600"};
    for (const char* locale :
         {"", "de_DE", "cs_CZ", "sk_SK", "da_DK", "es@collation=traditional"}) {
      const auto collator = platform::Collator::ForLocale(locale);
      for (std::size_t length = 0; length <= 25; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
          for (const std::u16string& breaker : breakers) {
            // Broken once, and then followed by a long run again.
            const std::u16string name = run.substr(0, at) + breaker + run.substr(at, length - at);
            const std::string what = std::string(locale) + " " + std::to_string(length) + " " +
                                     std::to_string(at) + " " + std::to_string(breaker[0]);
            ExpectTheRanksOfTheDecodedName(collator->Ranks(), name, what);
            ExpectTheRanksOfTheDecodedName(collator->Ranks(), name + run, what + " +run");
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace scanroll::listing
