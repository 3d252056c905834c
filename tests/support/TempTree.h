// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A temporary folder tree for tests: made in the system's temporary folder,
// filled by relative paths (bytes, so names need not be UTF-8; UTF-8 on
// Windows), and removed with everything in it, also when it is deeper than
// any path may be long.
#ifdef _WIN32
#include <sys/types.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/FileNames.h"

namespace scanroll::testsupport {

#ifdef _WIN32
// Windows: the same interface over the wide API. Paths are UTF-8 with "\"
// delimiters ("/" in `rel` is taken as one too); the tree lies in the
// user's temporary folder, and every path goes through "\\?\" so that deep
// trees are made and removed as well. A mode without the owner's write bit
// makes the entry read-only; links and FIFOs are POSIX-only.
class TempTree {
 public:
  TempTree() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
    if (n == 0 || n > MAX_PATH) throw std::runtime_error("GetTempPathW");
    std::wstring base(folder, n);
    if (base.back() != L'\\') base += L'\\';
    for (unsigned attempt = 0;; ++attempt) {
      const std::wstring candidate = base + L"scanroll-" + std::to_wstring(GetCurrentProcessId()) +
                                     L"-" + std::to_wstring(GetTickCount64() % 1000000) + L"-" +
                                     std::to_wstring(attempt);
      if (CreateDirectoryW(candidate.c_str(), nullptr)) {
        root_ = platform::EncodeFileName(std::u16string(candidate.begin(), candidate.end()));
        break;
      }
      if (attempt > 100) throw std::runtime_error("CreateDirectoryW");
    }
  }
  ~TempTree() { Remove(Wide(root_)); }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& Path() const { return root_; }
  std::u16string Path16() const { return platform::DecodeFileName(root_); }
  std::string At(const std::string& rel) const {
    if (rel.empty()) return root_;
    std::string path = root_ + "\\" + rel;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }
  std::u16string At16(const std::string& rel) const { return platform::DecodeFileName(At(rel)); }

  void Dir(const std::string& rel, mode_t mode = 0755) const {
    const std::wstring path = Long(At(rel));
    if (!CreateDirectoryW(path.c_str(), nullptr)) throw std::runtime_error("mkdir " + rel);
    ApplyMode(path, mode);
  }
  void File(const std::string& rel, std::size_t size = 0, mode_t mode = 0644) const {
    const std::wstring path = Long(At(rel));
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("create " + rel);
    const std::string bytes(size, 'x');
    DWORD written = 0;
    const bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    CloseHandle(file);
    if (!ok) throw std::runtime_error("write " + rel);
    ApplyMode(path, mode);
  }
  void Link(const std::string&, const std::string& rel) const {
    throw std::runtime_error("symbolic links are POSIX-only here: " + rel);
  }
  void Fifo(const std::string& rel) const {
    throw std::runtime_error("FIFOs are POSIX-only: " + rel);
  }

  // `depth` nested folders named `name` below `rel`, with `fileName` (when
  // not empty) in the deepest one.
  void DeepChain(const std::string& rel, int depth, const std::string& name,
                 const std::string& fileName = {}) const {
    std::string path = At(rel);
    for (int i = 0; i < depth; ++i) {
      path += "\\" + name;
      if (!CreateDirectoryW(Long(path).c_str(), nullptr)) throw std::runtime_error("deep chain");
    }
    if (!fileName.empty()) {
      const HANDLE file = CreateFileW(Long(path + "\\" + fileName).c_str(), GENERIC_WRITE, 0,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
  }

 private:
  static std::wstring Wide(const std::string& utf8) {
    const std::u16string text = platform::DecodeFileName(utf8);
    return std::wstring(text.begin(), text.end());
  }
  static std::wstring Long(const std::string& utf8) { return L"\\\\?\\" + Wide(utf8); }

  static void ApplyMode(const std::wstring& path, mode_t mode) {
    if ((mode & 0200) == 0) {
      SetFileAttributesW(path.c_str(), GetFileAttributesW(path.c_str()) | FILE_ATTRIBUTE_READONLY);
    }
  }

  // Removes `path` (long form made here) and all below it, read-only or not.
  static void Remove(const std::wstring& path) {
    const std::wstring longPath = path.starts_with(L"\\\\?\\") ? path : L"\\\\?\\" + path;
    WIN32_FIND_DATAW data;
    const HANDLE search = FindFirstFileW((longPath + L"\\*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring child = longPath + L"\\" + name;
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
            (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
          Remove(child);
        } else if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
          RemoveDirectoryW(child.c_str());
        } else {
          DeleteFileW(child.c_str());
        }
      } while (FindNextFileW(search, &data));
      FindClose(search);
    }
    SetFileAttributesW(longPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(longPath.c_str());
  }

  std::string root_;
};
#else

class TempTree {
 public:
  TempTree() {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/scanroll-XXXXXX";
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp");
    root_ = templ;
  }
  ~TempTree() { Remove(root_); }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& Path() const { return root_; }
  std::u16string Path16() const { return platform::DecodeFileName(root_); }
  std::string At(const std::string& rel) const { return root_ + "/" + rel; }
  std::u16string At16(const std::string& rel) const { return platform::DecodeFileName(At(rel)); }

  void Dir(const std::string& rel, mode_t mode = 0755) const {
    if (mkdir(At(rel).c_str(), mode) != 0) throw std::runtime_error("mkdir " + rel);
  }
  void File(const std::string& rel, std::size_t size = 0, mode_t mode = 0644) const {
    const int fd = open(At(rel).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) throw std::runtime_error("create " + rel);
    const std::string bytes(size, 'x');
    const bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    if (!ok) throw std::runtime_error("write " + rel);
  }
  void Link(const std::string& target, const std::string& rel) const {
    if (symlink(target.c_str(), At(rel).c_str()) != 0) throw std::runtime_error("symlink " + rel);
  }
  void Fifo(const std::string& rel) const {
    if (mkfifo(At(rel).c_str(), 0644) != 0) throw std::runtime_error("mkfifo " + rel);
  }

  // `depth` nested folders named `name` below `rel`, with `fileName` (when
  // not empty) in the deepest one, made relative to each parent since the
  // whole path exceeds PATH_MAX.
  void DeepChain(const std::string& rel, int depth, const std::string& name,
                 const std::string& fileName = {}) const {
    int fd = open(At(rel).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < depth && fd >= 0; ++i) {
      if (mkdirat(fd, name.c_str(), 0755) != 0) break;
      const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      close(fd);
      fd = next;
    }
    if (fd < 0) throw std::runtime_error("deep chain");
    if (!fileName.empty()) {
      const int f = openat(fd, fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (f >= 0) close(f);
    }
    close(fd);
  }

 private:
  // Removes `path` and all below it with two descriptors at most: each
  // subfolder's own subfolders are first moved up to the top level, so no
  // depth is ever walked.
  static void Remove(const std::string& path) {
    const int top = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0) return;
    fchmod(top, 0700);
    long hoisted = 0;
    // Pass after pass while folders are left and the last pass changed
    // something: what cannot be removed is left behind, never looped on.
    for (bool again = true; again;) {
      again = false;
      bool changed = false;
      for (const auto& [name, isDir] : Entries(top)) {
        if (!isDir) {
          changed |= unlinkat(top, name.c_str(), 0) == 0;
          continue;
        }
        again = true;
        // A folder that a test took its owner's rights from opens again.
        fchmodat(top, name.c_str(), 0700, 0);
        const int sub = openat(top, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) {
          changed |= unlinkat(top, name.c_str(), AT_REMOVEDIR) == 0;
          continue;
        }
        fchmod(sub, 0700);
        for (const auto& [inner, innerIsDir] : Entries(sub)) {
          if (innerIsDir) {
            // Moving a folder to another parent rewrites its "..", which
            // takes the right to write it (root has it anyway).
            fchmodat(sub, inner.c_str(), 0700, 0);
            const std::string to = "~h" + std::to_string(hoisted++);
            changed |= renameat(sub, inner.c_str(), top, to.c_str()) == 0;
          } else {
            changed |= unlinkat(sub, inner.c_str(), 0) == 0;
          }
        }
        close(sub);
        changed |= unlinkat(top, name.c_str(), AT_REMOVEDIR) == 0;
      }
      again = again && changed;
    }
    close(top);
    rmdir(path.c_str());
  }

  static std::vector<std::pair<std::string, bool> > Entries(int fd) {
    std::vector<std::pair<std::string, bool> > out;
    const int own = dup(fd);
    DIR* dir = own >= 0 ? fdopendir(own) : nullptr;
    if (dir == nullptr) {
      if (own >= 0) close(own);
      return out;
    }
    rewinddir(dir);
    while (const dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      struct stat st;
      const bool isDir =
          fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
      out.emplace_back(name, isDir);
    }
    closedir(dir);
    return out;
  }

  std::string root_;
};
#endif

}  // namespace scanroll::testsupport
