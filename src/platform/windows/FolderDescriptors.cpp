// SPDX-License-Identifier: GPL-3.0-or-later
// Windows reads a folder by its path, so an open folder holds no system
// resource: only its path, kept while the folder or its children still need
// it and made again from the nearest folder that has one when a link is
// entered below a folder already let go.
#include "platform/FolderDescriptors.h"

#include <windows.h>

#include <vector>

#include "platform/FolderReader.h"
#include "platform/Processors.h"

namespace scanroll::platform {
namespace {

// A path's worth of descriptors is no limit here; the budget is only counted.
constexpr std::size_t kBudget = 1024;

void Identify(FolderNode& node) {
  EntryStatus status;
  if (StatFolder(node.fd, status)) {
    node.identified = true;
    node.device = status.device;
    node.inode = status.inode;
  }
}

void SetPath(FolderNode& node, std::wstring path) {
  node.path = std::move(path);
  node.fd = node.path.c_str();
}

void LetGo(FolderNode& node) {
  node.fd = kNoFolder;
  std::wstring().swap(node.path);
}

// Whether the folder `path` leads to is still the one `node` was.
bool StillTheSame(const FolderNode& node, const std::wstring& path) {
  EntryStatus status;
  return node.identified && StatFolder(path.c_str(), status) && status.kind == EntryKind::Folder &&
         status.device == node.device && status.inode == node.inode;
}

// Makes the path of `node` again from its nearest ancestor that has one,
// checking each folder on the way; false when one of them is gone or replaced.
bool Rebuild(FolderNode& node) {
  std::vector<FolderNode*> chain;
  FolderNode* ancestor = &node;
  while (ancestor->fd == kNoFolder) {
    if (ancestor->parent == nullptr) return false;
    chain.push_back(ancestor);
    ancestor = ancestor->parent;
  }
  std::wstring path = ancestor->path;
  for (std::size_t i = chain.size(); i-- > 0;) {
    path += chain[i]->name;
    path += L'\\';
    if (!StillTheSame(*chain[i], path)) return false;
  }
  SetPath(node, std::move(path));
  return true;
}

// Lets the path of `node` go when no one needs it any more; the start
// folder's stays throughout.
void ReleaseIfUnneeded(FolderNode& node, std::size_t& open) {
  if (node.users > 0 || node.pendingOpens > 0 || node.parent == nullptr) return;
  if (node.fd == kNoFolder) return;
  LetGo(node);
  --open;
}

}  // namespace

FolderDescriptors::FolderDescriptors(std::size_t) {}

FolderDescriptors::~FolderDescriptors() = default;

std::size_t FolderDescriptors::DefaultBudget() { return kBudget; }

int FolderDescriptors::ThreadsWithin(std::size_t) { return kMaxThreads; }

std::size_t FolderDescriptors::OpenCount() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return open_;
}

FolderRef FolderDescriptors::Open(FolderNode& node, int& error) {
  if (node.parent == nullptr) {
    FolderHandle handle = OpenFolder(FromNativeName(node.name));
    if (!handle.IsOpen()) {
      error = static_cast<int>(GetLastError());
      return kNoFolder;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    SetPath(node, std::wstring(handle.Fd()));
    Identify(node);
    node.users = 2;  // the caller, and the walk's hold on the start folder
    ++open_;
    return node.fd;
  }
  std::wstring path;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    FolderNode& parent = *node.parent;
    bool known = parent.fd != kNoFolder;
    if (!known && Rebuild(parent)) {
      known = true;
      ++open_;
    }
    if (known) path = parent.path + node.name + L'\\';
    --parent.pendingOpens;
    ReleaseIfUnneeded(parent, open_);
  }
  EntryStatus status;
  if (path.empty()) {
    error = ERROR_PATH_NOT_FOUND;  // moved or replaced meanwhile
    return kNoFolder;
  }
  if (!StatFolder(path.c_str(), status) || status.kind != EntryKind::Folder) {
    error = status.kind == EntryKind::Unknown ? static_cast<int>(GetLastError()) : ERROR_DIRECTORY;
    return kNoFolder;
  }
  std::lock_guard<std::mutex> guard(mutex_);
  SetPath(node, std::move(path));
  node.identified = true;
  node.device = status.device;
  node.inode = status.inode;
  node.users = 1;
  ++open_;
  return node.fd;
}

void FolderDescriptors::AddUser(FolderNode& node) {
  std::lock_guard<std::mutex> guard(mutex_);
  ++node.users;
}

void FolderDescriptors::Finish(FolderNode& node, int childrenToOpen) {
  std::lock_guard<std::mutex> guard(mutex_);
  --node.users;
  node.pendingOpens += childrenToOpen;
  ReleaseIfUnneeded(node, open_);
}

void FolderDescriptors::ExpectChild(FolderNode& parent, int count) {
  std::lock_guard<std::mutex> guard(mutex_);
  parent.pendingOpens += count;
}

void FolderDescriptors::ChildDropped(FolderNode& parent) {
  std::lock_guard<std::mutex> guard(mutex_);
  --parent.pendingOpens;
  ReleaseIfUnneeded(parent, open_);
}

}  // namespace scanroll::platform
