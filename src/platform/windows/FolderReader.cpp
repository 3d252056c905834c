// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderReader.h"

#include <windows.h>

#include <climits>
#include <cstdint>

#include "platform/windows/WidePath.h"

namespace scanroll::platform {
namespace {

// Lists folders and reads the status, identity and contents of their entries through Win32 calls
// on full paths. A FolderRef here is the text of a folder's path ending in a backslash, so an
// entry's path is that text plus its name. OpenFolder checks a path and gives it this form.
// ReadFolder and ReadAllEntries both enumerate through FindAll and leave links unresolved;
// StatEntry, and StatListedEntry for links, look up the target later. Nothing stays open between
// calls, so an entry may be gone or replaced by the time it is asked for.
constexpr std::int64_t kTicksPerSecond = 10'000'000;  // FILETIME counts 100 ns
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Entries read between two looks at the cancel flag.
constexpr std::size_t kCancelInterval = 256;

// Splits the ticks into whole seconds, moved to the 1970 epoch, and nanoseconds.
// 116444736015000000 ticks are 11644473601 s and 5000000 ticks over, which gives 1 s and 500000000
// ns.
FileTime FromFileTime(const FILETIME& time) {
  const auto ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  const std::int64_t seconds = ticks / kTicksPerSecond;
  return FileTime{seconds - kSecondsFrom1601To1970,
                  static_cast<std::int32_t>((ticks % kTicksPerSecond) * 100)};
}

// The high half is widened before the shift, as a 32-bit value cannot be shifted by 32. High 1 and
// low 5 give 4294967301.
std::int64_t SizeOf(DWORD high, DWORD low) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

// A link or a junction: the reparse points that lead to another entry. Other
// reparse points (cloud placeholders, deduplicated files) are the entries
// they stand for.
bool IsLinkTag(DWORD attributes, DWORD tag) {
  // The attribute is tested first because the search data's reserved field holds a tag only for
  // reparse points.
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT);
}

// Sets only what the attributes tell; size, time and identity are left to the caller.
void FillFromAttributes(DWORD attributes, EntryKind kind, EntryStatus& out) {
  out.kind = kind;
  out.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  out.hasAttributes = true;
  out.attributes = attributes;
}

EntryKind KindOfAttributes(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder : EntryKind::File;
}

// The entry at `path` with links followed: what a handle to it tells.
bool StatPath(const std::wstring& path, EntryStatus& out) {
  // Asks for attributes only, not for the data. Without FILE_FLAG_BACKUP_SEMANTICS a folder could
  // not be opened, and without FILE_FLAG_OPEN_REPARSE_POINT a link leads to its target.
  const HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  // Kept across CloseHandle, which may change it: callers read GetLastError after a false result.
  const DWORD error = GetLastError();
  CloseHandle(handle);
  if (!known) {
    SetLastError(error);
    return false;
  }
  FillFromAttributes(info.dwFileAttributes, KindOfAttributes(info.dwFileAttributes), out);
  out.size = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                 ? 0
                 : SizeOf(info.nFileSizeHigh, info.nFileSizeLow);
  out.lastWrite = FromFileTime(info.ftLastWriteTime);
  // Volume serial and file index together identify the entry; FolderDescriptors compares them to
  // notice a folder replaced under the same path.
  out.device = info.dwVolumeSerialNumber;
  out.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

// The entry at `path` itself, a link as a link (kind Other).
bool StatPathItself(const std::wstring& path, EntryStatus& out, bool& isLink) {
  // Needs no handle, but gives no volume or file index: out.device and out.inode stay as they
  // were.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
  isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  FillFromAttributes(data.dwFileAttributes,
                     isLink ? EntryKind::Other : KindOfAttributes(data.dwFileAttributes), out);
  out.size = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                 ? 0
                 : SizeOf(data.nFileSizeHigh, data.nFileSizeLow);
  out.lastWrite = FromFileTime(data.ftLastWriteTime);
  return true;
}

std::wstring EntryPath(FolderRef dir, const wchar_t* name) { return std::wstring(dir) + name; }

// The folder's own path without its final "\", which CreateFileW does not
// take, except for a drive root ("\\?\C:\").
std::wstring WithoutFinalDelimiter(FolderRef dir) {
  std::wstring path(dir);
  if (path.size() > 1 && path.back() == L'\\' && path[path.size() - 2] != L':') path.pop_back();
  return path;
}

bool IsDotOrDotDot(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Every entry of `dir` through `onFound`; false with the system's error code
// when the folder cannot be searched. An empty drive root finds nothing at all.
template <typename OnFound>
bool FindAll(FolderRef dir, DWORD& error, OnFound onFound) {
  const std::wstring pattern = std::wstring(dir) + L"*";
  WIN32_FIND_DATAW data;
  const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    // With ERROR_FILE_NOT_FOUND the result is true while `error` stays set, so callers must go by
    // the result.
    error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND;
  }
  error = ERROR_SUCCESS;
  do {
    if (!onFound(data)) {
      error = ERROR_CANCELLED;
      break;
    }
  } while (FindNextFileW(search, &data));
  // FindNextFileW also ends the loop on a real failure, told apart only by its error code. It is
  // read before FindClose can change it, and not at all when onFound stopped the search.
  if (error == ERROR_SUCCESS && GetLastError() != ERROR_NO_MORE_FILES) error = GetLastError();
  FindClose(search);
  return error == ERROR_SUCCESS;
}

}  // namespace

std::u16string FromNativeName(NativeNameView name) { return FromWide(name.data(), name.size()); }

NativeName ToNativeName(std::u16string_view text) { return ToWide(text); }

FolderHandle OpenFolder(std::u16string_view path) {
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);  // never the working folder
    return FolderHandle();
  }
  // The system calls stop at the first zero, so a name with one inside would open a different,
  // shorter path.
  if (path.find(u'\0') != std::u16string_view::npos) {
    SetLastError(ERROR_INVALID_NAME);
    return FolderHandle();
  }
  std::wstring full = ToLongApiPath(path);
  if (full.empty()) return FolderHandle();
  // The other functions append a name or "*" directly to this text and rely on the final
  // backslash.
  if (full.back() != L'\\') full += L'\\';
  EntryStatus status;
  if (!StatPath(WithoutFinalDelimiter(full.c_str()), status)) return FolderHandle();
  if (status.kind != EntryKind::Folder) {
    SetLastError(ERROR_DIRECTORY);
    return FolderHandle();
  }
  return FolderHandle(std::move(full));
}

// Unlike ReadAllEntries, this passes "." and ".." on as well, and drops the error code.
bool ReadFolder(FolderRef dir, absl::FunctionRef<void(const FolderEntry&)> onEntry) {
  if (dir == kNoFolder) return false;
  DWORD error = ERROR_SUCCESS;
  return FindAll(dir, error, [&](const WIN32_FIND_DATAW& data) {
    const bool link = IsLinkTag(data.dwFileAttributes, data.dwReserved0);
    FolderEntry entry;
    entry.name = NativeNameView(data.cFileName);
    entry.kind = link ? EntryKind::Unknown : KindOfAttributes(data.dwFileAttributes);
    entry.hasAttributes = true;
    entry.attributes = data.dwFileAttributes;
    onEntry(entry);
    return true;
  });
}

// The names go into one string, each ended by a zero, and entries refer to them by offset: "a" and
// "bc" get offsets 0 and 2. After a failure the entries read so far remain in `out`.
bool ReadAllEntries(FolderRef dir, FolderListing& out, int& error,
                    const std::atomic<bool>* cancel) {
  out.names.clear();
  out.entries.clear();
  if (dir == kNoFolder) {
    error = ERROR_INVALID_HANDLE;
    return false;
  }
  DWORD findError = ERROR_SUCCESS;
  bool overflow = false;
  const bool read = FindAll(dir, findError, [&](const WIN32_FIND_DATAW& data) {
    // A count of 0 passes the test too, so a flag set beforehand stops the listing before its
    // first entry.
    if (cancel != nullptr && out.entries.size() % kCancelInterval == 0 &&
        cancel->load(std::memory_order_relaxed)) {
      return false;
    }
    if (IsDotOrDotDot(data.cFileName)) return true;
    const std::size_t length = wcslen(data.cFileName);
    if (out.names.size() + length + 1 > UINT32_MAX) {
      // FindAll reports any stop as ERROR_CANCELLED; this flag lets the end of the function tell
      // the two apart.
      overflow = true;  // names beyond what the offsets hold
      return false;
    }
    const DWORD attributes = data.dwFileAttributes;
    const bool link = IsLinkTag(attributes, data.dwReserved0);
    FolderListing::Entry entry;
    entry.offset = static_cast<std::uint32_t>(out.names.size());
    entry.length = static_cast<std::uint32_t>(length);
    // Unknown here means the target has yet to be looked up, while the status below describes the
    // link itself as Other.
    entry.kind = link ? EntryKind::Unknown : KindOfAttributes(attributes);
    entry.link = link;
    FillFromAttributes(attributes, link ? EntryKind::Other : KindOfAttributes(attributes),
                       entry.status);
    entry.status.size = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                            ? 0
                            : SizeOf(data.nFileSizeHigh, data.nFileSizeLow);
    entry.status.lastWrite = FromFileTime(data.ftLastWriteTime);
    out.names.append(data.cFileName, length);
    out.names.push_back(L'\0');
    out.entries.push_back(entry);
    return true;
  });
  if (read) return true;
  error = static_cast<int>(overflow ? ERROR_BUFFER_OVERFLOW : findError);
  return false;
}

bool StatEntryItself(FolderRef dir, const NativeNameChar* name, EntryStatus& out, bool& isLink) {
  return dir != kNoFolder && StatPathItself(EntryPath(dir, name), out, isLink);
}

bool StatEntry(FolderRef dir, const NativeNameChar* name, EntryStatus& out) {
  if (dir == kNoFolder) return false;
  const std::wstring path = EntryPath(dir, name);
  if (StatPath(path, out)) return true;
  // A link whose target is gone or loops: the link itself, as a system entry.
  bool isLink = false;
  return StatPathItself(path, out, isLink) && isLink;
}

// Only links cost a system call; other entries are answered from the listing, whose status has no
// device or inode filled in. The index is not checked.
bool StatListedEntry(FolderRef dir, const FolderListing& listing, std::size_t i, EntryStatus& out) {
  const FolderListing::Entry& entry = listing.entries[i];
  if (!entry.link) {
    out = entry.status;
    return true;
  }
  return StatEntry(dir, listing.CName(i), out);
}

bool StatFolder(FolderRef dir, EntryStatus& out) {
  return dir != kNoFolder && StatPath(WithoutFinalDelimiter(dir), out);
}

bool ReadRegularFileAt(FolderRef dir, const NativeNameChar* name, std::string& bytes,
                       std::size_t maxBytes, bool followLinks) {
  bytes.clear();
  if (dir == kNoFolder) return false;
  const std::wstring path = EntryPath(dir, name);
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder already fails to open here. When links are not to
  // be followed, the link itself is opened and then refused by its attribute below.
  const HANDLE file = CreateFileW(
      path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
      FILE_FLAG_SEQUENTIAL_SCAN | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  // All checks are made on the open handle, so they concern the very file that is read, even if
  // its name is given to another meanwhile.
  bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            (followLinks || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) &&
            static_cast<std::uint64_t>(SizeOf(info.nFileSizeHigh, info.nFileSizeLow)) <= maxBytes;
  char buffer[65536];
  while (ok) {
    DWORD n = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      ok = false;
    } else if (n == 0) {
      break;
    } else {
      bytes.append(buffer, n);
      // Checked again since the file may grow while it is read. With a limit of 100, 100 bytes
      // pass and 101 fail.
      ok = bytes.size() <= maxBytes;
    }
  }
  CloseHandle(file);
  // A caller gets the whole file or nothing, not a part.
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace scanroll::platform
