// SPDX-License-Identifier: GPL-3.0-or-later
// The folder reading that the walk uses, on both systems: a folder's listing,
// the status of its entries, their attributes and hidden flag, folders opened
// from their parent and identified, paths longer than the system's short
// limit. Where the systems differ, each row states both.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

#include <atomic>
#include <map>
#include <string>

#include "platform/FolderDescriptors.h"
#include "platform/FolderReader.h"
#include "support/TempTree.h"

namespace scanroll::platform {
namespace {

using testsupport::TempTree;

constexpr bool kWindows =
#ifdef _WIN32
    true;
#else
    false;
#endif

#ifdef _WIN32
constexpr int kCancelled = ERROR_CANCELLED;
#else
constexpr int kCancelled = ECANCELED;
#endif

std::string Narrow(NativeNameView name) {
  const std::u16string text = FromNativeName(name);
  std::string out;
  for (char16_t c : text) out += static_cast<char>(c);  // the test's names are ASCII
  return out;
}

struct ListedRow {
  const char* name;
  EntryKind kind;
  bool readOnly;
  std::int64_t size;  // -1: not compared (folders)
  bool hidden;
  // The system's own attribute bits among read-only 1, hidden 2 and folder
  // 16 (Windows only: POSIX keeps none).
  std::uint32_t windowsAttributes;
};

class FolderListingTest : public testing::Test {
 protected:
  void SetUp() override {
    tree_.File("file.txt", 5);
    tree_.File("locked.txt", 3, 0444);
    tree_.File(".dotted", 1);
    tree_.Dir("sub");
    tree_.File("sub/inner.txt", 7);
    dir_ = OpenFolder(tree_.Path16());
    ASSERT_TRUE(dir_.IsOpen());
  }

  TempTree tree_;
  FolderHandle dir_;
};

TEST_F(FolderListingTest, ListingGivesEveryEntryWithItsStatusAndAttributes) {
  const ListedRow rows[] = {
      {"file.txt", EntryKind::File, false, 5, false, 0},
      {"locked.txt", EntryKind::File, true, 3, false, 1},
      // Hidden by its name on POSIX; Wine gives every dot-file the hidden
      // attribute (Wine only: Windows itself does not).
      {".dotted", EntryKind::File, false, 1, true, 2},
      {"sub", EntryKind::Folder, false, -1, false, 16},
  };
  FolderListing listing;
  int error = 0;
  ASSERT_TRUE(ReadAllEntries(dir_.Fd(), listing, error));
  ASSERT_EQ(listing.entries.size(), std::size(rows));  // no "." and ".."
  std::map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < listing.entries.size(); ++i) index[Narrow(listing.Name(i))] = i;
  for (const ListedRow& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(index.count(row.name));
    const std::size_t i = index[row.name];
    EXPECT_EQ(listing.CName(i)[listing.entries[i].length], NativeNameChar{0});
    EXPECT_EQ(ListedAsHidden(listing, i), row.hidden);
    EntryStatus status;
    ASSERT_TRUE(StatListedEntry(dir_.Fd(), listing, i, status));
    EXPECT_EQ(status.kind, row.kind);
    EXPECT_EQ(status.readOnly, row.readOnly);
    if (row.size >= 0) {
      EXPECT_EQ(status.size, row.size);
    }
    EXPECT_EQ(status.hasAttributes, kWindows);
    if (kWindows) {
      EXPECT_EQ(status.attributes & 19u, row.windowsAttributes);
    }
    // The same status when the entry is looked up by its name.
    EntryStatus byName;
    ASSERT_TRUE(StatEntry(dir_.Fd(), listing.CName(i), byName));
    EXPECT_EQ(byName.kind, status.kind);
    EXPECT_EQ(byName.size, status.size);
    EXPECT_EQ(byName.lastWrite, status.lastWrite);
  }
}

TEST_F(FolderListingTest, MissingEntriesAndFoldersAndACancelledReadFail) {
  EntryStatus status;
  EXPECT_FALSE(StatEntry(dir_.Fd(), ToNativeName(u"missing").c_str(), status));
  EXPECT_FALSE(OpenFolder(tree_.At16("missing")).IsOpen());
  EXPECT_FALSE(OpenFolder(tree_.At16("file.txt")).IsOpen());
  EXPECT_FALSE(OpenFolder(u"").IsOpen());
  const std::atomic<bool> cancel{true};
  FolderListing listing;
  int error = 0;
  EXPECT_FALSE(ReadAllEntries(dir_.Fd(), listing, error, &cancel));
  EXPECT_EQ(error, kCancelled);
}

TEST_F(FolderListingTest, FoldersOpenedFromTheirParentAreIdentifiedAndRead) {
  // The nodes point at their names, and outlive the descriptors (as the
  // walk's do): the descriptors close the start folder's at the end.
  const NativeName rootName = ToNativeName(tree_.Path16()), subName = ToNativeName(u"sub"),
                   missingName = ToNativeName(u"missing");
  FolderNode root, sub, missing;
  FolderDescriptors folders(FolderDescriptors::DefaultBudget());
  root.name = rootName.c_str();
  int error = 0;
  ASSERT_NE(folders.Open(root, error), kNoFolder) << error;
  folders.Finish(root, 2);
  sub.parent = missing.parent = &root;
  sub.name = subName.c_str();
  missing.name = missingName.c_str();
  const FolderRef subRef = folders.Open(sub, error);
  ASSERT_NE(subRef, kNoFolder) << error;
  ASSERT_TRUE(root.identified && sub.identified);
  EXPECT_FALSE(root.device == sub.device && root.inode == sub.inode);
  // The same folder opened by its whole path is the same folder.
  EntryStatus direct;
  ASSERT_TRUE(StatFolder(OpenFolder(tree_.At16("sub")).Fd(), direct));
  EXPECT_EQ(direct.device, sub.device);
  EXPECT_EQ(direct.inode, sub.inode);
  FolderListing listing;
  ASSERT_TRUE(ReadAllEntries(subRef, listing, error));
  ASSERT_EQ(listing.entries.size(), 1u);
  EXPECT_EQ(Narrow(listing.Name(0)), "inner.txt");
  folders.Finish(sub);
  EXPECT_EQ(folders.Open(missing, error), kNoFolder);
  EXPECT_NE(error, 0);
}

// Windows limits short paths to 260 units (MAX_PATH); the reader goes beyond
// it through "\\?\". Linux's limit is far higher: the same tree reads there too.
TEST(FolderListingLongPathTest, FolderBeyondTheShortPathLimitIsReadAndItsFilesFound) {
  TempTree tree;
  const std::string component(100, 'd');
  tree.DeepChain("", 4, component, "bottom.txt");  // over 400 units of path
  std::string rel;
  for (int i = 0; i < 4; ++i) rel += (i > 0 ? "/" : "") + component;
  const std::u16string deep = tree.At16(rel);
  ASSERT_GT(deep.size(), 300u);
  const FolderHandle handle = OpenFolder(deep);
  ASSERT_TRUE(handle.IsOpen());
  FolderListing listing;
  int error = 0;
  ASSERT_TRUE(ReadAllEntries(handle.Fd(), listing, error)) << error;
  ASSERT_EQ(listing.entries.size(), 1u);
  EXPECT_EQ(Narrow(listing.Name(0)), "bottom.txt");
  EntryStatus status;
  EXPECT_TRUE(StatEntry(handle.Fd(), listing.CName(0), status));
  EXPECT_EQ(status.kind, EntryKind::File);
}

}  // namespace
}  // namespace scanroll::platform
