// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open folders of a walk that several threads share, within one budget
// of descriptors for all of them. Each folder is opened relative to its
// parent (so paths may be far longer than PATH_MAX) and stays open while its
// children are still to be opened from it. When the budget is spent, folders
// that nobody uses are closed, the longest unused first; a folder needed
// again is reopened from its nearest open ancestor and checked to be the
// same folder (device and inode). The start folder stays open throughout.
//
// Windows reads folders by path and holds nothing open between two reads: a
// folder is "opened" by making its path from its parent's and identifying it
// (volume serial and file index), and no budget applies.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/FolderReader.h"

namespace scanroll::platform {

// One folder of the walk. The walk sets `parent` and `name` before opening
// it; the rest belongs to FolderDescriptors.
struct FolderNode {
  FolderNode* parent = nullptr;  // null for the start folder
  // One component (the system's form, NUL-terminated, kept by the walk); the
  // start folder's whole path.
#ifdef _WIN32
  const NativeNameChar* name = L"";
#else
  const NativeNameChar* name = "";
#endif
  bool identified = false;  // device and inode known (once opened)
  std::uint64_t device = 0, inode = 0;

  // Kept by FolderDescriptors under its lock.
  FolderRef fd = kNoFolder;  // while open
#ifdef _WIN32
  std::wstring path;  // what `fd` points into
#endif
  int users = 0;         // threads working with the descriptor now
  int pendingOpens = 0;  // children still to be opened from it
  FolderNode* idlePrev = nullptr;
  FolderNode* idleNext = nullptr;
  bool idle = false;
};

class FolderDescriptors {
 public:
  // At most `budget` descriptors at a time (at least 8).
  explicit FolderDescriptors(std::size_t budget);
  ~FolderDescriptors();
  FolderDescriptors(const FolderDescriptors&) = delete;
  FolderDescriptors& operator=(const FolderDescriptors&) = delete;

  // A budget that leaves room for the rest of the program: a part of the
  // process's descriptor limit.
  static std::size_t DefaultBudget();
  // How many threads can work at once within `budget` (each needs a few).
  static int ThreadsWithin(std::size_t budget);

  // Opens `node` (links followed) and identifies it; the caller then uses its
  // descriptor until Finish. kNoFolder with `error` (errno; on Windows the
  // system's error code) when it cannot be opened, also when its parent had
  // to be reopened and is no longer the same folder. Either way the parent
  // has one child less to open.
  FolderRef Open(FolderNode& node, int& error);

  // One more user of a node that is in use (a chunk of a big folder).
  void AddUser(FolderNode& node);

  // Ends one use; `childrenToOpen` children will still be opened from the
  // node. The descriptor is closed when no one needs it any more.
  void Finish(FolderNode& node, int childrenToOpen = 0);

  // `count` children more to be opened from `parent`, which may be closed
  // now (a link that a later part of the walk enters) or still in use.
  void ExpectChild(FolderNode& parent, int count = 1);

  // A child of `parent` that will not be opened after all.
  void ChildDropped(FolderNode& parent);

  // Descriptors open now (for tests of the bound).
  std::size_t OpenCount() const;

 private:
#ifdef _WIN32
  std::size_t open_ = 0;  // folders between Open and their last Finish
  mutable std::mutex mutex_;
#else
  using Lock = std::unique_lock<std::mutex>;

  void Reserve(Lock& lock);
  void Unreserve(Lock& lock);
  bool EvictOne(Lock& lock);
  void EvictAll(Lock& lock);
  void MakeIdle(FolderNode& node);
  void MakeBusy(FolderNode& node);
  // The descriptor of a node that no one needs any more, given up (-1 when
  // it stays); the caller closes it.
  int ReleaseIfUnneeded(Lock& lock, FolderNode& node);
  void CloseIfUnneeded(Lock& lock, FolderNode& node);
  void CloseUnlocked(Lock& lock, int fd);
  int OpenAt(Lock& lock, int base, const char* name);
  int Reopen(Lock& lock, FolderNode& node, int& error);

  const std::size_t budget_;
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  std::size_t open_ = 0;  // descriptors held, reserved ones included
  FolderNode* idleFirst_ = nullptr;
  FolderNode* idleLast_ = nullptr;
  FolderNode* start_ = nullptr;
#endif
};

}  // namespace scanroll::platform
