// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AtomicFile.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>

#include "platform/SystemError.h"
#include "platform/windows/WidePath.h"

namespace scanroll::platform {
namespace {

constexpr std::size_t kMaxBaseInTemp = 200;  // keeps ".<base>.tmpXXXXXXXX" a valid name
constexpr DWORD kMaxPiece = DWORD{1} << 30;  // per ReadFile and WriteFile call

// Held from telling the watcher to the file operation that goes with it.
std::mutex watchMutex;

class WatchHeld {
 public:
  explicit WatchHeld(bool hold) : hold_(hold) {
    if (hold_) watchMutex.lock();
  }
  ~WatchHeld() {
    if (hold_) watchMutex.unlock();
  }
  WatchHeld(const WatchHeld&) = delete;
  WatchHeld& operator=(const WatchHeld&) = delete;

 private:
  bool hold_;
};

HANDLE AsHandle(void* file) { return static_cast<HANDLE>(file); }

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t delimiter = path.find_last_of(L"\\/");
  if (delimiter == std::wstring::npos) return L".";
  return path.substr(0, delimiter);
}

std::wstring BaseOf(const std::wstring& path) {
  const std::size_t delimiter = path.find_last_of(L"\\/:");
  return delimiter == std::wstring::npos ? path : path.substr(delimiter + 1);
}

// The file a symbolic link or junction leads to, so that the move replaces
// it rather than the link; the path as it is for anything else (also for a
// link whose target is gone).
std::wstring ResolveLinks(const std::wstring& path, DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return path;
  }
  const HANDLE handle =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return path;
  std::wstring final(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
  if (n >= final.size()) {
    final.resize(n + 1);
    n = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
  }
  CloseHandle(handle);
  if (n == 0 || n >= final.size()) return path;
  final.resize(n);
  return final;
}

// A device or pipe (NUL, CON, \\.\pipe\...): written in place, never replaced.
HANDLE OpenDevice(const std::wstring& path) {
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  if (GetFileType(handle) == FILE_TYPE_DISK) {
    CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

bool WriteAll(HANDLE file, std::string_view bytes, DWORD& error) {
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kMaxPiece));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), piece, &written, nullptr)) {
      error = GetLastError();
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

// Creates a new file next to `target`, with a name no one else uses.
HANDLE CreateTemporary(const std::wstring& target, std::wstring& tempPath, DWORD& error,
                       AtomicFileWriter::TemporaryWatcher watcher) {
  const std::wstring prefix =
      FolderOf(target) + L"\\." + BaseOf(target).substr(0, kMaxBaseInTemp) + L".tmp";
  static constexpr wchar_t kDigits[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device device;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint64_t random = (std::uint64_t{device()} << 32) ^ device() ^ GetTickCount64();
    tempPath = prefix;
    for (int i = 0; i < 8; ++i, random /= 36) tempPath += kDigits[random % 36];
    HANDLE file = INVALID_HANDLE_VALUE;
    {
      const WatchHeld held(watcher != nullptr);
      if (watcher) watcher(tempPath.c_str());
      // Shared for deletion only: a console's control handler, which runs on
      // a thread of its own, can then remove the file while it is open (it
      // goes once the last handle is closed, at the latest when the process
      // ends).
      file = CreateFileW(tempPath.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
      error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
      // A name already taken is someone else's file, not ours to remove.
      if (file == INVALID_HANDLE_VALUE && watcher) watcher(nullptr);
    }
    if (file != INVALID_HANDLE_VALUE) return file;
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

void WithWatchedTemporaryHeld(absl::FunctionRef<void()> body) {
  const std::lock_guard<std::mutex> lock(watchMutex);
  body();
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

bool AtomicFileWriter::Fail(int error) {
  error_ = SystemErrorText(error);
  Abandon();
  return false;
}

void AtomicFileWriter::Abandon() {
  if (file_ != nullptr) CloseHandle(AsHandle(file_));
  file_ = nullptr;
  if (!temporary_.empty()) {
    const WatchHeld held(watcher_ != nullptr);
    DeleteFileW(temporary_.c_str());
    if (watcher_) watcher_(nullptr);
  }
  temporary_.clear();
}

bool AtomicFileWriter::Open(std::u16string_view path) {
  Abandon();
  error_.clear();
  if (path.empty()) return Fail(ERROR_FILE_NOT_FOUND);
  target_ = ToApiPath(path);

  const DWORD attributes = GetFileAttributesW(target_.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  // Writing to a folder is refused as the system refuses to open one.
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Fail(ERROR_ACCESS_DENIED);
  // NUL and CON have attributes too: a device is known by its handle.
  const HANDLE device = OpenDevice(target_);
  if (device != INVALID_HANDLE_VALUE) {
    inPlace_ = true;
    file_ = device;
    return true;
  }
  // The move would get round a read-only file's protection (Wine does not
  // refuse it, Windows does): it stays as it is, as a write in place would.
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return Fail(ERROR_ACCESS_DENIED);
  inPlace_ = false;
  target_ = ResolveLinks(target_, attributes);

  DWORD error = 0;
  const HANDLE file = CreateTemporary(target_, temporary_, error, watcher_);
  if (file == INVALID_HANDLE_VALUE) {
    temporary_.clear();
    return Fail(static_cast<int>(error));
  }
  file_ = file;
  return true;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
  if (file_ == nullptr) return false;
  DWORD error = 0;
  return WriteAll(AsHandle(file_), bytes, error) || Fail(static_cast<int>(error));
}

bool AtomicFileWriter::Commit() {
  if (file_ == nullptr) return false;
  if (!inPlace_ && !FlushFileBuffers(AsHandle(file_)))
    return Fail(static_cast<int>(GetLastError()));
  const HANDLE file = AsHandle(file_);
  file_ = nullptr;
  if (!CloseHandle(file)) return Fail(static_cast<int>(GetLastError()));
  if (inPlace_) return true;
  DWORD error = 0;
  {
    const WatchHeld held(watcher_ != nullptr);
    if (!MoveFileExW(temporary_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      error = GetLastError();
    } else {
      temporary_.clear();
      if (watcher_) watcher_(nullptr);
    }
  }
  if (error != 0) return Fail(static_cast<int>(error));
  return true;
}

WriteResult WriteFileAtomically(std::u16string_view path, std::string_view bytes) {
  AtomicFileWriter writer;
  if (writer.Open(path) && writer.Write(bytes) && writer.Commit()) return {true, {}};
  return {false, writer.Error()};
}

// Windows has no rule for links in shared folders: nothing is refused, so
// `refusedLink` stays as it is.
bool CanReplaceFile(std::u16string_view path, std::u16string* reason,
                    std::u16string* /*refusedLink*/) {
  DWORD error = 0;
  const std::wstring target = ToApiPath(path);
  std::u16string_view folder = FolderPart(path);
  if (folder.empty()) folder = u".";
  const DWORD folderAttributes = GetFileAttributesW(ToApiPath(folder).c_str());
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (path.empty()) {
    error = ERROR_FILE_NOT_FOUND;
  } else if (const HANDLE device = OpenDevice(target); device != INVALID_HANDLE_VALUE) {
    CloseHandle(device);  // written in place
  } else if (folderAttributes == INVALID_FILE_ATTRIBUTES) {
    error = GetLastError();
  } else if ((folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    error = ERROR_PATH_NOT_FOUND;  // what creating a file below a file gives
  } else if (attributes != INVALID_FILE_ATTRIBUTES &&
             (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    error = ERROR_ACCESS_DENIED;  // as Open refuses a folder or a read-only file
  }
  if (error == 0) return true;
  if (reason) *reason = SystemErrorText(static_cast<int>(error));
  return false;
}

bool ReadWholeFile(std::u16string_view path, std::string& bytes, ReadFailure* readFailure,
                   std::size_t maxBytes) {
  bytes.clear();
  DWORD failure = 0;
  const std::wstring name = ToApiPath(path);
  const DWORD attributes =
      path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(name.c_str());
  HANDLE file = INVALID_HANDLE_VALUE;
  if (path.empty()) {
    failure = ERROR_FILE_NOT_FOUND;
  } else if (attributes != INVALID_FILE_ATTRIBUTES &&
             (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    failure = ERROR_ACCESS_DENIED;  // what opening a folder as a file gives
  } else {
    file = CreateFileW(name.c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) failure = GetLastError();
  }
  if (file != INVALID_HANDLE_VALUE) {
    // The size a file claims is only a hint, and never more than the limit.
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
      bytes.reserve(std::min(static_cast<std::size_t>(size.QuadPart), maxBytes) + 1);
    }
    char buffer[65536];
    for (;;) {
      const std::size_t room = maxBytes + 1 - bytes.size();
      DWORD n = 0;
      if (!ReadFile(file, buffer, static_cast<DWORD>(std::min(sizeof buffer, room)), &n, nullptr)) {
        failure = GetLastError();
        if (failure == ERROR_BROKEN_PIPE) failure = 0;  // a pipe's writer is done
        break;
      }
      if (n == 0) break;
      bytes.append(buffer, n);
      if (bytes.size() > maxBytes) {
        failure = ERROR_FILE_TOO_LARGE;
        break;
      }
    }
    CloseHandle(file);
  }
  if (failure == 0) return true;
  bytes = {};
  if (readFailure) {
    *readFailure = {static_cast<int>(failure), SystemErrorText(static_cast<int>(failure)),
                    failure == ERROR_FILE_TOO_LARGE};
  }
  return false;
}

}  // namespace scanroll::platform
