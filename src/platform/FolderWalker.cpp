// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderWalker.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace scanroll::platform {
namespace {

// How far up "../../.." may reach from a child before the walker reopens
// from the nearest open ancestor instead.
constexpr std::size_t kMaxUpSteps = 64;

bool OutOfDescriptors() { return errno == EMFILE || errno == ENFILE; }

}  // namespace

FolderWalker::FolderWalker(std::u16string_view start, std::size_t maxOpenFolders)
    : maxOpen_(std::max<std::size_t>(maxOpenFolders, 2)) {
  frames_.emplace_back();
  FolderHandle handle = OpenFolder(start);
  if (!handle.IsOpen()) return;
  EntryStatus status;
  if (StatFolder(handle.Fd(), status)) {
    frames_[0].identified = true;
    frames_[0].device = status.device;
    frames_[0].inode = status.inode;
    path_.insert({status.device, status.inode});
  }
  Register(0, handle.Release());
}

FolderWalker::~FolderWalker() {
  for (std::size_t index : open_) close(frames_[index].fd);
}

void FolderWalker::Register(std::size_t index, int fd) {
  frames_[index].fd = fd;
  open_.insert(index);
  // Close the shallowest folders first (the start folder stays open): they
  // are needed again last, and ".." from a child usually reopens them.
  while (open_.size() > maxOpen_) {
    auto victim = open_.upper_bound(0);
    if (*victim == index) ++victim;
    CloseFrame(*victim);
  }
}

void FolderWalker::CloseFrame(std::size_t index) {
  close(frames_[index].fd);
  frames_[index].fd = -1;
  open_.erase(index);
}

bool FolderWalker::SameFolder(int fd, const Frame& frame) const {
  EntryStatus status;
  return frame.identified && StatFolder(fd, status) && status.device == frame.device &&
         status.inode == frame.inode;
}

int FolderWalker::OpenFrom(int base, const char* name) {
  int fd = OpenSubfolder(base, name);
  if (fd < 0 && OutOfDescriptors()) {
    // Other parts of the program hold many descriptors: give back all ours
    // that are not needed for this step, then try once more.
    std::vector<std::size_t> spare;
    for (std::size_t index : open_) {
      if (index != 0 && frames_[index].fd != base) spare.push_back(index);
    }
    for (std::size_t index : spare) CloseFrame(index);
    fd = OpenSubfolder(base, name);
  }
  return fd;
}

int FolderWalker::FdOf(std::size_t index) {
  if (frames_[index].fd >= 0) return frames_[index].fd;
  if (!frames_[index].identified) return -1;  // never opened
  std::size_t open = index;
  while (open > 0 && frames_[open].fd < 0) --open;
  if (frames_[open].fd < 0) return -1;
  for (std::size_t k = open + 1; k <= index; ++k) {
    const int fd = OpenFrom(frames_[k - 1].fd, frames_[k].name.c_str());
    if (fd < 0) return -1;
    if (!SameFolder(fd, frames_[k])) {  // moved or replaced meanwhile
      close(fd);
      return -1;
    }
    Register(k, fd);
  }
  return frames_[index].fd;
}

bool FolderWalker::Read(absl::FunctionRef<void(const FolderEntry&)> onEntry) {
  if (!IsOpen()) return false;
  if (ReadFolder(Fd(), onEntry)) return true;
  if (!OutOfDescriptors()) return false;
  const std::size_t current = frames_.size() - 1;
  std::vector<std::size_t> spare;
  for (std::size_t index : open_) {
    if (index != 0 && index != current) spare.push_back(index);
  }
  for (std::size_t index : spare) CloseFrame(index);
  return ReadFolder(Fd(), onEntry);
}

void FolderWalker::SetSubfolders(std::vector<std::string> names) {
  frames_.back().subfolders = std::move(names);
  frames_.back().next = 0;
}

void FolderWalker::Pop() {
  const std::size_t depth = frames_.size() - 1;
  Frame& top = frames_[depth];
  if (top.fd >= 0) {
    // The nearest ancestor that still has subfolders to visit: reopen it
    // through ".." while this folder is still open, if it was closed.
    std::size_t up = 1, ancestor = depth - 1;
    while (ancestor > 0 && !frames_[ancestor].HasMore() && up < kMaxUpSteps) {
      --ancestor;
      ++up;
    }
    Frame& target = frames_[ancestor];
    if (target.HasMore() && target.fd < 0 && target.identified) {
      std::string dots = "..";
      for (std::size_t i = 1; i < up; ++i) dots += "/..";
      const int fd = OpenFrom(top.fd, dots.c_str());
      if (fd >= 0 && SameFolder(fd, target)) {
        Register(ancestor, fd);
      } else if (fd >= 0) {
        close(fd);  // entered through a link: ".." leads elsewhere
      }
    }
  }
  if (top.identified) path_.erase({top.device, top.inode});
  if (top.fd >= 0) CloseFrame(depth);
  frames_.pop_back();
}

bool FolderWalker::Next() {
  for (;;) {
    const std::size_t depth = frames_.size() - 1;
    if (!frames_[depth].HasMore()) {
      if (depth == 0) return false;
      Pop();
      continue;
    }
    Frame child;
    {
      Frame& parent = frames_[depth];
      child.name = std::move(parent.subfolders[parent.next++]);
      if (!parent.HasMore()) parent.subfolders = {};
    }
    const int base = FdOf(depth);
    const int fd = base >= 0 ? OpenFrom(base, child.name.c_str()) : -1;
    if (fd >= 0) {
      EntryStatus status;
      if (StatFolder(fd, status)) {
        if (path_.contains({status.device, status.inode})) {  // a link back up: not again
          close(fd);
          continue;
        }
        child.identified = true;
        child.device = status.device;
        child.inode = status.inode;
        path_.insert({status.device, status.inode});
      }
    }
    frames_.push_back(std::move(child));
    if (fd >= 0) Register(frames_.size() - 1, fd);
    return true;
  }
}

}  // namespace scanroll::platform
