// SPDX-License-Identifier: GPL-3.0-or-later
// A network share simulated on the local disk: a read-only FUSE passthrough of
// SOURCE at MOUNTPOINT that waits a fixed time in every lookup, getattr and
// directory read, as a share waits for a round trip. The kernel is told to
// cache nothing (entry, attribute and negative timeouts of 0, no directory
// cache, no readdirplus), so every run pays the delay again; many requests are
// served side by side (a multi-threaded loop), as a share serves requests in
// flight.
//   slowfs [--delay-us=N] [--threads=N] SOURCE MOUNTPOINT
// Stays in the foreground (start it in the background and wait for the
// mount); ends and unmounts on SIGINT, SIGTERM or `fusermount3 -u MOUNTPOINT`.
#define FUSE_USE_VERSION 312
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

struct Config {
  std::chrono::microseconds delay{1000};
  unsigned threads = 64;
  int sourceFd = -1;
};

Config& TheConfig() {
  static Config config;
  return config;
}

void Delay() { std::this_thread::sleep_for(TheConfig().delay); }

// FUSE paths begin with "/"; the source is reached relative to its open
// folder, so the source path is resolved once.
const char* Relative(const char* path) { return path[1] == '\0' ? "." : path + 1; }

// An open folder and where its reading stands, so that each directory read
// the kernel asks for continues where the last one stopped.
struct FolderHandle {
  DIR* dir = nullptr;
  dirent* pending = nullptr;  // read but not yet taken by the kernel's buffer
  off_t offset = 0;
};

FolderHandle* HandleOf(const fuse_file_info* fi) {
  return reinterpret_cast<FolderHandle*>(static_cast<std::uintptr_t>(fi->fh));
}

void* Init(fuse_conn_info* conn, fuse_config* cfg) {
  cfg->entry_timeout = 0;
  cfg->attr_timeout = 0;
  cfg->negative_timeout = 0;
  cfg->use_ino = 1;  // the source's inode numbers, which walkers compare
  // Every folder entry is then looked up on its own, one delay each.
  conn->want &= ~(FUSE_CAP_READDIRPLUS | FUSE_CAP_READDIRPLUS_AUTO);
  return nullptr;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
  Delay();
  return fstatat(TheConfig().sourceFd, Relative(path), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

int ReadLink(const char* path, char* buffer, std::size_t size) {
  if (size == 0) return -EINVAL;
  const ssize_t length = readlinkat(TheConfig().sourceFd, Relative(path), buffer, size - 1);
  if (length < 0) return -errno;
  buffer[length] = '\0';
  return 0;
}

int Access(const char* path, int mask) {
  return faccessat(TheConfig().sourceFd, Relative(path), mask, 0) == 0 ? 0 : -errno;
}

int OpenDir(const char* path, fuse_file_info* fi) {
  const int fd = openat(TheConfig().sourceFd, Relative(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -errno;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    const int error = errno;
    close(fd);
    return -error;
  }
  auto* handle = new FolderHandle;
  handle->dir = dir;
  fi->fh = reinterpret_cast<std::uintptr_t>(handle);
  return 0;
}

int ReadDir(const char*, void* buffer, fuse_fill_dir_t fill, off_t offset, fuse_file_info* fi,
            fuse_readdir_flags) {
  Delay();
  FolderHandle& handle = *HandleOf(fi);
  if (offset != handle.offset) {
    seekdir(handle.dir, offset);
    handle.pending = nullptr;
    handle.offset = offset;
  }
  for (;;) {
    if (handle.pending == nullptr) {
      errno = 0;
      handle.pending = readdir(handle.dir);
      if (handle.pending == nullptr) return -errno;  // 0 at the end
    }
    struct stat st {};
    st.st_ino = handle.pending->d_ino;
    st.st_mode = static_cast<mode_t>(DTTOIF(handle.pending->d_type));
    const off_t next = telldir(handle.dir);
    // Non-zero offsets: the kernel's buffer takes what fits, and the next
    // read asks again from there (with another delay).
    if (fill(buffer, handle.pending->d_name, &st, next, static_cast<fuse_fill_dir_flags>(0))) {
      return 0;
    }
    handle.pending = nullptr;
    handle.offset = next;
  }
}

int ReleaseDir(const char*, fuse_file_info* fi) {
  FolderHandle* handle = HandleOf(fi);
  closedir(handle->dir);
  delete handle;
  return 0;
}

int Open(const char* path, fuse_file_info* fi) {
  if ((fi->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
  const int fd = openat(TheConfig().sourceFd, Relative(path), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -errno;
  fi->fh = static_cast<std::uint64_t>(fd);
  return 0;
}

int Read(const char*, char* buffer, std::size_t size, off_t offset, fuse_file_info* fi) {
  const ssize_t got = pread(static_cast<int>(fi->fh), buffer, size, offset);
  return got < 0 ? -errno : static_cast<int>(got);
}

int Release(const char*, fuse_file_info* fi) {
  close(static_cast<int>(fi->fh));
  return 0;
}

int StatFs(const char*, struct statvfs* st) {
  return fstatvfs(TheConfig().sourceFd, st) == 0 ? 0 : -errno;
}

fuse_operations Operations() {
  fuse_operations ops{};
  ops.init = Init;
  ops.getattr = GetAttr;
  ops.readlink = ReadLink;
  ops.access = Access;
  ops.opendir = OpenDir;
  ops.readdir = ReadDir;
  ops.releasedir = ReleaseDir;
  ops.open = Open;
  ops.read = Read;
  ops.release = Release;
  ops.statfs = StatFs;
  return ops;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number low, Number high, Number& value) {
  Number parsed{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) {
    return false;
  }
  value = parsed;
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: slowfs [--delay-us=N] [--threads=N] SOURCE MOUNTPOINT\n"
               "  --delay-us  wait in each lookup, getattr and directory read (default 1000)\n"
               "  --threads   requests served at once, at most (default 64)\n");
  return 2;
}

// The mount with the options that keep the kernel from caching, and the loop.
int Serve(const char* program, const std::string& source, const char* mountPoint) {
  const fuse_operations ops = Operations();
  const std::string mountOptions = "ro,fsname=slowfs:" + source + ",subtype=slowfs";
  std::vector<std::string> storage{program, "-o", mountOptions};
  std::vector<char*> argv;
  for (std::string& arg : storage) argv.push_back(arg.data());
  fuse_args args = FUSE_ARGS_INIT(static_cast<int>(argv.size()), argv.data());

  fuse* fs = fuse_new(&args, &ops, sizeof(ops), nullptr);
  if (fs == nullptr) return 1;
  int status = 1;
  if (fuse_mount(fs, mountPoint) == 0) {
    fuse_session* session = fuse_get_session(fs);
    if (fuse_set_signal_handlers(session) == 0) {
      fuse_loop_config* loop = fuse_loop_cfg_create();
      fuse_loop_cfg_set_max_threads(loop, TheConfig().threads);
      // Ended by a signal, the loop returns the signal's number: a normal end.
      status = fuse_loop_mt(fs, loop) < 0 ? 1 : 0;
      fuse_loop_cfg_destroy(loop);
      fuse_remove_signal_handlers(session);
    }
    fuse_unmount(fs);
  }
  fuse_destroy(fs);
  fuse_opt_free_args(&args);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Config& config = TheConfig();
  std::vector<const char*> operands;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--delay-us=")) {
      long micros = 0;
      if (!ParseNumber(arg.substr(std::strlen("--delay-us=")), 0L, 10'000'000L, micros)) {
        return Usage();
      }
      config.delay = std::chrono::microseconds(micros);
    } else if (arg.starts_with("--threads=")) {
      if (!ParseNumber(arg.substr(std::strlen("--threads=")), 1U, 4096U, config.threads)) {
        return Usage();
      }
    } else if (arg.starts_with("-")) {
      return Usage();
    } else {
      operands.push_back(argv[i]);
    }
  }
  if (operands.size() != 2) return Usage();

  char* source = realpath(operands[0], nullptr);
  if (source == nullptr) {
    std::fprintf(stderr, "slowfs: %s: %s\n", operands[0], std::strerror(errno));
    return 1;
  }
  const std::string sourcePath = source;
  std::free(source);
  config.sourceFd = open(sourcePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (config.sourceFd < 0) {
    std::fprintf(stderr, "slowfs: %s: %s\n", sourcePath.c_str(), std::strerror(errno));
    return 1;
  }
  return Serve(argv[0], sourcePath, operands[1]);
}
