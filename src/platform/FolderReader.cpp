// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/FileNames.h"

namespace scanroll::platform {
namespace {

// Works on folders through descriptors: opens them, lists their entries, and tells the kind,
// status and identity of an entry or of the folder itself. FolderHandle owns its descriptor and
// closes it; the other functions borrow the one they are given and leave it open. The status
// functions all end in Fill, which turns the system's stat record into an EntryStatus. Failure
// comes back as false or a handle that is not open, with the reason in errno or, for
// ReadAllEntries, in its `error` argument.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;

EntryKind KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISREG(mode)) return EntryKind::File;
  return EntryKind::Other;
}

// The listing gives a link's own type, not its target's, so a link stays Unknown, just like an
// entry whose file system reports no type; StatEntry settles both.
EntryKind KindOfType(unsigned char type) {
  switch (type) {
    case DT_DIR:
      return EntryKind::Folder;
    case DT_REG:
      return EntryKind::File;
    case DT_LNK:
    case DT_UNKNOWN:
      return EntryKind::Unknown;
    default:
      return EntryKind::Other;
  }
}

// The kind comes from the caller, because a link examined as itself is reported as Other.
void Fill(const struct stat& st, EntryKind kind, EntryStatus& out) {
  out.kind = kind;
  out.readOnly = (st.st_mode & S_IWUSR) == 0;
  out.size = static_cast<std::int64_t>(st.st_size);
  out.lastWrite = FileTime{static_cast<std::int64_t>(st.st_mtim.tv_sec),
                           static_cast<std::int32_t>(st.st_mtim.tv_nsec)};
  out.device = static_cast<std::uint64_t>(st.st_dev);
  out.inode = static_cast<std::uint64_t>(st.st_ino);
}

// Opens `bytes` component by component from the root (or the working folder).
int OpenByComponents(const std::string& bytes) {
  int fd = open(bytes.front() == '/' ? "/" : ".", kFolderFlags);
  std::size_t pos = 0;
  while (fd >= 0 && pos < bytes.size()) {
    // Without a further slash, find gives npos and min turns it into the length, so the last
    // component ends the loop. Empty components are skipped: "/a//b" opens "/", then "a", then
    // "b".
    const std::size_t end = std::min(bytes.find('/', pos), bytes.size());
    if (end > pos) {
      const std::string component = bytes.substr(pos, end - pos);
      const int next = openat(fd, component.c_str(), kFolderFlags);
      // close may overwrite errno, and the caller needs the reason openat failed.
      const int saved = errno;
      close(fd);
      errno = saved;
      fd = next;
    }
    pos = end + 1;
  }
  return fd;
}

}  // namespace

// Release leaves `other` at -1, so its destructor closes nothing; Reset closes the folder held
// here before.
FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
  if (this != &other) Reset(other.Release());
  return *this;
}

int FolderHandle::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void FolderHandle::Reset(int fd) {
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
}

FolderHandle OpenFolder(std::u16string_view path) {
  if (path.empty()) {
    errno = ENOENT;  // what open("") says; never the working folder
    return FolderHandle();
  }
  const std::string bytes = EncodeFileName(path);
  // c_str() would end at the NUL and a different, shorter path would be opened.
  if (bytes.find('\0') != std::string::npos) {
    errno = EINVAL;  // no file name holds a NUL
    return FolderHandle();
  }
  int fd = open(bytes.c_str(), kFolderFlags);
  if (fd < 0 && errno == ENAMETOOLONG) fd = OpenByComponents(bytes);
  return FolderHandle(fd);
}

bool ReadFolder(int folderFd, absl::FunctionRef<void(const FolderEntry&)> onEntry) {
  // The stream gets its own descriptor, so that `folderFd` stays open for the
  // caller; it starts from the first entry whatever was read before.
  const int own = fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return false;
  // From here the stream owns `own` and closedir closes it; only when fdopendir fails must it be
  // closed by hand.
  DIR* dir = fdopendir(own);
  if (dir == nullptr) {
    close(own);
    return false;
  }
  // A duplicated descriptor shares its read position with the original, so this moves `folderFd`
  // too, and the loop leaves it at the end.
  rewinddir(dir);
  while (const dirent* e = readdir(dir)) {
    onEntry(FolderEntry{std::string_view(e->d_name), KindOfType(e->d_type)});
  }
  closedir(dir);
  return true;
}

bool ReadAllEntries(int folderFd, FolderListing& out, int& error, const std::atomic<bool>* cancel) {
  out.names.clear();
  out.entries.clear();
  constexpr std::size_t kBufferSize = 64 * 1024;
  alignas(dirent64) char buffer[kBufferSize];
  for (;;) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
      error = ECANCELED;
      return false;
    }
    const ssize_t got = getdents64(folderFd, buffer, kBufferSize);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    for (ssize_t pos = 0; pos < got;) {
      const auto* e = reinterpret_cast<const dirent64*>(buffer + pos);
      // Records vary in length. The step comes before the skip of "." and "..", or the loop would
      // never get past them.
      pos += e->d_reclen;
      const std::string_view name(e->d_name);
      if (name == "." || name == "..") continue;
      // The 1 is for the NUL. Names "ab" and "c" get offsets 0 and 3 and leave the buffer 5 long.
      if (out.names.size() + name.size() + 1 > UINT32_MAX) {
        error = EOVERFLOW;  // names beyond what the offsets hold
        return false;
      }
      FolderListing::Entry entry;
      entry.offset = static_cast<std::uint32_t>(out.names.size());
      entry.length = static_cast<std::uint32_t>(name.size());
      entry.kind = KindOfType(e->d_type);
      entry.link = e->d_type == DT_LNK;
      out.names.append(name);
      out.names.push_back('\0');
      out.entries.push_back(entry);
    }
  }
}

bool StatEntryItself(int folderFd, const char* name, EntryStatus& out, bool& isLink) {
  struct stat st;
  if (fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  isLink = S_ISLNK(st.st_mode);
  Fill(st, isLink ? EntryKind::Other : KindOf(st.st_mode), out);
  return true;
}

bool StatEntry(int folderFd, const char* name, EntryStatus& out) {
  struct stat st;
  if (fstatat(folderFd, name, &st, 0) == 0) {
    Fill(st, KindOf(st.st_mode), out);
    return true;
  }
  // A link whose target is gone or loops: the link itself, as a system entry.
  if ((errno == ENOENT || errno == ELOOP) &&
      fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
    Fill(st, EntryKind::Other, out);
    return true;
  }
  return false;
}

bool StatFolder(int fd, EntryStatus& out) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  Fill(st, KindOf(st.st_mode), out);
  return true;
}

bool IdentifyFolder(int fd, std::uint64_t& device, std::uint64_t& inode) {
  struct statx stx;
  // The empty path with AT_EMPTY_PATH asks about `fd` itself. The mask is checked because a file
  // system need not supply an inode number.
  if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO, &stx) == 0 &&
      (stx.stx_mask & STATX_INO) != 0) {
    // Joined into the form of st_dev, so that identities from either branch can be compared.
    device = static_cast<std::uint64_t>(makedev(stx.stx_dev_major, stx.stx_dev_minor));
    inode = static_cast<std::uint64_t>(stx.stx_ino);
    return true;
  }
  EntryStatus status;  // a system without statx
  if (!StatFolder(fd, status)) return false;
  device = status.device;
  inode = status.inode;
  return true;
}

bool ReadRegularFileAt(int dir, const char* name, std::string& bytes, std::size_t maxBytes,
                       bool followLinks) {
  bytes.clear();
  // Not blocking: a FIFO of that name is opened, found to be one and closed.
  const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
  const int fd = openat(dir, name, flags);
  if (fd < 0) return false;
  struct stat st;
  // Checked on the open descriptor, so the file examined is the one read, even if the name is
  // replaced meanwhile.
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<std::uint64_t>(st.st_size) <= maxBytes;
  if (ok) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
    } else {
      bytes.append(buffer, static_cast<std::size_t>(n));
      // Checked again after each read, since a file can grow or hold more than its stated size;
      // `bytes` exceeds the limit by one buffer at most before the loop stops.
      ok = bytes.size() <= maxBytes;
    }
  }
  close(fd);
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace scanroll::platform
