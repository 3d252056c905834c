// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <string>

#include "platform/FileNames.h"
#include "platform/MessageCatalog.h"
#include "platform/SystemError.h"

namespace scanroll::platform {
namespace {

constexpr int kMaxLinkDepth = 40;            // as the kernel's own limit (ELOOP)
constexpr std::size_t kMaxBaseInTemp = 200;  // keeps ".<base>.tmpXXXXXX" below NAME_MAX

std::u16string RefusedLinkText() {
  return TranslateText(
      "nicht ersetzt: eine Verknüpfung in einem gemeinsamen Verzeichnis, die einem anderen "
      "Benutzer gehört");
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The kernel's rule for following a link (fs.protected_symlinks): in a
// sticky folder that others may write to, only a link owned by the caller or
// by the folder's owner. The writer reads links itself (readlink), which the
// kernel does not guard, so it applies the rule on its own, also where the
// kernel's is switched off: otherwise a link planted in /tmp would have the
// file it names replaced, with the caller's rights.
bool MayFollowLink(const std::string& link, const struct stat& linkStatus, int& error) {
  struct stat folder;
  if (stat(FolderOf(link).c_str(), &folder) != 0) {
    error = errno;
    return false;
  }
  const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !shared || linkStatus.st_uid == geteuid() || linkStatus.st_uid == folder.st_uid;
}

// Follows symbolic links, also dangling ones, so that the rename replaces the
// file a link leads to rather than the link itself. Every link of the chain
// must pass MayFollowLink; the first that does not is `refused` (and `path`
// is left at it).
bool ResolveLinks(std::string& path, int& error, std::string& refused) {
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (!MayFollowLink(path, st, error)) {
      if (error == 0) refused = path;
      return false;
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) {
      error = errno;
      return false;
    }
    target.resize(static_cast<std::size_t>(n));
    path = !target.empty() && target[0] == '/' ? target : FolderOf(path) + "/" + target;
  }
  error = ELOOP;
  return false;
}

// Blocks every signal while the temporary file comes or goes and the watcher
// is told, so that its signal handler sees the two change together.
class SignalsHeld {
 public:
  explicit SignalsHeld(bool hold) : hold_(hold) {
    if (!hold_) return;
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old_);
  }
  ~SignalsHeld() {
    if (hold_) pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  bool hold_;
  sigset_t old_;
};

bool WriteAll(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Creates a new file next to `target`, with a name no one else uses. Opened
// with mode 0666 so that the process's umask applies as for any new file.
int CreateTemporary(const std::string& target, std::string& tempPath, int& error,
                    AtomicFileWriter::TemporaryWatcher watcher) {
  const std::string base = BaseOf(target).substr(0, kMaxBaseInTemp);
  const std::string prefix = FolderOf(target) + "/." + base + ".tmp";
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint64_t random = 0;
    if (getrandom(&random, sizeof random, 0) != sizeof random) {
      random = static_cast<std::uint64_t>(getpid()) * 2654435761u + static_cast<unsigned>(attempt);
    }
    tempPath = prefix;
    for (int i = 0; i < 8; ++i, random /= 36) tempPath += kDigits[random % 36];
    int fd = -1;
    {
      const SignalsHeld held(watcher != nullptr);
      if (watcher) watcher(tempPath.c_str());
      fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      error = fd < 0 ? errno : 0;
      // A name already taken is someone else's file, not ours to remove.
      if (fd < 0 && watcher) watcher(nullptr);
    }
    if (fd >= 0) return fd;
    if (error != EEXIST) return -1;
  }
  return -1;
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // best effort: the rename itself has already succeeded
  close(fd);
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

bool AtomicFileWriter::Fail(int error) {
  error_ = SystemErrorText(error);
  Abandon();
  return false;
}

bool AtomicFileWriter::Refuse(const std::string& link) {
  error_ = RefusedLinkText();
  refusedLink_ = DecodeFileName(link);
  Abandon();
  return false;
}

void AtomicFileWriter::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    const SignalsHeld held(watcher_ != nullptr);
    unlink(temporary_.c_str());
    if (watcher_) watcher_(nullptr);
  }
  temporary_.clear();
}

bool AtomicFileWriter::Open(std::u16string_view path) {
  Abandon();
  error_.clear();
  refusedLink_.clear();
  target_ = EncodeFileName(path);
  if (target_.empty()) return Fail(ENOENT);

  // Links first: every test below is of the file that would be replaced.
  int error = 0;
  std::string refused;
  if (!ResolveLinks(target_, error, refused)) return error != 0 ? Fail(error) : Refuse(refused);

  struct stat st;
  const bool exists = stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return Fail(EISDIR);
  if (exists && S_ISREG(st.st_mode)) {
    // The rename would get round a file's protection: a read-only file (owner
    // write bit clear, refused even to the superuser) or one this user may not
    // write stays as it is, as a write in place would leave it.
    if ((st.st_mode & S_IWUSR) == 0) return Fail(EACCES);
    if (access(target_.c_str(), W_OK) != 0) return Fail(errno);
  }
  inPlace_ = exists && !S_ISREG(st.st_mode);
  if (inPlace_) {
    // Devices, pipes and sockets cannot be replaced by a rename (and must not
    // be: renaming over /dev/null would remove the device). O_NOFOLLOW: a
    // link put in its place since it was resolved is not followed unchecked.
    fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    return fd_ >= 0 || Fail(errno);
  }

  fd_ = CreateTemporary(target_, temporary_, error, watcher_);
  if (fd_ < 0) {
    temporary_.clear();
    return Fail(error);
  }
  if (exists) {
    // The replacement keeps the old file's permissions and, where allowed, its owner.
    if (fchmod(fd_, st.st_mode & 07777) != 0) return Fail(errno);
    if (fchown(fd_, st.st_uid, st.st_gid) != 0) {
      // Only privileged processes may give a file away; keeping ours is fine.
    }
  }
  return true;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  int error = 0;
  return WriteAll(fd_, bytes, error) || Fail(error);
}

bool AtomicFileWriter::Commit() {
  if (fd_ < 0) return false;
  if (!inPlace_ && fsync(fd_) != 0) return Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return Fail(errno);
  if (inPlace_) return true;
  int error = 0;
  {
    const SignalsHeld held(watcher_ != nullptr);
    if (rename(temporary_.c_str(), target_.c_str()) != 0) {
      error = errno;
    } else {
      temporary_.clear();
      if (watcher_) watcher_(nullptr);
    }
  }
  if (error != 0) return Fail(error);
  SyncFolder(FolderOf(target_));
  return true;
}

void WithWatchedTemporaryHeld(absl::FunctionRef<void()> body) { body(); }

WriteResult WriteFileAtomically(std::u16string_view path, std::string_view bytes) {
  AtomicFileWriter writer;
  if (writer.Open(path) && writer.Write(bytes) && writer.Commit()) return {true, {}};
  return {false, writer.Error()};
}

bool CanReplaceFile(std::u16string_view path, std::u16string* reason, std::u16string* refusedLink) {
  std::string name = EncodeFileName(path);
  struct stat st;
  int error = 0;
  std::string refused;
  if (name.empty()) {
    error = ENOENT;
  } else if (!ResolveLinks(name, error, refused)) {
    if (error == 0) {
      if (reason) *reason = RefusedLinkText();
      if (refusedLink) *refusedLink = DecodeFileName(refused);
      return false;
    }
  } else if (const bool exists = stat(name.c_str(), &st) == 0;
             exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    // A device or pipe is written in place: its folder (/dev) need not be writable.
  } else if (exists && S_ISDIR(st.st_mode)) {
    error = EISDIR;
  } else if (exists && (st.st_mode & S_IWUSR) == 0) {
    error = EACCES;  // a read-only file is not replaced
  } else if (exists && access(name.c_str(), W_OK) != 0) {
    error = errno;
  } else if (const std::string folder = FolderOf(name); stat(folder.c_str(), &st) != 0) {
    error = errno;
  } else if (!S_ISDIR(st.st_mode)) {
    error = ENOTDIR;
  } else if (access(folder.c_str(), W_OK | X_OK) != 0) {
    error = errno;
  }
  if (error == 0) return true;
  if (reason) *reason = SystemErrorText(error);
  return false;
}

bool ReadWholeFile(std::u16string_view path, std::string& bytes, ReadFailure* readFailure,
                   std::size_t maxBytes) {
  bytes.clear();
  const std::string name = EncodeFileName(path);
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  int failure = 0;
  if (fd < 0) {
    failure = errno;
  } else {
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      failure = EISDIR;
    } else {
      // The size a file claims is only a hint, and never more than the limit.
      if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        bytes.reserve(std::min(static_cast<std::size_t>(st.st_size), maxBytes) + 1);
      }
      char buffer[65536];
      for (;;) {
        const std::size_t room = maxBytes + 1 - bytes.size();
        const ssize_t n = read(fd, buffer, std::min(sizeof buffer, room));
        if (n == 0) break;
        if (n < 0) {
          if (errno == EINTR) continue;
          failure = errno;
          break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > maxBytes) {
          failure = EFBIG;
          break;
        }
      }
    }
    close(fd);
  }
  if (failure == 0) return true;
  bytes = {};
  if (readFailure) *readFailure = {failure, SystemErrorText(failure), failure == EFBIG};
  return false;
}

}  // namespace scanroll::platform
