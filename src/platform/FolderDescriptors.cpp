// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderDescriptors.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/FileNames.h"
#include "platform/FolderReader.h"

namespace scanroll::platform {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
constexpr std::size_t kMinBudget = 8;
constexpr std::size_t kMaxBudget = 1024;
// Descriptors that the rest of the program may want beside the walk's.
constexpr rlim_t kReserved = 32;

bool OutOfDescriptors(int error) { return error == EMFILE || error == ENFILE; }

bool SameFolder(int fd, const FolderNode& node) {
  std::uint64_t device = 0, inode = 0;
  return node.identified && IdentifyFolder(fd, device, inode) && device == node.device &&
         inode == node.inode;
}

}  // namespace

FolderDescriptors::FolderDescriptors(std::size_t budget) : budget_(std::max(budget, kMinBudget)) {}

FolderDescriptors::~FolderDescriptors() {
  for (FolderNode* n = idleFirst_; n != nullptr; n = n->idleNext) close(n->fd);
  if (start_ != nullptr && start_->fd >= 0) close(start_->fd);
}

std::size_t FolderDescriptors::DefaultBudget() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMaxBudget;
  const rlim_t spare = limit.rlim_cur > kReserved ? (limit.rlim_cur - kReserved) / 2 : 0;
  return std::clamp<std::size_t>(static_cast<std::size_t>(spare), kMinBudget, kMaxBudget);
}

int FolderDescriptors::ThreadsWithin(std::size_t budget) {
  // A thread holds at most four at once: its parent, two while reopening a
  // closed parent, and the folder it opens; one more is the start folder.
  const std::size_t threads = (std::max(budget, kMinBudget) - 1) / 4;
  return static_cast<int>(std::clamp<std::size_t>(threads, 1, 256));
}

std::size_t FolderDescriptors::OpenCount() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return open_;
}

void FolderDescriptors::Reserve(Lock& lock) {
  while (open_ >= budget_) {
    if (!EvictOne(lock)) freed_.wait(lock);
  }
  ++open_;
}

void FolderDescriptors::Unreserve(Lock&) {
  --open_;
  freed_.notify_one();
}

bool FolderDescriptors::EvictOne(Lock& lock) {
  FolderNode* victim = idleFirst_;
  if (victim == nullptr) return false;
  MakeBusy(*victim);
  close(victim->fd);
  victim->fd = -1;
  Unreserve(lock);
  return true;
}

void FolderDescriptors::EvictAll(Lock& lock) {
  while (EvictOne(lock)) {
  }
}

void FolderDescriptors::MakeIdle(FolderNode& node) {
  if (node.idle) return;
  node.idle = true;
  node.idlePrev = idleLast_;
  node.idleNext = nullptr;
  (idleLast_ != nullptr ? idleLast_->idleNext : idleFirst_) = &node;
  idleLast_ = &node;
}

void FolderDescriptors::MakeBusy(FolderNode& node) {
  if (!node.idle) return;
  node.idle = false;
  (node.idlePrev != nullptr ? node.idlePrev->idleNext : idleFirst_) = node.idleNext;
  (node.idleNext != nullptr ? node.idleNext->idlePrev : idleLast_) = node.idlePrev;
  node.idlePrev = node.idleNext = nullptr;
}

int FolderDescriptors::ReleaseIfUnneeded(Lock& lock, FolderNode& node) {
  if (node.users > 0 || node.fd < 0 || &node == start_) return -1;
  if (node.pendingOpens > 0) {
    MakeIdle(node);
    return -1;
  }
  const int fd = node.fd;
  node.fd = -1;
  Unreserve(lock);
  return fd;
}

void FolderDescriptors::CloseIfUnneeded(Lock& lock, FolderNode& node) {
  const int fd = ReleaseIfUnneeded(lock, node);
  if (fd >= 0) close(fd);
}

// Descriptors released under the lock are closed after it: every thread
// passes here once or twice per folder. The budget counts them as free a
// moment early, which the part of the limit kept for the rest of the program
// covers.
void FolderDescriptors::CloseUnlocked(Lock& lock, int fd) {
  lock.unlock();
  if (fd >= 0) close(fd);
}

// Opens `name` below `base` with a descriptor of the budget; the lock is let
// go during the call.
int FolderDescriptors::OpenAt(Lock& lock, int base, const char* name) {
  for (int attempt = 0;; ++attempt) {
    Reserve(lock);
    lock.unlock();
    const int fd = openat(base, name, kFolderFlags);
    const int error = errno;
    lock.lock();
    if (fd >= 0) return fd;
    Unreserve(lock);
    if (!OutOfDescriptors(error) || attempt > 0) {
      errno = error;
      return -1;
    }
    // Other parts of the program hold many descriptors: give back the idle ones.
    EvictAll(lock);
  }
}

// Opens the closed folder `node` again, from its nearest open ancestor one
// component at a time, each checked to be the folder it was. Leaves `node`
// open and in use by the caller.
int FolderDescriptors::Reopen(Lock& lock, FolderNode& node, int& error) {
  std::vector<FolderNode*> chain;
  FolderNode* ancestor = &node;
  while (ancestor->fd < 0) {
    if (!ancestor->identified || ancestor->parent == nullptr) {
      error = ENOENT;
      return -1;
    }
    chain.push_back(ancestor);
    ancestor = ancestor->parent;
  }
  MakeBusy(*ancestor);
  ++ancestor->users;
  int current = ancestor->fd;
  bool own = false;
  for (std::size_t i = chain.size(); i-- > 0;) {
    const int next = OpenAt(lock, current, chain[i]->name);
    const int openError = errno;
    if (own) {
      close(current);
      Unreserve(lock);
    }
    own = next >= 0;
    current = next;
    if (next < 0) {
      error = openError;
      break;
    }
    if (!SameFolder(next, *chain[i])) {  // moved or replaced meanwhile
      close(next);
      Unreserve(lock);
      own = false;
      current = -1;
      error = ENOENT;
      break;
    }
  }
  --ancestor->users;
  CloseIfUnneeded(lock, *ancestor);
  if (current < 0) return -1;
  if (node.fd >= 0) {  // another thread reopened it meanwhile
    close(current);
    Unreserve(lock);
  } else {
    node.fd = current;
  }
  MakeBusy(node);
  ++node.users;
  return node.fd;
}

int FolderDescriptors::Open(FolderNode& node, int& error) {
  Lock lock(mutex_);
  if (node.parent == nullptr) {
    Reserve(lock);
    lock.unlock();
    FolderHandle handle = OpenFolder(DecodeFileName(node.name));
    const int openError = errno;
    if (handle.IsOpen()) node.identified = IdentifyFolder(handle.Fd(), node.device, node.inode);
    lock.lock();
    if (!handle.IsOpen()) {
      Unreserve(lock);
      error = openError;
      return -1;
    }
    node.fd = handle.Release();
    node.users = 2;  // the caller, and the walk's hold on the start folder
    start_ = &node;
    return node.fd;
  }

  FolderNode& parent = *node.parent;
  int base = -1;
  if (parent.fd >= 0) {
    MakeBusy(parent);
    ++parent.users;
    base = parent.fd;
  } else {
    base = Reopen(lock, parent, error);
  }
  int fd = -1;
  if (base >= 0) {
    fd = OpenAt(lock, base, node.name);
    if (fd < 0) error = errno;
    --parent.users;
  }
  --parent.pendingOpens;
  const int released = ReleaseIfUnneeded(lock, parent);
  if (fd >= 0) {
    node.fd = fd;
    node.users = 1;
  }
  CloseUnlocked(lock, released);
  if (fd < 0) return -1;
  node.identified = IdentifyFolder(fd, node.device, node.inode);
  return fd;
}

void FolderDescriptors::AddUser(FolderNode& node) {
  std::lock_guard<std::mutex> guard(mutex_);
  ++node.users;
}

void FolderDescriptors::Finish(FolderNode& node, int childrenToOpen) {
  Lock lock(mutex_);
  --node.users;
  node.pendingOpens += childrenToOpen;
  CloseUnlocked(lock, ReleaseIfUnneeded(lock, node));
}

void FolderDescriptors::ExpectChild(FolderNode& parent, int count) {
  if (count == 0) return;
  std::lock_guard<std::mutex> guard(mutex_);
  parent.pendingOpens += count;
}

void FolderDescriptors::ChildDropped(FolderNode& parent) {
  Lock lock(mutex_);
  --parent.pendingOpens;
  CloseIfUnneeded(lock, parent);
}

}  // namespace scanroll::platform
