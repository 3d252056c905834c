// SPDX-License-Identifier: GPL-3.0-or-later
// The walk on several threads gives what the walk on the calling thread gives,
// byte for byte; it stops cleanly; it stays bounded on trees of links.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ScanResultCounts.h"
#include "listing/FolderScan.h"
#include "listing/ListingLayout.h"
#include "platform/Collator.h"
#include "platform/FileNames.h"
#include "platform/RegionalFormats.h"
#include "support/DescriptorLimit.h"
#include "support/TempTree.h"
#include "support/ThreadSignals.h"
#include "support/Unprivileged.h"

namespace scanroll::listing {
namespace {

using testsupport::DescriptorLimit;
using testsupport::RunUnprivileged;
using testsupport::TempTree;

std::shared_ptr<const platform::Collator> German() {
  return platform::Collator::ForLocale("de_DE");
}

struct Mode {
  const char* name;
  std::u16string mask = u"*.*";
  bool foldersOnly = false;
  std::optional<int> depthLimit = std::nullopt;  // none: every level
  bool hidden = false;
  bool system = false;
};

// The lines of the chunks of a layout, one after another.
struct LinesChunk final : ListingChunk {
  void AddLine(std::u16string_view line, LineKind) override {
    text += line;
    text += u'\n';
  }
  std::u16string text;
};

// Everything a walk gives that a user can see: the listing's lines with all
// columns, the counts and the unreadable folders. `inParts`: the walk hands
// on every part whose order is final as it goes, and the lines are made of
// the parts and the rest.
std::string Outcome(const std::u16string& folder, const Mode& mode, int jobs,
                    bool inParts = false) {
  EntryList list(German());
  FixedScanOptions options(mode.hidden, mode.system);
  ScanRequest request(options);
  request.source.folder = folder;
  request.source.mask = mode.mask;
  request.foldersOnly = mode.foldersOnly;
  request.depthLimit = mode.depthLimit;
  request.jobs = jobs;
  LayoutOptions layout;
  layout.foldersOnly = mode.foldersOnly;
  layout.size = {true, 10};
  layout.date = {true, 20};
  layout.attributes = {true, 5};
  std::u16string lines;
  PartedLayout parted(layout, platform::RegionalFormats::German(), jobs);
  const auto layOut = [&](const EntryList& part) {
    return parted.LayOut(
        part, [] { return std::make_unique<LinesChunk>(); },
        [&](std::unique_ptr<ListingChunk> chunk) {
          lines += static_cast<LinesChunk&>(*chunk).text;
          return true;
        });
  };
  if (inParts) {
    request.leastPartEntries = 1;
    request.onListedPart = layOut;
  }
  const ScanResult result = BuildEntryList(request, list);
  platform::LocalTimeConverter clock;
  LayoutContext context{platform::RegionalFormats::German(), &clock};
  std::u16string text =
      platform::DecodeFileName(std::to_string(result.foldersSearched) + " folders searched, " +
                               std::to_string(result.entriesFound) + " found\n");
  for (const UnreadableFolder& u : result.unreadable) {
    text += u"! " + u.path + u": " + platform::DecodeFileName(std::to_string(u.error)) + u"\n";
  }
  if (inParts) {
    layOut(list);
    text += lines;
  } else {
    for (const std::u16string& line : LayOutListing(list, layout, context)) text += line + u"\n";
  }
  return platform::EncodeFileName(text);
}

// A seeded random tree: names with blanks, dots, umlauts, case variants and
// sibling prefixes, hidden entries, FIFOs, dangling links, a link cycle,
// links to folders inside and outside the tree, an unreadable folder, depth
// up to 12.
void MakeRandomTree(const TempTree& tree, const TempTree& outside, unsigned seed, int folders) {
  std::mt19937 rng(seed);
  const std::vector<std::string> names = {
      "A",        "A B", "A-B",   "a",    "b",  "\xC3\xA4rger", "x.txt",        "X.TXT",
      ".hidden",  "10",  "9",     "ab c", "ab", "c.tmp",        "node_modules", "e\xCC\x81",
      "\xC3\xA9", "Z z", " lead", "d.d.d"};
  std::vector<std::string> dirs{""};
  std::vector<int> depth{0};
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  auto join = [](const std::string& dir, const std::string& name) {
    return dir.empty() ? name : dir + "/" + name;
  };
  std::set<std::string> taken;
  for (int i = 0; i < folders; ++i) {
    const std::size_t parent = pick(dirs.size());
    if (depth[parent] >= 12) continue;
    std::string name = names[pick(names.size())];
    if (rng() % 3 == 0) name += " " + std::to_string(i % 7);
    const std::string rel = join(dirs[parent], name);
    if (!taken.insert(rel).second) continue;
    tree.Dir(rel);
    dirs.push_back(rel);
    depth.push_back(depth[parent] + 1);
  }
  for (const std::string& dir : dirs) {
    const int files = static_cast<int>(rng() % 6);
    for (int f = 0; f < files; ++f) {
      const std::string rel = join(dir, names[pick(names.size())] + (f % 2 ? ".dat" : ""));
      if (!taken.insert(rel).second) continue;
      tree.File(rel, rng() % 3000);
    }
    if (rng() % 20 == 0 && taken.insert(join(dir, "pipe")).second) tree.Fifo(join(dir, "pipe"));
    if (rng() % 20 == 0 && taken.insert(join(dir, "dangling")).second) {
      tree.Link("nowhere", join(dir, "dangling"));
    }
  }
  // A cycle, links into the tree's own subfolders and out of it.
  tree.Link(tree.Path(), join(dirs[pick(dirs.size())], "cycle"));
  tree.Link(tree.At(dirs[pick(dirs.size())]), join(dirs[pick(dirs.size())], "inside"));
  outside.Dir("o");
  outside.File("o/o.txt");
  outside.Link("..", "o/back");
  tree.Link(outside.Path(), join(dirs[pick(dirs.size())], "out 1"));
  tree.Link(outside.At("o"), join(dirs[pick(dirs.size())], "out 2"));
  const std::string locked = dirs[1 + pick(dirs.size() - 1)];
  tree.File(join(locked, "secret.txt"));
  chmod(tree.At(locked).c_str(), 0);
}

class ParallelWalkTest : public testing::Test {
 protected:
  void SetUp() override {
    chmod(tree_.Path().c_str(), 0755);
    chmod(outside_.Path().c_str(), 0755);
  }
  TempTree tree_;
  TempTree outside_;
};

TEST_F(ParallelWalkTest, EveryThreadCountGivesTheSameListingInEveryMode) {
  MakeRandomTree(tree_, outside_, 20240601, 1500);
  const std::vector<Mode> modes = {
      Mode{"files"},
      Mode{"hidden and system", u"*.*", false, std::nullopt, true, true},
      Mode{"folders only", u"*.*", true, std::nullopt, true, false},
      Mode{"depth limit", u"*", false, 2, true, false},
      Mode{"folders to a depth", u"*.*", true, 3},
      Mode{"mask and exclusions", u"*.txt;*.dat;!*.tmp;!node_modules", false, std::nullopt, true,
           true},
  };
  // Unprivileged, so that the locked folder cannot be read.
  const int code = RunUnprivileged([&] {
    int failures = 0;
    for (const Mode& mode : modes) {
      const std::string reference = Outcome(tree_.Path16(), mode, 1);
      // The fixture holds what it should: many folders, one of them unreadable.
      if (&mode == &modes[1]) {
        if (std::stoi(reference) < 500) return 90;
        if (reference.find("\n! ") == std::string::npos) return 91;
      }
      for (const int jobs : {2, 8, 32}) {
        if (Outcome(tree_.Path16(), mode, jobs) != reference) {
          std::fprintf(stderr, "%s differs at %d threads\n", mode.name, jobs);
          ++failures;
        }
        // Handed on in parts while the walk runs, the same lines.
        if (Outcome(tree_.Path16(), mode, jobs, true) != reference) {
          std::fprintf(stderr, "%s differs in parts at %d threads\n", mode.name, jobs);
          ++failures;
        }
      }
    }
    return failures;
  });
  EXPECT_EQ(code, 0);
}

// 10,000 levels, far beyond PATH_MAX, on eight threads within a lowered
// descriptor limit.
TEST_F(ParallelWalkTest, TenThousandLevelsOnEightThreadsWithFewDescriptors) {
  tree_.File("top.txt");
  tree_.DeepChain("", 10000, "d", "bottom.txt");
  DescriptorLimit limit(64);
  const Mode files{"files", u"*.txt"};
  const std::string reference = Outcome(tree_.Path16(), files, 1);
  EXPECT_EQ(Outcome(tree_.Path16(), files, 8), reference);
  EXPECT_EQ(reference.substr(0, reference.find('\n')), "10001 folders searched, 2 found");
}

std::size_t Count(const char* folder) {
  std::size_t n = 0;
  if (DIR* dir = opendir(folder)) {
    while (readdir(dir) != nullptr) ++n;
    closedir(dir);
  }
  return n;
}

// A stop at any point leaves no thread running and no descriptor open, and
// the listing holds whole folders only, each as the full walk lists it.
TEST_F(ParallelWalkTest, StopAtRandomPointsLeavesAWholeListingOfWhatWasFound) {
  MakeRandomTree(tree_, outside_, 7, 400);
  chmod(tree_.Path().c_str(), 0755);
  std::map<std::u16string, std::vector<std::u16string>> full;  // folder: its names
  {
    EntryList list(German());
    FixedScanOptions options(true, true);
    ScanRequest request(options);
    request.source.folder = tree_.Path16();
    request.source.mask = u"*";
    // On threads, so that whatever threads a sanitizer's runtime starts exist
    // before the counting.
    request.jobs = 8;
    BuildEntryList(request, list);
    for (const ListedFile& e : list) full[e.FolderPath()].emplace_back(e.Name());
  }
  std::mt19937 rng(3);
  for (int round = 0; round < 12; ++round) {
    const int jobs = round % 2 == 0 ? 8 : 1;
    const int stopAt = static_cast<int>(rng() % 300);
    const std::size_t descriptors = Count("/proc/self/fd");
    const std::size_t threads = Count("/proc/self/task");
    EntryList list(German());
    FixedScanOptions options(true, true);
    ScanRequest request(options);
    request.source.folder = tree_.Path16();
    request.source.mask = u"*";
    request.jobs = jobs;
    int calls = 0;
    request.onFolder = [&](const ScanProgress&) { return ++calls <= stopAt; };
    const ScanResult result = BuildEntryList(request, list);
    EXPECT_EQ(Count("/proc/self/fd"), descriptors) << round;
    EXPECT_EQ(Count("/proc/self/task"), threads) << round;
    std::map<std::u16string, std::vector<std::u16string>> listed;
    for (const ListedFile& e : list) listed[e.FolderPath()].emplace_back(e.Name());
    for (const auto& [folder, entries] : listed) {
      EXPECT_EQ(entries, full[folder]) << round << " " << platform::EncodeFileName(folder);
    }
    EXPECT_LE(listed.size(), static_cast<std::size_t>(result.foldersSearched)) << round;
    EXPECT_EQ(result.entriesFound, list.Count()) << round;
    if (calls > stopAt) {
      EXPECT_TRUE(result.stopped) << round;
    }
  }
}

// A walk stopped at any point, on any number of threads, lists a prefix of
// the finished walk's lines that ends where a folder group ends, with the
// counts of what it lists.
TEST_F(ParallelWalkTest, StoppedWalkListsAPrefixOfTheFullListingByWholeGroups) {
  MakeRandomTree(tree_, outside_, 11, 400);
  chmod(tree_.Path().c_str(), 0755);
  const auto walk = [&](bool foldersOnly, int jobs, std::function<bool()> goOn) {
    EntryList list(German());
    FixedScanOptions options(true, true);
    ScanRequest request(options);
    request.source.folder = tree_.Path16();
    request.source.mask = u"*";
    request.foldersOnly = foldersOnly;
    request.jobs = jobs;
    if (goOn) request.onFolder = [&](const ScanProgress&) { return goOn(); };
    const ScanResult result = BuildEntryList(request, list);
    LayoutOptions layout;
    layout.foldersOnly = foldersOnly;
    layout.size = {true, 10};
    return std::pair(result,
                     LayOutListingLines(list, layout, platform::RegionalFormats::German(), 1));
  };
  const LaidOutListing full[] = {walk(false, 1, nullptr).second, walk(true, 1, nullptr).second};
  ASSERT_GT(full[0].lines.size(), 500u);
  std::mt19937 rng(16);
  int partial = 0;  // stops that left some but not all of the listing
  for (int round = 0; round < 60; ++round) {
    const int jobs = std::array{1, 2, 8}[round % 3];
    const bool foldersOnly = round % 4 == 3;
    const int stopAt = static_cast<int>(rng() % 450);
    int calls = 0;
    const auto [result, stopped] = walk(foldersOnly, jobs, [&] { return ++calls <= stopAt; });
    const LaidOutListing& reference = full[foldersOnly ? 1 : 0];
    const std::size_t n = stopped.lines.size();
    ASSERT_LE(n, reference.lines.size()) << round;
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(stopped.lines[i], reference.lines[i]) << "round " << round << ", line " << i;
    }
    // The next line of the full listing begins a group.
    if (n < reference.lines.size()) {
      const LineKind next = reference.kinds[n];
      EXPECT_TRUE(next == LineKind::Blank || (foldersOnly && next == LineKind::Header)) << round;
      if (n > 0) ++partial;
    }
    std::size_t files = 0, headers = 0;
    for (const LineKind kind : stopped.kinds) {
      files += kind == LineKind::File ? 1 : 0;
      headers += kind == LineKind::Header ? 1 : 0;
    }
    EXPECT_EQ(result.entriesFound, foldersOnly ? headers : files) << round;
    if (foldersOnly) {
      EXPECT_EQ(static_cast<std::size_t>(result.foldersSearched), headers) << round;
    } else {
      EXPECT_GE(static_cast<std::size_t>(result.foldersSearched), headers) << round;
    }
    if (calls > stopAt) {
      EXPECT_TRUE(result.stopped) << round;
    }
  }
  EXPECT_GE(partial, 10);
}

// Folders L0 ... L30, each with two links "a" and "b" to the next one: 91
// entries on disk that would list 2^31 folders if every link were entered.
TEST_F(ParallelWalkTest, ChainOfDoubleLinksIsWalkedOnce) {
  constexpr int kLast = 30;
  for (int i = 0; i <= kLast; ++i) tree_.Dir("L" + std::to_string(i));
  for (int i = 0; i < kLast; ++i) {
    for (const char* link : {"a", "b"}) {
      tree_.Link("../L" + std::to_string(i + 1), "L" + std::to_string(i) + "/" + link);
    }
    tree_.File("L" + std::to_string(i) + "/f.txt");
  }
  for (const int jobs : {1, 8}) {
    for (const bool foldersOnly : {false, true}) {
      EntryList list(German());
      FixedScanOptions options(false, false);
      ScanRequest request(options);
      request.source.folder = tree_.Path16();
      request.source.mask = u"*.*";
      request.foldersOnly = foldersOnly;
      request.jobs = jobs;
      // A guard against a walk that never ends: far more folders than there are.
      request.onFolder = [](const ScanProgress& p) { return p.foldersSearched < 10000; };
      const ScanResult result = BuildEntryList(request, list);
      EXPECT_FALSE(result.stopped);
      EXPECT_EQ(result.foldersSearched, 1 + (kLast + 1) + 2 * kLast);
      EXPECT_EQ(list.Count(), foldersOnly ? 92u : static_cast<std::size_t>(kLast));
    }
  }
}

// An excluded folder is never opened: its unreadable subtree of 10,000
// files, three levels down, gives no message and costs nothing.
TEST_F(ParallelWalkTest, ExcludedFolderIsNotOpened) {
  tree_.Dir("a");
  tree_.Dir("a/b");
  tree_.Dir("a/b/cache");
  tree_.File("a/b/keep.txt");
  for (int i = 0; i < 10000; ++i) tree_.File("a/b/cache/f" + std::to_string(i));
  chmod(tree_.At("a/b/cache").c_str(), 0);
  const int code = RunUnprivileged([&] {
    for (const int jobs : {1, 8}) {
      EntryList list(German());
      FixedScanOptions options(false, false);
      ScanRequest request(options);
      request.source.folder = tree_.Path16();
      request.source.mask = u"*.*;!CACHE";
      request.jobs = jobs;
      const ScanResult result = BuildEntryList(request, list);
      if (!result.unreadable.empty()) return 1;
      if (Counts(result) != ScanCounts(3, 1)) return 2;
      request.source.mask = u"*.*";
      if (BuildEntryList(request, list).unreadable.size() != 1) return 3;  // the fixture holds
    }
    return 0;
  });
  chmod(tree_.At("a/b/cache").c_str(), 0755);
  EXPECT_EQ(code, 0);
}

// The walk's threads start as folders come to be searched, not all at once
// (an empty folder at 64 jobs takes one), and each starts with the
// termination signals blocked, so that such a signal is handled on the
// calling thread only. Seen from the callback, which runs on the calling
// thread while the workers are there.
TEST_F(ParallelWalkTest, ThreadsStartAsFoldersComeWithTheTerminationSignalsBlocked) {
  tree_.Dir("leer");
  for (int i = 0; i < 40; ++i) {
    tree_.Dir("breit" + std::to_string(i));
    tree_.File("breit" + std::to_string(i) + "/f.txt");
  }
  const auto walk = [&](const std::u16string& folder,
                        const std::function<bool(const ScanProgress&)>& onFolder) {
    EntryList list(German());
    FixedScanOptions options(false, false);
    ScanRequest request(options);
    request.source.folder = folder;
    request.jobs = 64;
    request.onFolder = onFolder;
    BuildEntryList(request, list);
  };
  // A walk first, so that threads of the runtime's own (a sanitizer's, made
  // with the first thread) are there before the threads are counted.
  walk(tree_.Path16(), {});
  const struct {
    std::string folder;
    std::size_t mostThreads;
  } cases[] = {{"leer", 1}, {"", 64}};
  for (const auto& c : cases) {
    const std::vector<pid_t> before = testsupport::ThreadsOf();
    std::set<pid_t> workers;
    bool allBlock = true;
    walk(c.folder.empty() ? tree_.Path16() : tree_.At16(c.folder), [&](const ScanProgress&) {
      for (const pid_t thread : testsupport::ThreadsOf()) {
        if (std::find(before.begin(), before.end(), thread) != before.end()) continue;
        workers.insert(thread);
        allBlock = allBlock && testsupport::BlocksTerminationSignals(thread) != false;
      }
      return true;
    });
    EXPECT_GE(workers.size(), 1u) << c.folder;
    EXPECT_LE(workers.size(), c.mostThreads) << c.folder;
    EXPECT_TRUE(allBlock) << c.folder;
  }
}

}  // namespace
}  // namespace scanroll::listing
