// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/FolderWalker.h"
#include "support/DescriptorLimit.h"
#include "support/TempTree.h"

namespace scanroll::platform {
namespace {

using testsupport::DescriptorLimit;
using testsupport::TempTree;

// Walks the whole tree, visiting the subfolders of each folder in name order,
// and returns the visited folders as paths relative to the start.
struct WalkLog {
  std::vector<std::string> visited;
  std::size_t maxDepth = 0;
  std::size_t maxOpen = 0;
  std::size_t unreadable = 0;
};

WalkLog Walk(const std::u16string& start, std::size_t maxOpen = FolderWalker::kDefaultOpenFolders) {
  WalkLog log;
  FolderWalker walker(start, maxOpen);
  std::string rel;                   // the current folder below the start
  std::vector<std::size_t> lengths;  // rel's length at each depth
  do {
    const std::size_t depth = walker.Depth();
    lengths.resize(depth);
    if (depth > 0) {
      rel.resize(lengths[depth - 1]);
      if (depth > 1) rel += '/';
      rel += walker.Name();
    }
    lengths.push_back(rel.size());
    log.visited.push_back(depth == 0 ? "." : depth <= 64 ? rel : "(deep)");
    log.maxDepth = std::max(log.maxDepth, depth);
    log.maxOpen = std::max(log.maxOpen, walker.OpenCount());
    if (!walker.IsOpen()) ++log.unreadable;
    std::vector<std::string> subfolders;
    walker.Read([&](const FolderEntry& e) {
      if (e.name == "." || e.name == "..") return;
      EntryStatus status;
      if (StatEntry(walker.Fd(), e.name.data(), status) && status.kind == EntryKind::Folder) {
        subfolders.emplace_back(e.name);
      }
    });
    std::sort(subfolders.begin(), subfolders.end());
    walker.SetSubfolders(std::move(subfolders));
  } while (walker.Next());
  return log;
}

TEST(FolderWalkerTest, VisitsDepthFirstInTheGivenOrder) {
  TempTree tree;
  for (auto d : {"a", "a/x", "a/x/deep", "a/y", "b", "c"}) tree.Dir(d);
  tree.File("a/file");
  EXPECT_EQ(Walk(tree.Path16()).visited,
            (std::vector<std::string>{".", "a", "a/x", "a/x/deep", "a/y", "b", "c"}));
}

TEST(FolderWalkerTest, LinksAreEnteredButNotOnesLeadingBackUp) {
  TempTree tree;
  for (auto d : {"a", "a/inner", "b"}) tree.Dir(d);
  tree.Link("..", "a/up");         // back to the start: a cycle
  tree.Link(".", "a/inner/self");  // itself
  tree.Link("../b", "a/to-b");     // a sibling: entered like any folder
  EXPECT_EQ(Walk(tree.Path16()).visited,
            (std::vector<std::string>{".", "a", "a/inner", "a/to-b", "b"}));
}

TEST(FolderWalkerTest, StartThatCannotBeOpenedIsOneUnreadableFolder) {
  TempTree tree;
  FolderWalker walker(tree.At16("missing"));
  EXPECT_EQ(walker.Depth(), 0u);
  EXPECT_FALSE(walker.IsOpen());
  EXPECT_FALSE(walker.Read([](const FolderEntry&) {}));
  EXPECT_FALSE(walker.Next());
}

TEST(FolderWalkerTest, SubfolderThatVanishedIsVisitedUnreadable) {
  TempTree tree;
  tree.Dir("a");
  FolderWalker walker(tree.Path16());
  walker.SetSubfolders({"gone", "a"});
  ASSERT_TRUE(walker.Next());
  EXPECT_EQ(walker.Name(), "gone");
  EXPECT_FALSE(walker.IsOpen());
  ASSERT_TRUE(walker.Next());
  EXPECT_EQ(walker.Name(), "a");
  EXPECT_TRUE(walker.IsOpen());
  EXPECT_FALSE(walker.Next());
}

// 10,000 levels, far beyond PATH_MAX, each with a leaf folder "x" visited
// after the deep one, so that every level is needed again on the way back.
TEST(FolderWalkerTest, WalksTenThousandLevelsWithFewDescriptors) {
  TempTree tree;
  constexpr int kDepth = 10000;
  tree.Dir("top");
  tree.DeepChain("top", kDepth, "d");
  {
    // A leaf beside every level of the chain.
    std::string rel = "top";
    int fd = open(tree.At(rel).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < kDepth && fd >= 0; ++i) {
      const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      mkdirat(next, "x", 0755);
      close(fd);
      fd = next;
    }
    close(fd);
  }
  DescriptorLimit limit(64);
  const WalkLog log = Walk(tree.At16("top"), 16);
  EXPECT_EQ(log.visited.size(), 2u * kDepth + 1);
  EXPECT_EQ(log.maxDepth, static_cast<std::size_t>(kDepth) + 1);  // the deepest "x"
  EXPECT_LE(log.maxOpen, 16u);
  EXPECT_EQ(log.unreadable, 0u);
  // The leaf of level 1 comes last: the whole chain was walked before it.
  EXPECT_EQ(log.visited.back(), "d/x");
}

// Entered through a link, ".." leads to the link target's parent, so the
// walker must reopen closed folders along the path of names instead.
TEST(FolderWalkerTest, ReopensFoldersEnteredThroughLinks) {
  TempTree tree;
  tree.Dir("elsewhere");
  tree.DeepChain("elsewhere", 50, "d");
  tree.Dir("top");
  tree.Dir("top/a");
  tree.Link("../../elsewhere", "top/a/link");
  tree.Dir("top/a/z");
  const WalkLog log = Walk(tree.At16("top"), 3);
  // top, a, link, 50 levels below it, z
  EXPECT_EQ(log.visited.size(), 54u);
  EXPECT_EQ(log.visited.back(), "a/z");
  EXPECT_EQ(log.unreadable, 0u);
  EXPECT_LE(log.maxOpen, 3u);
}

}  // namespace
}  // namespace scanroll::platform
