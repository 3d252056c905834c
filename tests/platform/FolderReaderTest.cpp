// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "platform/FolderReader.h"
#include "support/TempTree.h"

namespace scanroll::platform {
namespace {

using testsupport::TempTree;

// Checks on a POSIX system how folders are opened, listed and their entries' status read, above
// all where symbolic links are involved. Each fixture test starts from the same nine entries and
// an open handle on their folder, and looks entries up by name relative to that handle. The
// long-path test at the end builds a tree of its own.
class FolderReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    tree_.File("file.txt", 5);
    tree_.File("locked.txt", 3, 0444);
    tree_.Dir("sub");
    tree_.Link("file.txt", "to-file");
    tree_.Link("sub", "to-sub");
    tree_.Link("gone", "broken");
    // The two links point at each other, so following either never reaches a target.
    tree_.Link("loop-b", "loop-a");
    tree_.Link("loop-a", "loop-b");
    tree_.Fifo("pipe");
    dir_ = OpenFolder(tree_.Path16());
    // A fatal failure here keeps the test's body from running with a handle that is not open.
    ASSERT_TRUE(dir_.IsOpen());
  }

  // Declared before the handle, so destroyed after it: the tree outlasts the handle opened on it.
  TempTree tree_;
  FolderHandle dir_;
};

TEST_F(FolderReaderTest, StatusFollowsLinksAndShowsBrokenOnesThemselves) {
  struct Expect {
    EntryKind kind;
    bool readOnly;
    // -1 means not compared, as a folder's size depends on the file system.
    std::int64_t size;
  };
  // "broken" has size 4 for its target "gone", and "loop-a" has 6 for "loop-b".
  const std::map<std::string, Expect> expected = {
      {"file.txt", {EntryKind::File, false, 5}},  {"locked.txt", {EntryKind::File, true, 3}},
      {"sub", {EntryKind::Folder, false, -1}},    {"to-file", {EntryKind::File, false, 5}},
      {"to-sub", {EntryKind::Folder, false, -1}}, {"broken", {EntryKind::Other, false, 4}},
      {"loop-a", {EntryKind::Other, false, 6}},   {"pipe", {EntryKind::Other, false, 0}},
  };
  for (const auto& [name, e] : expected) {
    EntryStatus status;
    ASSERT_TRUE(StatEntry(dir_.Fd(), name.c_str(), status)) << name;
    EXPECT_EQ(status.kind, e.kind) << name;
    EXPECT_EQ(status.readOnly, e.readOnly) << name;
    // A broken link's own size is the length of its target text.
    if (e.size >= 0) {
      EXPECT_EQ(status.size, e.size) << name;
    }
  }
  EntryStatus status;
  EXPECT_FALSE(StatEntry(dir_.Fd(), "missing", status));
}

TEST_F(FolderReaderTest, LinksTakeTheTargetsTimeStamp) {
  // The first element is the access time, left as it is; the second sets the last write to
  // 1,000,000,000 seconds and 250 nanoseconds.
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 250}};
  ASSERT_EQ(utimensat(dir_.Fd(), "file.txt", times, 0), 0);
  EntryStatus viaLink;
  ASSERT_TRUE(StatEntry(dir_.Fd(), "to-file", viaLink));
  // The link itself was made just now, so this old time can only come from its target.
  EXPECT_EQ(viaLink.lastWrite, (FileTime{1000000000, 250}));
}

TEST_F(FolderReaderTest, ReadGivesEveryEntryWithTheKindItsListingKnows) {
  std::map<std::string, EntryKind> seen;
  ASSERT_TRUE(
      ReadFolder(dir_.Fd(), [&](const FolderEntry& e) { seen[std::string(e.name)] = e.kind; }));
  EXPECT_EQ(seen.size(), 11u);  // nine entries, "." and ".."
  EXPECT_TRUE(seen.count(".") && seen.count(".."));
  // Links are told by their status, not by the listing.
  EXPECT_NE(seen["to-sub"], EntryKind::File);
  // The folder can be read again from its start.
  std::size_t again = 0;
  // Counts calls, not names: a name given twice, which the map above would swallow, shows here.
  ASSERT_TRUE(ReadFolder(dir_.Fd(), [&](const FolderEntry&) { ++again; }));
  EXPECT_EQ(again, 11u);
}

TEST(OpenFolderTest, OpensPathsBeyondThePathLimitAndRefusesNonFolders) {
  TempTree tree;
  tree.File("plain");
  const std::string component(200, 'd');
  // 40 levels of 201 bytes each add 8,040 to the path.
  tree.DeepChain("", 40, component, "bottom.txt");  // over 8,000 bytes of path
  std::string deep = tree.Path();
  for (int i = 0; i < 40; ++i) deep += "/" + component;
  ASSERT_GT(deep.size(), 4096u);
  const FolderHandle handle = OpenFolder(DecodeFileName(deep));
  ASSERT_TRUE(handle.IsOpen());
  EntryStatus status;
  // Finding the file by its short name proves that the handle stands for the deepest folder, not
  // for one on the way.
  EXPECT_TRUE(StatEntry(handle.Fd(), "bottom.txt", status));

  EXPECT_FALSE(OpenFolder(tree.At16("plain")).IsOpen());
  EXPECT_FALSE(OpenFolder(tree.At16("missing")).IsOpen());
  EXPECT_FALSE(OpenFolder(u"").IsOpen());
}

}  // namespace
}  // namespace scanroll::platform
