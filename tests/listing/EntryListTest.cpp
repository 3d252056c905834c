// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "listing/EntryList.h"
#include "platform/Collator.h"

namespace scanroll::listing {
namespace {

std::shared_ptr<const platform::Collator> German() {
  return platform::Collator::ForLocale("de_DE");
}

// The name is viewed, not copied: the list copies it when the record is added.
FileDetails File(std::u16string_view name, std::int64_t size = 0) {
  FileDetails r;
  r.name = name;
  r.size = size;
  return r;
}

std::vector<std::u16string> Keys(const EntryList& list) {
  std::vector<std::u16string> keys;
  for (auto it = list.begin(); it != list.end(); ++it) keys.push_back(it.Key());
  return keys;
}

// Adds the key split at its last blank into folder and name, as the walk does.
void AddTreeKey(EntryList& list, std::u16string_view key, std::int64_t size = 0) {
  const std::size_t blank = key.rfind(u' ');
  const ListedFolder* folder = list.AddFolder(std::u16string(key.substr(0, blank)), 1, 0);
  list.Add(key, folder, File(std::u16string(key.substr(blank + 1)), size));
}

TEST(EntryListTest, FilesOfAFolderComeBeforeItsSubfolders) {
  EntryList list(German());
  for (auto key : {u"/x b.txt", u"/x a.txt", u"/x/sub a.txt"}) AddTreeKey(list, key);
  EXPECT_EQ(Keys(list), (std::vector<std::u16string>{u"/x a.txt", u"/x b.txt", u"/x/sub a.txt"}));
}

TEST(EntryListTest, SiblingNamedLikeAnotherPlusBlankInterleavesWithIt) {
  EntryList list(German());
  for (auto key :
       {u"/f/A x.txt", u"/f/A/sub z.txt", u"/f/A B y.txt", u"/f/A a.txt", u"/f/A B/c d.txt"}) {
    AddTreeKey(list, key);
  }
  EXPECT_EQ(Keys(list),
            (std::vector<std::u16string>{u"/f/A a.txt", u"/f/A B y.txt", u"/f/A B/c d.txt",
                                         u"/f/A x.txt", u"/f/A/sub z.txt"}));
}

TEST(EntryListTest, RootFilesComeBeforeRootSubfolders) {
  EntryList list(German());
  const ListedFolder* root = list.AddFolder(u"/", 1, 0);
  const ListedFolder* etc = list.AddFolder(u"/etc", 2, 1);
  list.Add(u"/etc a", etc, File(u"a"));
  list.Add(u"/ zz", root, File(u"zz"));
  EXPECT_EQ(Keys(list), (std::vector<std::u16string>{u"/ zz", u"/etc a"}));
}

TEST(EntryListTest, DigitsCompareOneByOneAndCaseIsIgnored) {
  EntryList list(German());
  for (auto name : {u"9.txt", u"b.txt", u"10.txt", u"A.txt"}) list.Add(name, nullptr, File(name));
  EXPECT_EQ(Keys(list), (std::vector<std::u16string>{u"10.txt", u"9.txt", u"A.txt", u"b.txt"}));
}

TEST(EntryListTest, IdenticalKeyKeepsTheFirstEntry) {
  EntryList list(German());
  const ListedFolder* x = list.AddFolder(u"/x", 1, 0);
  EXPECT_TRUE(list.Add(u"/x readme.txt", x, File(u"readme.txt", 1)));
  EXPECT_FALSE(list.Add(u"/x readme.txt", x, File(u"readme.txt", 2)));
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.begin()->Record().size, 1);
}

// Linux folders hold names that differ only in case as different files: both
// stay, in code-unit order, though the collation finds them equal.
TEST(EntryListTest, CaseVariantsAreBothKeptInCodeUnitOrder) {
  EntryList list(German());
  const ListedFolder* x = list.AddFolder(u"/x", 1, 0);
  const ListedFolder* bigX = list.AddFolder(u"/X", 2, 0);
  EXPECT_TRUE(list.Add(u"/x readme.txt", x, File(u"readme.txt", 1)));
  EXPECT_TRUE(list.Add(u"/X README.TXT", bigX, File(u"README.TXT", 2)));
  EXPECT_TRUE(list.Add(u"/x Readme.txt", x, File(u"Readme.txt", 3)));
  EXPECT_EQ(Keys(list),
            (std::vector<std::u16string>{u"/X README.TXT", u"/x Readme.txt", u"/x readme.txt"}));
}

TEST(EntryListTest, EntriesCarryTheirFolderData) {
  EntryList list(German());
  const ListedFolder* sub = list.AddFolder(u"/data/sub", 7, 2);
  list.Add(u"/data/sub a.txt", sub, File(u"a.txt", 42));
  const ListedFile& e = *list.begin();
  EXPECT_EQ(e.Group(), 7);
  EXPECT_EQ(e.FolderDepth(), 2);
  EXPECT_EQ(e.FolderPath(), u"/data/sub");
  EXPECT_EQ(e.Name(), u"a.txt");
  EXPECT_EQ(e.Record().size, 42);
}

// Thousands of folders, their order made on several threads: the same order
// as on the reading thread alone.
TEST(EntryListTest, FoldersPutInOrderOnThreadsAsOnOne) {
  std::mt19937 rng(3);
  const std::u16string parts[] = {u"A",      u"a", u"B c", u"\u00E4", u"ss",
                                  u"\u00DF", u"1", u" ",   u"-"};
  std::vector<std::u16string> folders;
  for (int i = 0; i < 9000; ++i) {
    std::u16string path = u"/base";
    for (int d = 1 + static_cast<int>(rng() % 3); d > 0; --d) {
      path += u"/";
      for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n)
        path += parts[rng() % std::size(parts)];
    }
    folders.push_back(path);
  }
  const auto fill = [&](EntryList& list) {
    list.SetCommonKeyPrefix(u"/base");
    for (std::size_t i = 0; i < folders.size(); ++i) {
      list.AddFile(list.AddFolder(folders[i], static_cast<GroupNumber>(i + 1), 1), File(u"f"));
    }
  };
  EntryList one(German()), many(German());
  fill(one);
  fill(many);
  many.PutInOrder(4);
  EXPECT_EQ(Keys(many), Keys(one));
}

// A record keeps of the time stamp's fraction the milliseconds, after the
// time is put in its normal form, and the attribute bits beside them.
TEST(EntryListTest, RecordsKeepTheMillisecondsAndTheAttributes) {
  EntryList list(German());
  const ListedFolder* d = list.AddFolder(u"/d", 1, 0);
  const struct {
    const char16_t* name;
    platform::FileTime time;
    std::uint32_t attributes;
    platform::FileTime kept;
  } cases[] = {
      {u"a",
       {100, 999'999'999},
       kReadOnlyAttribute | kHiddenAttribute | kSystemAttribute | kFolderAttribute |
           kArchiveAttribute,
       {100, 999'000'000}},
      {u"b", {100, -1}, 0, {99, 999'000'000}},
      {u"c", {-5, 2'100'000'000}, kArchiveAttribute, {-3, 100'000'000}},
      {u"d", {0, 0}, kHiddenAttribute, {0, 0}},
  };
  for (const auto& c : cases)
    list.Add(std::u16string(u"/d ") + c.name, d, FileDetails{c.name, 1, c.attributes, c.time});
  auto it = list.begin();
  for (const auto& c : cases) {
    EXPECT_EQ(it->Record().LastWriteTime(), c.kept) << it->Record().lastWriteSeconds;
    EXPECT_EQ(it->Record().Attributes(), c.attributes) << it->Record().lastWriteSeconds;
    ++it;
  }
}

// Records only view their names; the list must keep names of its own, since
// the caller's text is gone once Add returns.
TEST(EntryListTest, KeepsItsOwnCopyOfTheNamesAdded) {
  EntryList list(German());
  const ListedFolder* x = list.AddFolder(u"/x", 1, 0);
  {
    std::u16string inFolder = u"a name long enough to live on the heap.txt";
    std::u16string named = u"b name long enough to live on the heap.txt";
    list.Add(u"/x " + inFolder, x, File(inFolder));
    list.Add(named, x, File(named));
    inFolder.assign(inFolder.size(), u'#');
    named.assign(named.size(), u'#');
  }
  std::vector<std::u16string> names;
  for (const ListedFile& e : list) names.emplace_back(e.Name());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"a name long enough to live on the heap.txt",
                                                u"b name long enough to live on the heap.txt"}));
}

TEST(EntryListTest, KeysOfEveryFormComeBackAsAdded) {
  EntryList list(German());
  const ListedFolder* f = list.AddFolder(u"/f", 1, 0);
  const ListedFolder foreign{u"/g", 2, 0};    // not made by this list
  list.Add(u"/f a.txt", f, File(u"a.txt"));   // folder, blank, name
  list.AddFile(f, File(u"d.txt"));            // the same, key implied
  list.Add(u"/f", f, FileDetails{});          // folders only: the path
  list.Add(u"b.txt", f, File(u"b.txt"));      // a named file
  list.Add(u"other key", f, File(u"c.txt"));  // anything else
  list.Add(u"/g e.txt", &foreign, File(u"e.txt"));
  list.AddFile(&foreign, File(u"f.txt"));
  EXPECT_EQ(Keys(list), (std::vector<std::u16string>{u"/f", u"/f a.txt", u"/f d.txt", u"/g e.txt",
                                                     u"/g f.txt", u"b.txt", u"other key"}));
  EXPECT_FALSE(list.AddFile(f, File(u"a.txt")));
  EXPECT_FALSE(list.Add(u"/g f.txt", &foreign, File(u"f.txt")));
  EXPECT_EQ(list.Count(), 7u);
}

TEST(EntryListTest, ClearReleasesEverythingAndTheListCanBeFilledAgain) {
  EntryList list(German());
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  list.SetCommonKeyPrefix(u"/x");
  for (auto key : {u"/x a", u"/x b", u"/x/s c"}) AddTreeKey(list, key);
  EXPECT_EQ(list.Count(), 3u);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.begin(), list.end());
  AddTreeKey(list, u"/y q");  // the old prefix is forgotten
  AddTreeKey(list, u"/a q");
  EXPECT_EQ(Keys(list), (std::vector<std::u16string>{u"/a q", u"/y q"}));
}

// Random keys of a folder tree, with repeats and case variants: the list must
// hold each distinct key once, in collation order with code units breaking
// ties, whether or not it was told the common prefix, and also when a key
// does not fit the prefix it was told.
struct OrderCase {
  const char* name;
  const char* locale;
  std::u16string prefix;
  bool misfit;        // one key outside the prefix, added half-way
  bool shareFolders;  // one ListedFolder per folder path, as the scan makes them
  friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class EntryListOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(EntryListOrderTest, MatchesASortedReference) {
  const OrderCase& c = GetParam();
  const auto collator = platform::Collator::ForLocale(c.locale);
  std::mt19937 rng(7);
  const std::u16string parts[] = {u"a",      u"A",  u"\u00E4", u"b", u" ", u"B c", u"10",     u"9",
                                  u"\u00DF", u"ss", u"\xDC80", u".", u"c", u"h",   u"e\u0301"};
  auto piece = [&] {
    std::u16string s;
    for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) s += parts[rng() % std::size(parts)];
    return s;
  };
  std::vector<std::pair<std::u16string, std::u16string>> added;  // folder, name
  for (int i = 0; i < 3000; ++i) {
    std::u16string folder = u"/base";
    for (int d = static_cast<int>(rng() % 3); d > 0; --d) folder += u"/" + piece();
    added.emplace_back(folder, piece());
  }
  if (c.misfit) added.insert(added.begin() + 1500, {u"/bas", u"e"});

  EntryList list(collator);
  list.SetCommonKeyPrefix(c.prefix);
  std::vector<std::u16string> reference;
  std::map<std::u16string, const ListedFolder*> folders;
  for (std::size_t i = 0; i < added.size(); ++i) {
    const std::u16string key = added[i].first + u' ' + added[i].second;
    const ListedFolder*& f = folders[added[i].first];
    if (f == nullptr || !c.shareFolders) f = list.AddFolder(added[i].first, static_cast<int>(i), 0);
    const bool isNew = std::find(reference.begin(), reference.end(), key) == reference.end();
    EXPECT_EQ(list.Add(key, f, File(added[i].second)), isNew) << i;
    if (isNew) reference.push_back(key);
  }
  std::sort(reference.begin(), reference.end(), [&](const auto& a, const auto& b) {
    return platform::CompareCollated(*collator, a, b) < 0;
  });
  EXPECT_EQ(list.Count(), reference.size());
  EXPECT_EQ(Keys(list), reference);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryListOrderTest,
    testing::Values(OrderCase{"WholeKeys", "de_DE", u"", false, false},
                    OrderCase{"SharedFolders", "de_DE", u"", false, true},
                    OrderCase{"CommonPrefix", "de_DE", u"/base", false, true},
                    OrderCase{"PrefixThatAKeyDoesNotFit", "de_DE", u"/base", true, true},
                    OrderCase{"BackwardAccents", "fr_CA", u"/base", false, true},
                    OrderCase{"SwedishCommonPrefix", "sv_SE", u"/base", false, true},
                    OrderCase{"CzechContractions", "cs_CZ", u"/base", false, true}),
    [](const testing::TestParamInfo<OrderCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

}  // namespace
}  // namespace scanroll::listing

namespace scanroll::listing {
namespace {

// In Czech "ch" is one letter after "h". A prefix that ends inside it must
// not be left out of the order.
TEST(EntryListPrefixTest, PrefixEndingInsideALetterIsNotLeftOut) {
  const auto czech = platform::Collator::ForLocale("cs_CZ");
  ASSERT_GT(czech->Compare(u"/bach a", u"/bacz a"), 0);
  EntryList list(czech);
  list.SetCommonKeyPrefix(u"/bac");
  list.AddFile(list.AddFolder(u"/bach", 1, 0), File(u"a"));
  list.AddFile(list.AddFolder(u"/bacz", 2, 0), File(u"a"));
  EXPECT_EQ(Keys(list), (std::vector<std::u16string>{u"/bacz a", u"/bach a"}));
}

}  // namespace
}  // namespace scanroll::listing
