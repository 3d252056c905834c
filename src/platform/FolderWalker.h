// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A depth-first walk of a folder tree with no limit of depth: no recursion,
// folders opened relative to their parent (so paths may be far longer than
// PATH_MAX), and only a bounded number of folders open at a time. A folder
// whose descriptor had to be closed is reopened when it is needed again,
// through ".." from a child or one component at a time from the nearest open
// ancestor, and checked to be the same folder (device and inode).
//
// The caller reads the current folder, tells which of its subfolders to visit
// (in its order) and moves on with Next(). A subfolder that leads back to a
// folder on the current path (a link cycle) is passed over.
#include <absl/container/btree_set.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FolderReader.h"

namespace scanroll::platform {

class FolderWalker {
 public:
  static constexpr std::size_t kDefaultOpenFolders = 32;

  explicit FolderWalker(std::u16string_view start,
                        std::size_t maxOpenFolders = kDefaultOpenFolders);
  ~FolderWalker();
  FolderWalker(const FolderWalker&) = delete;
  FolderWalker& operator=(const FolderWalker&) = delete;

  // 0 for the start folder, 1 for its subfolders, ...
  std::size_t Depth() const { return frames_.size() - 1; }
  // The current folder's name in its parent (bytes); empty for the start.
  const std::string& Name() const { return frames_.back().name; }
  // False when the current folder could not be opened (gone, no access).
  bool IsOpen() const { return frames_.back().fd >= 0; }
  // The current folder's descriptor while IsOpen(), for StatEntry.
  int Fd() const { return frames_.back().fd; }

  // Reads the current folder (ReadFolder); false when it cannot be read.
  bool Read(absl::FunctionRef<void(const FolderEntry&)> onEntry);

  // The subfolders of the current folder to visit next, in this order.
  void SetSubfolders(std::vector<std::string> names);

  // Moves to the next folder depth-first: the current folder's first
  // subfolder, else the next subfolder of the nearest ancestor that has one.
  // False when the walk is over.
  bool Next();

  // Descriptors held open now (for tests of the bound).
  std::size_t OpenCount() const { return open_.size(); }

 private:
  struct Frame {
    std::string name;
    int fd = -1;
    bool identified = false;  // device and inode known
    std::uint64_t device = 0, inode = 0;
    std::vector<std::string> subfolders;
    std::size_t next = 0;
    bool HasMore() const { return next < subfolders.size(); }
  };

  void Register(std::size_t index, int fd);
  void CloseFrame(std::size_t index);
  bool SameFolder(int fd, const Frame& frame) const;
  int OpenFrom(int base, const char* name);
  int FdOf(std::size_t index);
  void Pop();

  std::size_t maxOpen_;
  std::vector<Frame> frames_;
  absl::btree_set<std::size_t> open_;                              // frames with a descriptor
  absl::btree_set<std::pair<std::uint64_t, std::uint64_t>> path_;  // folders on the path
};

}  // namespace scanroll::platform
