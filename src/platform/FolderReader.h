// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading folders on POSIX: open folders (also by paths far beyond PATH_MAX),
// their entries in the system's order, and the status of one entry. Names are
// the system's bytes; platform/FileNames.h turns them into text.
#include <absl/functional/function_ref.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LocalTime.h"

namespace scanroll::platform {

// An open folder, closed when the handle goes.
class FolderHandle {
 public:
  FolderHandle() = default;
  explicit FolderHandle(int fd) : fd_(fd) {}
  FolderHandle(FolderHandle&& other) noexcept : fd_(other.Release()) {}
  FolderHandle& operator=(FolderHandle&& other) noexcept;
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  ~FolderHandle() { Reset(); }

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  int Release();
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

// Opens the folder `path` (links followed). A path longer than the system's
// limit is opened one component at a time. Not open, with errno set, when it
// cannot be.
FolderHandle OpenFolder(std::u16string_view path);

// Opens the subfolder `name` (one component, bytes) of an open folder, links
// followed; -1 with errno set when it cannot. The caller owns the result.
int OpenSubfolder(int dirFd, const char* name);

enum class EntryKind : std::uint8_t {
  Unknown,  // the folder's listing does not tell (links, some file systems)
  Folder,   // a directory, also through a link
  File,     // a regular file, also through a link
  Other,    // anything else: device, FIFO, socket, a link whose target is gone
};

struct DirEntry {
  std::string_view name;  // bytes; Name.data() is NUL-terminated
  EntryKind kind = EntryKind::Unknown;
};

// Calls `onEntry` for each entry of the open folder, "." and ".." included,
// in the system's order. False (and no call) when it cannot be read.
bool ReadFolder(int dirFd, absl::FunctionRef<void(const DirEntry&)> onEntry);

// The entries of one folder but "." and "..", read at once: their names'
// bytes one after another in one buffer, each followed by a NUL.
struct FolderListing {
  struct Entry {
    std::uint32_t offset = 0;  // of the name in `names`
    std::uint32_t length = 0;
    EntryKind kind = EntryKind::Unknown;
    bool link = false;  // the folder's listing says it is a symbolic link
  };
  std::string names;
  std::vector<Entry> entries;

  std::string_view Name(std::size_t i) const {
    return std::string_view(names.data() + entries[i].offset, entries[i].length);
  }
  const char* CName(std::size_t i) const { return names.data() + entries[i].offset; }
};

// Reads every entry of the open folder from its first, in the system's order,
// in few large reads. False with `error` (errno) when it cannot be read, or
// when `cancel` is set between two reads (then `error` is ECANCELED).
bool ReadAllEntries(int dirFd, FolderListing& out, int& error,
                    const std::atomic<bool>* cancel = nullptr);

struct EntryStatus {
  EntryKind kind = EntryKind::Unknown;
  bool readOnly = false;  // the owner's write bit is clear
  std::int64_t size = 0;
  FileTime lastWrite;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

// The status of entry `name` of an open folder itself: a link as a link.
bool StatEntryItself(int dirFd, const char* name, EntryStatus& out, bool& isLink);

// The status of entry `name` of an open folder, links followed; a link whose
// target is gone (or that loops) gives the link's own status as kind Other.
// False when there is no such entry or it cannot be examined.
bool StatEntry(int dirFd, const char* name, EntryStatus& out);

// The status of an open folder itself.
bool StatFolder(int fd, EntryStatus& out);

// The device and inode of an open folder, which never change: taken from
// what the system knows of it where it can, so that a share is not asked.
bool IdentifyFolder(int fd, std::uint64_t& device, std::uint64_t& inode);

}  // namespace scanroll::platform
