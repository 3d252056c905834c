// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "listing/FolderScan.h"
#include "listing/MatchingFiles.h"
#include "listing/ScanCounts.h"
#include "platform/Collator.h"
#include "platform/FileNames.h"
#include "support/ScopedEnvironment.h"
#include "support/TempTree.h"
#ifndef _WIN32
#include "support/DescriptorLimit.h"
#include "support/Unprivileged.h"
#endif
#include "ScanResultCounts.h"

namespace scanroll::listing {
namespace {

#ifndef _WIN32
using testsupport::DescriptorLimit;
using testsupport::RunUnprivileged;
#endif
using testsupport::TempTree;

std::shared_ptr<const platform::Collator> German() {
  return platform::Collator::ForLocale("de_DE");
}

std::string Utf8(std::u16string_view text) { return platform::EncodeFileName(text); }

std::vector<std::string> Keys(const EntryList& list, const std::u16string& root) {
  std::vector<std::string> out;
  for (auto it = list.begin(); it != list.end(); ++it) {
    std::u16string key = it.Key();
    if (key.compare(0, root.size(), root) == 0) key = u"~" + key.substr(root.size());
#ifdef _WIN32
    // The expectations are written with "/"; Windows paths have "\\".
    for (char16_t& c : key) {
      if (c == u'\\') c = u'/';
    }
#endif
    out.push_back(Utf8(key));
  }
  return out;
}

class FolderScanTest : public testing::Test {
 protected:
  ScanResult Scan(const std::u16string& mask, int levels = -1, bool foldersOnly = false,
                  int jobs = 1) {
    ScanRequest request(options_);
    request.jobs = jobs;
    request.source.folder = tree_.Path16();
    request.source.mask = mask;
    request.walkTree = true;
    request.foldersOnly = foldersOnly;
    if (levels != -1) request.depthLimit = levels;
    return BuildEntryList(request, list_);
  }

  std::vector<std::string> Keys() const { return listing::Keys(list_, tree_.Path16()); }

  TempTree tree_;
  FixedScanOptions options_{false, false};
  EntryList list_{German()};
};

// Levels 0 to 4, one file in each: level0.txt, a/level1.txt, a/b/level2.txt, ...
class DepthTest : public FolderScanTest, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    std::string rel;
    tree_.File("level0.txt");
    for (int level = 1; level <= 4; ++level) {
      rel += std::string(rel.empty() ? "" : "/") + static_cast<char>('a' + level - 1);
      tree_.Dir(rel);
      tree_.File(rel + "/level" + std::to_string(level) + ".txt");
    }
  }
};

// The subfolders of a folder at level L are visited when there is no limit
// (-1 here, as the options write it) or L <= limit: a limit n >= 0 reaches
// level n + 1; below -1 only the start.
TEST_P(DepthTest, LimitDecidesTheDeepestLevelVisited) {
  const auto [limit, deepest] = GetParam();
  const ScanResult result = Scan(u"*.*", limit);
  EXPECT_EQ(result.foldersSearched, deepest + 1);
  ASSERT_EQ(list_.Count(), static_cast<std::size_t>(deepest + 1));
  for (const ListedFile& e : list_) {
    EXPECT_EQ(
        e.Name(),
        u"level" + std::u16string(1, static_cast<char16_t>(u'0' + e.FolderDepth())) + u".txt");
    EXPECT_EQ(e.Group(), e.FolderDepth() + 1);  // one folder per level, numbered in walk order
  }
  EXPECT_TRUE(result.walkedTree);
  EXPECT_FALSE(result.stopped);
}

INSTANTIATE_TEST_SUITE_P(Limits, DepthTest,
                         testing::Values(std::pair{-1, 4}, std::pair{0, 1}, std::pair{1, 2},
                                         std::pair{2, 3}, std::pair{-2, 0}, std::pair{-5, 0}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& paramInfo) {
                           const int limit = paramInfo.param.first;
                           return limit < 0 ? "Minus" + std::to_string(-limit)
                                            : "Limit" + std::to_string(limit);
                         });

TEST_F(FolderScanTest, KeysGroupFilesBeforeSubfoldersAndInterleaveSiblings) {
  tree_.Dir("A");
  tree_.Dir("A B");
  tree_.Dir("A/sub");
  for (auto f : {"top.txt", "A/x.txt", "A/a.txt", "A B/y.txt", "A/sub/z.txt"}) tree_.File(f);
  const ScanResult result = Scan(u"*.txt");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"~ top.txt", "~/A a.txt", "~/A B y.txt", "~/A x.txt",
                                              "~/A/sub z.txt"}));
  EXPECT_EQ(result.foldersSearched, 4);
  EXPECT_EQ(Counts(result), ScanCounts(4, 5));
  for (const ListedFile& e : list_) {
    const std::u16string expected = e.Name() == u"top.txt" ? tree_.Path16()
                                    : e.Name() == u"y.txt" ? tree_.At16("A B")
                                    : e.Name() == u"z.txt" ? tree_.At16("A/sub")
                                                           : tree_.At16("A");
    EXPECT_EQ(e.FolderPath(), expected);
    EXPECT_EQ(e.FolderDepth(), e.Name() == u"z.txt" ? 2 : e.Name() == u"top.txt" ? 0 : 1);
  }
}

// The walk on several threads gives the listing of one thread, its group
// numbers included (the thread model is the same on both systems).
// The counts in words, as both programs show them after a scan.
TEST(ScanCountsTest, CountsInTheMessagesLanguage) {
  EXPECT_EQ(FoldersSearchedText(4), u"4 Verzeichnisse durchsucht");
  EXPECT_EQ(FilesFoundText(1), u"1 Dateien gefunden");
}

TEST_F(FolderScanTest, SeveralThreadsGiveTheListingOfOne) {
  for (int a = 0; a < 6; ++a) {
    const std::string top = "dir" + std::to_string(a);
    tree_.Dir(top);
    tree_.File(top + "/f.txt", static_cast<std::size_t>(a));
    for (int b = 0; b < 4; ++b) {
      const std::string sub = top + "/sub" + std::to_string(b);
      tree_.Dir(sub);
      for (int f = 0; f < 3; ++f) tree_.File(sub + "/file" + std::to_string(f) + ".txt");
    }
  }
  for (const bool foldersOnly : {false, true}) {
    const ScanResult one = Scan(u"*.txt", -1, foldersOnly, 1);
    const std::vector<std::string> keys = Keys();
    std::vector<std::int32_t> groups;
    for (const ListedFile& e : list_) groups.push_back(e.Group());
    ASSERT_EQ(keys.size(), foldersOnly ? 31u : 78u);
    for (const int jobs : {2, 4}) {
      SCOPED_TRACE(jobs);
      const ScanResult many = Scan(u"*.txt", -1, foldersOnly, jobs);
      EXPECT_EQ(Keys(), keys);
      std::vector<std::int32_t> manyGroups;
      for (const ListedFile& e : list_) manyGroups.push_back(e.Group());
      EXPECT_EQ(manyGroups, groups);
      EXPECT_EQ(Counts(many), Counts(one));
    }
  }
}

struct MaskCase {
  const char* label;
  std::u16string mask;
  std::vector<std::string> keys;
  friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.label; }
};

class MaskTest : public FolderScanTest, public testing::WithParamInterface<MaskCase> {
 protected:
  void SetUp() override {
    tree_.Dir("sub");
    for (auto f : {"a.txt", "b.TXT", "c.doc", " d.doc", "README", "sub/e.txt"}) tree_.File(f);
  }
};

TEST_P(MaskTest, FindsWhatThePatternsMatchOnce) {
  const ScanResult result = Scan(GetParam().mask);
  EXPECT_EQ(Keys(), GetParam().keys);
  EXPECT_EQ(result.foldersSearched, 2);  // the folders are searched whatever the mask
  EXPECT_EQ(Counts(result), ScanCounts(2, GetParam().keys.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Masks, MaskTest,
    testing::Values(
        MaskCase{"AllFiles",
                 u"*.*",
                 {"~  d.doc", "~ a.txt", "~ b.TXT", "~ c.doc", "~ README", "~/sub e.txt"}},
        MaskCase{"CaseIgnored", u"*.txt", {"~ a.txt", "~ b.TXT", "~/sub e.txt"}},
        MaskCase{"OverlappingPatternsListOnce",
                 u"*.txt;*.*",
                 {"~  d.doc", "~ a.txt", "~ b.TXT", "~ c.doc", "~ README", "~/sub e.txt"}},
        MaskCase{"LeadingBlankIsPartOfThePattern",
                 u"*.txt; *.doc",
                 {"~  d.doc", "~ a.txt", "~ b.TXT", "~/sub e.txt"}},
        MaskCase{"NameWithoutDot", u"readme.*", {"~ README"}}, MaskCase{"EmptyMask", u"", {}},
        MaskCase{"SemicolonAlone", u";", {}},
        MaskCase{"EmptyPatternBetween", u";*.doc;", {"~  d.doc", "~ c.doc"}}),
    [](const testing::TestParamInfo<MaskCase>& paramInfo) {
      return std::string(paramInfo.param.label);
    });

// On Windows the system's folder search finds the mask's files, with its
// own rules; on Linux our matcher does. Each row states both; the Windows
// expectations are what Wine does (rows marked "Wine only" differ from
// Windows itself). The exclusions are matched by our matcher on both,
// against the long names found, and every folder is entered whatever the
// mask (pages.htm too, which "*.htm" finds but which is no file).
struct SystemMatchCase {
  const char* label;
  std::u16string mask;
  std::vector<std::string> linuxKeys;
  std::vector<std::string> windowsKeys;
  friend void PrintTo(const SystemMatchCase& c, std::ostream* os) { *os << c.label; }
};

constexpr bool kWindows =
#ifdef _WIN32
    true;
#else
    false;
#endif

class SystemMatchTree : public FolderScanTest {
 protected:
  void SetUp() override {
    tree_.Dir("sub");
    tree_.Dir("pages.htm");
    for (auto f : {"index.html", "verylongfilename.text", "ab", "a.txt", "b.TXT", "README",
                   "sub/index.html", "pages.htm/p.txt"}) {
      tree_.File(f);
    }
  }

  static std::vector<std::string> Sorted(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
  }
};

class SystemMatchTest : public SystemMatchTree,
                        public testing::WithParamInterface<SystemMatchCase> {};

TEST_P(SystemMatchTest, FilesAreFoundByTheSystemsMatchingAndExclusionsStillApply) {
  const SystemMatchCase& c = GetParam();
  const ScanResult result = Scan(c.mask);
  EXPECT_EQ(Sorted(Keys()), Sorted(kWindows ? c.windowsKeys : c.linuxKeys));
  EXPECT_EQ(result.foldersSearched, 3);
  // The same with the threads of a big walk.
  Scan(c.mask, -1, false, 4);
  EXPECT_EQ(Sorted(Keys()), Sorted(kWindows ? c.windowsKeys : c.linuxKeys));
}

INSTANTIATE_TEST_SUITE_P(
    Masks, SystemMatchTest,
    testing::Values(
        // Wine makes a short name for every name that is no 8.3 name
        // (INDEX~xx.HTM); Windows where the volume keeps short names.
        SystemMatchCase{"ShortNameFound", u"*.htm", {}, {"~ index.html", "~/sub index.html"}},
        SystemMatchCase{"ShortNamesHaveATilde",
                        u"*~*",
                        {},
                        {"~ index.html", "~ verylongfilename.text", "~/sub index.html"}},
        SystemMatchCase{"ExclusionMatchesTheLongName", u"*.htm;!index.*", {}, {}},
        SystemMatchCase{"ExclusionsApplyToTheNamesFound",
                        u"*.t*;!*.txt",
                        {"~ verylongfilename.text"},
                        {"~ verylongfilename.text"}},
        // Wine only: a final "." is cut off the pattern. A final blank
        // stays, as the folders are searched by "\\?\" paths, which the
        // system takes as written.
        SystemMatchCase{"TrailingDotCutWine", u"ab.", {}, {"~ ab"}},
        SystemMatchCase{"TrailingBlankKept", u"a.txt ", {}, {}},
        // Wine only: "*." is "*" there; Windows finds the names without a dot.
        SystemMatchCase{"StarDotFindsEveryNameWine",
                        u"*.",
                        {},
                        {"~ a.txt", "~ ab", "~ b.TXT", "~ index.html", "~ README",
                         "~ verylongfilename.text", "~/pages.htm p.txt", "~/sub index.html"}},
        // Wine only: ">" is one character, also a dot.
        SystemMatchCase{"GreaterThanIsOneCharacterWine", u"a>txt", {}, {"~ a.txt"}},
        // A pattern with a delimiter would search another folder: nothing.
        SystemMatchCase{"DelimiterFindsNothing", u"sub\\*.html;sub/*.html", {}, {}},
        SystemMatchCase{"OtherwiseTheSame",
                        u"*.txt;readme.*;*.TXT",
                        {"~ a.txt", "~ b.TXT", "~ README", "~/pages.htm p.txt"},
                        {"~ a.txt", "~ b.TXT", "~ README", "~/pages.htm p.txt"}}),
    [](const testing::TestParamInfo<SystemMatchCase>& paramInfo) {
      return std::string(paramInfo.param.label);
    });

// The file list control's list follows the same rule: each part of the mask
// a search of its own, so a name found by two parts stands twice.
TEST_F(SystemMatchTree, FileListIsFoundByTheSystemsMatchingToo) {
  struct Row {
    std::u16string mask;
    std::vector<std::string> onLinux, onWindows;
  };
  const Row rows[] = {
      {u"*.htm;*.html", {"index.html"}, {"index.html", "index.html"}},
      {u"*.htm;*.htm", {}, {"index.html", "index.html"}},  // one search, found twice
      {u"*.htm;!index*", {}, {}},
      {u"ab.;!a.*", {}, {"ab"}},  // Wine only, as above
      {u"*.txt;*.TXT", {"a.txt", "a.txt", "b.TXT", "b.TXT"}, {"a.txt", "a.txt", "b.TXT", "b.TXT"}},
  };
  const auto german = German();
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf8(row.mask));
    std::vector<std::string> names;
    for (const auto& n : ListMatchingFiles(tree_.Path16(), row.mask, false, false, *german)) {
      names.push_back(Utf8(n));
    }
    EXPECT_EQ(Sorted(names), Sorted(kWindows ? row.onWindows : row.onLinux));
  }
}

// Exclusions leave files out and keep excluded folders from being entered
// or counted, at any depth and whatever the letter case.
struct ExclusionCase {
  const char* label;
  std::u16string mask;
  bool foldersOnly;
  std::vector<std::string> keys;
  std::int32_t foldersSearched;
  friend void PrintTo(const ExclusionCase& c, std::ostream* os) { *os << c.label; }
};

class ExclusionTest : public FolderScanTest, public testing::WithParamInterface<ExclusionCase> {
 protected:
  void SetUp() override {
    for (auto d : {"src", "src/node_modules", "src/node_modules/pkg", "Node_Modules", "a.tmp",
                   "src/lib", "src/lib/cache"}) {
      tree_.Dir(d);
    }
    for (auto f : {"top.txt", "top.TMP", "!wichtig.txt", "src/main.txt", "src/node_modules/x.txt",
                   "src/node_modules/pkg/y.txt", "Node_Modules/z.txt", "a.tmp/in.txt",
                   "src/lib/cache/c.txt", "src/lib/cache/c.tmp"}) {
      tree_.File(f);
    }
  }
};

TEST_P(ExclusionTest, ExcludedNamesAreLeftOutAndExcludedFoldersNotEntered) {
  const ExclusionCase& c = GetParam();
  const ScanResult result = Scan(c.mask, -1, c.foldersOnly);
  EXPECT_EQ(Keys(), c.keys);
  EXPECT_EQ(result.foldersSearched, c.foldersSearched);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, ExclusionTest,
    testing::Values(
        ExclusionCase{"FilesAndFolders",
                      u"*.*;!*.tmp;!node_modules",
                      false,
                      {"~ !wichtig.txt", "~ top.txt", "~/src main.txt", "~/src/lib/cache c.txt"},
                      4},
        ExclusionCase{
            "ExclusionsAlone",
            u"!node_modules;!cache",
            false,
            {"~ !wichtig.txt", "~ top.TMP", "~ top.txt", "~/a.tmp in.txt", "~/src main.txt"},
            4},
        ExclusionCase{
            "BangNameMatchedWithQuestionMark", u"?wichtig.txt", false, {"~ !wichtig.txt"}, 8},
        ExclusionCase{"FoldersOnlyLeavesExcludedFoldersOut",
                      u"*.*;!node_modules;!*.tmp",
                      true,
                      {"~", "~/src", "~/src/lib", "~/src/lib/cache"},
                      4}),
    [](const testing::TestParamInfo<ExclusionCase>& paramInfo) {
      return std::string(paramInfo.param.label);
    });

// What git ignores, on either system: a work tree made by hand (a ".git"
// with its HEAD), ignore files at the top and below it, the repository
// folder never listed; picked files are listed whatever git says. Nothing of
// the user's own git settings takes part.
TEST_F(FolderScanTest, GitIgnoreLeavesOutWhatTheWorkTreeIgnores) {
  TempTree home;
  testsupport::ScopedEnvironmentVariable homeVariable("HOME", home.Path().c_str());
  testsupport::ScopedEnvironmentVariable configVariable("XDG_CONFIG_HOME", home.Path().c_str());
  testsupport::ScopedEnvironmentVariable noSystem("GIT_CONFIG_NOSYSTEM", "1");
  const auto write = [this](const std::string& rel, const char* text) {
    std::ofstream(tree_.At(rel), std::ios::binary) << text;
  };
  for (const char* folder : {".git", "build", "src", "src/deep"}) tree_.Dir(folder);
  write(".git/HEAD", "ref: refs/heads/main\n");
  write(".gitignore", "*.o\nbuild/\n");
  write("src/.gitignore", "!keep.o\n/*.c\n");
  for (const char* file : {"a.c", "a.o", "build/x.c", "src/b.c", "src/keep.o", "src/deep/c.c"}) {
    tree_.File(file);
  }
  options_ = FixedScanOptions{true, false};
  ScanRequest request(options_);
  request.source.folder = tree_.Path16();
  request.source.mask = u"*.*";
  request.gitIgnore = true;
  for (int jobs : {1, 4}) {
    request.jobs = jobs;
    BuildEntryList(request, list_);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"~ .gitignore", "~ a.c", "~/src .gitignore",
                                                "~/src keep.o", "~/src/deep c.c"}))
        << jobs << " jobs";
  }
  // The files of the folder alone follow the same rules; picked ones do not.
  request.walkTree = false;
  request.source.names = {u".gitignore", u"a.c", u"a.o"};
  BuildEntryList(request, list_);
  EXPECT_EQ(Keys(), (std::vector<std::string>{".gitignore", "a.c"}));
  request.source.selected = {false, false, true};
  BuildEntryList(request, list_);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"a.o"}));
}

TEST_F(FolderScanTest, FoldersOnlyListsEveryVisitedFolderOnce) {
  for (auto d : {"a", "a/empty", "a b", ".hidden", ".hidden/inside"}) tree_.Dir(d);
  tree_.File("a/file.txt");
  const ScanResult result = Scan(u"*.*", -1, true);
  // A folder sorts right before its own subfolders; a sibling named like it
  // plus a blank sorts between them.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"~", "~/a", "~/a b", "~/a/empty"}));
  std::map<std::u16string, std::pair<int, int>> numbers;  // path: number, level
  for (const ListedFile& e : list_) numbers[e.FolderPath()] = {e.Group(), e.FolderDepth()};
  EXPECT_EQ(numbers[tree_.Path16()], std::make_pair(1, 0));
  EXPECT_EQ(numbers[tree_.At16("a")].second, 1);
  EXPECT_EQ(numbers[tree_.At16("a b")].second, 1);
  // Depth-first: "a/empty" is visited right after "a", whichever sibling the
  // system lists first.
  EXPECT_EQ(numbers[tree_.At16("a/empty")], std::make_pair(numbers[tree_.At16("a")].first + 1, 2));
  EXPECT_EQ(Counts(result), ScanCounts(4, 4));
  for (const ListedFile& e : list_) {
    EXPECT_TRUE(e.Name().empty());
    EXPECT_EQ(e.Record().size, 0);
  }
}

TEST_F(FolderScanTest, HiddenFoldersAreEnteredOnlyWithHiddenFiles) {
  tree_.Dir(".config");
  tree_.File(".config/plain.txt");
  tree_.File(".dotfile");
  tree_.File("shown.txt");
  ScanResult result = Scan(u"*");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"~ shown.txt"}));
  EXPECT_EQ(result.foldersSearched, 1);

  options_ = FixedScanOptions(true, false);
  result = Scan(u"*");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"~ .dotfile", "~ shown.txt", "~/.config plain.txt"}));
  EXPECT_EQ(result.foldersSearched, 2);
  for (const ListedFile& e : list_) {
    EXPECT_EQ((e.Record().Attributes() & kHiddenAttribute) != 0, e.Name() == u".dotfile");
  }
}

#ifndef _WIN32  // FIFOs and links: POSIX-only services of the fixtures
TEST_F(FolderScanTest, DevicesFifosAndBrokenLinksAreSystemFiles) {
  tree_.Fifo("pipe");
  tree_.Link("nowhere", "broken");
  tree_.Link("target.txt", "good-link");
  tree_.File("target.txt", 7);
  tree_.File("locked.txt", 2, 0444);
  Scan(u"*");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"~ good-link", "~ locked.txt", "~ target.txt"}));

  options_ = FixedScanOptions(false, true);
  Scan(u"*");
  ASSERT_EQ(Keys(), (std::vector<std::string>{"~ broken", "~ good-link", "~ locked.txt", "~ pipe",
                                              "~ target.txt"}));
  for (const ListedFile& e : list_) {
    const FileRecord& r = e.Record();
    const std::u16string name = e.Name();
    const bool system = name == u"broken" || name == u"pipe";
    EXPECT_EQ((r.Attributes() & kSystemAttribute) != 0, system) << Utf8(name);
    EXPECT_EQ((r.Attributes() & kReadOnlyAttribute) != 0, name == u"locked.txt") << Utf8(name);
    EXPECT_EQ(r.Attributes() & (kFolderAttribute | kArchiveAttribute), 0u) << Utf8(name);
    if (name == u"good-link") {
      EXPECT_EQ(r.size, 7);  // the target's size
    }
  }
}
#endif

#ifndef _WIN32  // Windows file systems ignore the letter case of names
TEST_F(FolderScanTest, NamesDifferingInCaseAreDifferentFiles) {
  tree_.File("readme.txt", 1);
  tree_.File("README.TXT", 2);
  const ScanResult result = Scan(u"*.txt");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"~ README.TXT", "~ readme.txt"}));
  EXPECT_EQ(Counts(result), ScanCounts(1, 2));
}
#endif

#ifndef _WIN32  // links: POSIX-only services of the fixtures
// Real folders are walked where they lie; a link to a folder of the walk is
// listed as that folder but not entered, whichever comes first on disk.
TEST_F(FolderScanTest, LinksToFoldersOfTheWalkAreListedButNotEntered) {
  for (auto d : {"a", "b"}) tree_.Dir(d);
  tree_.File("a/in-a.txt");
  tree_.File("b/in-b.txt");
  tree_.Link("..", "a/back-to-start");
  tree_.Link("../b", "a/to-b");
  ScanResult result = Scan(u"*.txt");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"~/a in-a.txt", "~/b in-b.txt"}));
  EXPECT_EQ(result.foldersSearched, 5);  // start, a, b and the two links
  result = Scan(u"*.txt", -1, true);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"~", "~/a", "~/a/back-to-start", "~/a/to-b", "~/b"}));
  EXPECT_EQ(Counts(result), ScanCounts(5, 5));
}
#endif

#ifndef _WIN32  // links: POSIX-only services of the fixtures
// A folder outside the tree is walked once, under the first of the links to
// it in the listing's order, and the other links are listed as folders.
TEST_F(FolderScanTest, FolderOutsideTheTreeIsWalkedUnderItsFirstLink) {
  TempTree outside;
  outside.Dir("inner");
  outside.File("inner/o.txt");
  outside.Link("..", "inner/up");  // leads back to outside itself
  tree_.Dir("z");
  tree_.Link(outside.Path(), "z/late");
  tree_.Link(outside.Path(), "early");
  tree_.Link(outside.Path() + "/inner", "mid");
  const ScanResult result = Scan(u"*.txt", -1, true);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"~", "~/early", "~/early/inner", "~/early/inner/up",
                                              "~/mid", "~/z", "~/z/late"}));
  EXPECT_EQ(result.foldersSearched, 7);
  Scan(u"*.txt");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"~/early/inner o.txt"}));
}
#endif

TEST_F(FolderScanTest, OptionsAreReadAgainInEveryFolder) {
  tree_.Dir("a");
  tree_.File(".top-hidden");
  tree_.File("a/.inner-hidden");
  // A handler that runs while the walk dispatches events ticks the box.
  class Box : public ScanOptionSource {
   public:
    bool Hidden() const override { return hidden; }
    bool System() const override { return false; }
    bool hidden = false;
  } box;
  ScanRequest request(box);
  request.source.folder = tree_.Path16();
  request.source.mask = u"*";
  std::vector<std::int32_t> seen;
  request.onFolder = [&](const ScanProgress& p) {
    seen.push_back(p.foldersSearched);
    if (p.foldersSearched == 0) box.hidden = false;
    if (p.foldersSearched == 1) box.hidden = true;
    return true;
  };
  // "a" is not hidden, so it is entered either way; only its own hidden file
  // is found, after the box was ticked.
  BuildEntryList(request, list_);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"~/a .inner-hidden"}));
  EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 1}));
}

TEST_F(FolderScanTest, OnFolderCanStopTheWalkAndWhatComesBeforeTheCutStays) {
  for (auto d : {"a", "b", "c"}) tree_.Dir(d);
  for (auto f : {"top.txt", "a/1.txt", "b/2.txt", "c/3.txt"}) tree_.File(f);
  ScanRequest request(options_);
  request.source.folder = tree_.Path16();
  request.source.mask = u"*.txt";
  std::vector<std::u16string> folders;
  request.onFolder = [&](const ScanProgress& p) {
    folders.emplace_back(p.folder);
    // One file in each folder: as many found as folders searched so far.
    EXPECT_EQ(p.entriesFound, static_cast<std::size_t>(p.foldersSearched));
    return p.foldersSearched < 2;
  };
  const ScanResult result = BuildEntryList(request, list_);
  EXPECT_TRUE(result.stopped);
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_EQ(folders[0], tree_.Path16());
  // Two subfolders were not searched: the one searched stays only when it
  // comes before both in the listing, as "a" does (the walk takes the
  // subfolders in the order the folder's read gave them).
  const bool secondStays = folders[1] == tree_.At16("a");
  const int listed = secondStays ? 2 : 1;
  EXPECT_EQ(Counts(result), ScanCounts(listed, listed));
  std::vector<std::string> keys{"~ top.txt"};
  if (secondStays) {
    const std::string name = Utf8(folders[1].substr(tree_.Path16().size() + 1));
    keys.push_back("~/" + name + " " + std::to_string(name[0] - 'a' + 1) + ".txt");
  }
  EXPECT_EQ(Keys(), keys);
}

TEST_F(FolderScanTest, UnreadableStartFolderIsStillCounted) {
  ScanRequest request(options_);
  request.source.folder = tree_.At16("missing");
  request.source.mask = u"*.*";
  EXPECT_EQ(Counts(BuildEntryList(request, list_)), ScanCounts(1, 0));
  request.foldersOnly = true;
  BuildEntryList(request, list_);
  EXPECT_EQ(list_.Count(), 1u);  // the folders-only entry needs no reading
}

#ifndef _WIN32  // modes and an unprivileged child: POSIX-only
TEST_F(FolderScanTest, FolderThatCannotBeReadCountsButContributesNothing) {
  ASSERT_EQ(chmod(tree_.Path().c_str(), 0755), 0);
  tree_.File("top.txt");
  tree_.Dir("open");
  tree_.File("open/inside.txt");
  tree_.Dir("locked");
  tree_.File("locked/secret.txt");
  ASSERT_EQ(chmod(tree_.At("locked").c_str(), 0), 0);
  const int code = RunUnprivileged([&] {
    const ScanResult files = Scan(u"*.txt");
    if (Counts(files) != ScanCounts(3, 2)) return 1;
    if (Keys() != std::vector<std::string>{"~ top.txt", "~/open inside.txt"}) return 2;
    const ScanResult folders = Scan(u"*.txt", -1, true);
    if (Counts(folders) != ScanCounts(3, 3)) return 3;
    return 0;
  });
  chmod(tree_.At("locked").c_str(), 0755);
  EXPECT_EQ(code, 0);
}
#endif

// From here on POSIX-only: FIFOs and links in the fixtures, names that are
// not UTF-8, the root "/", trees beyond 4,096-byte host paths within a
// lowered descriptor limit.
#ifndef _WIN32
// Named files: the selection first, else every item of the file list.
class NamedFilesTest : public FolderScanTest {
 protected:
  void SetUp() override {
    tree_.Dir("sub");
    tree_.File("sub/deep.txt");
    for (auto f : {"b.txt", "a.txt", ".hidden"}) tree_.File(f);
    tree_.Fifo("pipe");
  }
  ScanResult Named(std::vector<std::u16string> items, std::vector<bool> selected, bool subDir) {
    ScanRequest request(options_);
    request.source.folder = tree_.Path16();
    request.source.mask = u"*.*";
    request.source.names = std::move(items);
    request.source.selected = std::move(selected);
    request.walkTree = subDir;
    return BuildEntryList(request, list_);
  }
};

TEST_F(NamedFilesTest, SelectionTakesPrecedenceOverTheTreeWalk) {
  const ScanResult result = Named({u"a.txt", u"b.txt"}, {false, true}, true);
  EXPECT_FALSE(result.walkedTree);
  EXPECT_EQ(Counts(result), ScanCounts(1, 1));
  ASSERT_EQ(list_.Count(), 1u);
  const ListedFile& e = *list_.begin();
  EXPECT_EQ(list_.begin().Key(), u"b.txt");
  EXPECT_EQ(e.Group(), 0);
  EXPECT_EQ(e.FolderDepth(), 1);
  EXPECT_EQ(e.FolderPath(), tree_.Path16());
}

TEST_F(NamedFilesTest, EveryItemWhenNothingIsSelectedAndNoTreeWalk) {
  // Repeats (from overlapping mask parts), hidden and system files are taken;
  // folders, vanished files and names that cannot be in the folder are not.
  const ScanResult result = Named({u"b.txt", u"a.txt", u"a.txt", u".hidden", u"pipe", u"sub",
                                   u"gone.txt", u"sub/deep.txt", u"..", u"", u"a\xD800.txt"},
                                  {}, false);
  EXPECT_EQ(Keys(), (std::vector<std::string>{".hidden", "a.txt", "b.txt", "pipe"}));
  EXPECT_EQ(Counts(result), ScanCounts(1, 4));
  for (const ListedFile& e : list_) {
    EXPECT_EQ(e.Group(), 0);
    EXPECT_EQ(e.FolderDepth(), 1);
  }
}

TEST_F(FolderScanTest, NameThatIsNotUtf8IsFoundListedAndLookedUpAgain) {
  tree_.File("caf\xE9.txt", 3);
  const std::u16string name = u"caf\xDCE9.txt";  // the byte 0xE9 kept as an escape
  Scan(u"*.txt");
  ASSERT_EQ(list_.Count(), 1u);
  EXPECT_EQ(list_.begin()->Name(), name);

  const std::vector<std::u16string> listed =
      ListMatchingFiles(tree_.Path16(), u"*.txt", false, false, *German());
  EXPECT_EQ(listed, std::vector<std::u16string>{name});

  ScanRequest request(options_);
  request.source.folder = tree_.Path16();
  request.source.names = listed;
  request.walkTree = false;
  BuildEntryList(request, list_);
  ASSERT_EQ(list_.Count(), 1u);
  EXPECT_EQ(list_.begin()->Record().size, 3);
}

// Paths at the root: "/" + blank + name for its files, "/" + name for its
// subfolders. Only the root's own folders are visited, not read.
TEST(FolderScanRootTest, RootKeysAndPathsHaveNoDoubledDelimiter) {
  EntryList list(German());
  FixedScanOptions options(false, false);
  ScanRequest request(options);
  request.source.folder = u"/";
  request.source.mask = u"*";
  request.foldersOnly = true;
  request.depthLimit = 0;
  const ScanResult result = BuildEntryList(request, list);
  ASSERT_GT(list.Count(), 1u);
  EXPECT_EQ(list.begin().Key(), u"/");
  bool sawUsr = false;
  for (auto it = list.begin(); it != list.end(); ++it) {
    const std::u16string& path = it->FolderPath();
    EXPECT_EQ(it.Key(), path);
    EXPECT_EQ(path.find(u"//"), std::u16string::npos);
    if (path != u"/") {
      EXPECT_EQ(path.rfind(u'/'), 0u);
    }
    sawUsr = sawUsr || path == u"/usr";
  }
  EXPECT_TRUE(sawUsr);
  EXPECT_EQ(static_cast<std::size_t>(result.foldersSearched), list.Count());

  request.foldersOnly = false;
  request.depthLimit = -1;  // the root's own files only
  BuildEntryList(request, list);
  for (auto it = list.begin(); it != list.end(); ++it) {
    EXPECT_EQ(it.Key(), u"/ " + std::u16string(it->Name()));
    EXPECT_EQ(it->FolderPath(), u"/");
  }
}

TEST_F(FolderScanTest, TenThousandLevelsAreWalkedCompletely) {
  constexpr int kDepth = 10000;
  tree_.File("top.txt");
  tree_.DeepChain("", kDepth, "d", "bottom.txt");
  DescriptorLimit limit(64);
  const ScanResult result = Scan(u"*.txt");
  EXPECT_EQ(result.foldersSearched, kDepth + 1);
  ASSERT_EQ(list_.Count(), 2u);
  std::u16string bottomPath = tree_.Path16();
  for (int i = 0; i < kDepth; ++i) bottomPath += u"/d";
  const ListedFile& bottom = *std::next(list_.begin());
  EXPECT_EQ(bottom.Name(), u"bottom.txt");
  EXPECT_EQ(bottom.FolderDepth(), kDepth);
  EXPECT_GT(bottom.FolderPath().size(), 4096u);
  EXPECT_EQ(bottom.FolderPath(), bottomPath);
}

TEST_F(FolderScanTest, FileListIsSortedKeepsRepeatsAndTakesNoFolders) {
  tree_.Dir("folder.txt");
  for (auto f : {"b.txt", "A.txt", "a.txt", "\xC3\xA4.txt", "c.doc", ".hidden.txt"}) tree_.File(f);
  tree_.Fifo("pipe.txt");
  tree_.Link("b.txt", "link.txt");
  const auto german = German();
  auto list = [&](const std::u16string& mask, bool hidden, bool system) {
    std::vector<std::string> out;
    for (const auto& n : ListMatchingFiles(tree_.Path16(), mask, hidden, system, *german))
      out.push_back(Utf8(n));
    return out;
  };
  EXPECT_EQ(list(u"*.txt", false, false),
            (std::vector<std::string>{"A.txt", "a.txt", "\xC3\xA4.txt", "b.txt", "link.txt"}));
  EXPECT_EQ(list(u"*.doc;c*", false, false), (std::vector<std::string>{"c.doc", "c.doc"}));
  EXPECT_EQ(list(u"*.txt", true, true),
            (std::vector<std::string>{".hidden.txt", "A.txt", "a.txt", "\xC3\xA4.txt", "b.txt",
                                      "link.txt", "pipe.txt"}));
  EXPECT_EQ(list(u";", true, true), std::vector<std::string>{});
  EXPECT_EQ(list(u"", true, true), std::vector<std::string>{});
  EXPECT_EQ(list(u"c.doc;", false, false), std::vector<std::string>{"c.doc"});
  // Exclusions leave names out however often other parts match them.
  EXPECT_EQ(list(u"*.txt;*.txt;!a*;!link*", false, false),
            (std::vector<std::string>{"\xC3\xA4.txt", "\xC3\xA4.txt", "b.txt", "b.txt"}));
  EXPECT_EQ(list(u"!*.txt", false, false), std::vector<std::string>{"c.doc"});
  EXPECT_TRUE(ListMatchingFiles(tree_.At16("missing"), u"*", true, true, *german).empty());
}

#endif  // _WIN32

}  // namespace
}  // namespace scanroll::listing
