// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading folders: open folders (also by paths far beyond the system's
// limit), their entries in the system's order, and the status of one entry.
// Names are the system's own: bytes on POSIX (platform/FileNames.h turns them
// into text), UTF-16 units on Windows; FromNativeName and ToNativeName turn
// them into the engine's text and back.
//
// On POSIX an open folder is a descriptor, and entries are opened relative to
// it. Windows reads folders by path (FindFirstFileExW), so there an open
// folder is its path in the wide API's form, ending in "\"; the find data
// already holds each entry's size, time and attributes.
#include <absl/functional/function_ref.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileNames.h"
#include "platform/LocalTime.h"

namespace scanroll::platform {

#ifdef _WIN32
using NativeNameChar = wchar_t;
// The folder's path for the wide API ("\\?\C:\a\b\"), NUL-terminated.
using FolderRef = const wchar_t*;
inline constexpr FolderRef kNoFolder = nullptr;
#else
using NativeNameChar = char;
using FolderRef = int;  // a descriptor
inline constexpr FolderRef kNoFolder = -1;
#endif
using NativeName = std::basic_string<NativeNameChar>;
using NativeNameView = std::basic_string_view<NativeNameChar>;

#ifdef _WIN32
std::u16string FromNativeName(NativeNameView name);
NativeName ToNativeName(std::u16string_view text);
#else
inline std::u16string FromNativeName(NativeNameView name) { return DecodeFileName(name); }
inline NativeName ToNativeName(std::u16string_view text) { return EncodeFileName(text); }
#endif

// FromNativeName into `text`, which is reused; returns a view of it.
inline std::u16string_view FromNativeNameInto(NativeNameView name, std::u16string& text) {
#ifdef _WIN32
  text.assign(reinterpret_cast<const char16_t*>(name.data()), name.size());
#else
  text.resize(name.size());
  text.resize(DecodeFileNameInto(name, text.data()));
#endif
  return text;
}

// FromNativeName appended to `text`, with every control character (below
// U+0020, and U+007F) as "?", as the listing shows a name (util::AppendShown).
inline void AppendShownFromNativeName(NativeNameView name, std::u16string& text) {
#ifdef _WIN32
  for (const wchar_t c : name) text += c < 0x20 || c == 0x7F ? u'?' : static_cast<char16_t>(c);
#else
  const std::size_t at = text.size();
  text.resize(at + name.size());
  text.resize(at + DecodeShownFileNameInto(name, text.data() + at));
#endif
}

// The UTF-8 bytes (as EncodeFileNameTo gives them) of the name as
// AppendShownFromNativeName makes it, written to `out`, which has room for
// kEncodedBytesPerUnit bytes per unit of `name`; `units` becomes that text's
// length in UTF-16 units. Returns the end of what it wrote.
inline char* WriteShownNativeNameUtf8(NativeNameView name, char* out, std::size_t& units) {
#ifdef _WIN32
  std::u16string text;
  AppendShownFromNativeName(name, text);
  units = text.size();
  return EncodeFileNameTo(text, out);
#else
  return WriteShownFileName(name, out, units);
#endif
}

// An open folder, closed when the handle goes.
class FolderHandle {
 public:
  FolderHandle() = default;
#ifdef _WIN32
  explicit FolderHandle(std::wstring path) : path_(std::move(path)) {}
  bool IsOpen() const { return !path_.empty(); }
  FolderRef Fd() const { return IsOpen() ? path_.c_str() : kNoFolder; }

 private:
  std::wstring path_;
};
#else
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
#endif

// Opens the folder `path` (links followed). A path longer than the system's
// limit is opened one component at a time. Not open, with errno set (on
// Windows the thread's last error), when it cannot be.
FolderHandle OpenFolder(std::u16string_view path);

enum class EntryKind : std::uint8_t {
  Unknown,  // the folder's listing does not tell (links, some file systems)
  Folder,   // a directory, also through a link
  File,     // a regular file, also through a link
  Other,    // anything else: device, FIFO, socket, a link whose target is gone
};

struct EntryStatus {
  EntryKind kind = EntryKind::Unknown;
  bool readOnly = false;  // the owner's write bit is clear
  std::int64_t size = 0;
  FileTime lastWrite;
  // The volume and the file within it: device and inode on POSIX, volume
  // serial and file index on Windows.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  // The system's own attribute bits, where it keeps them (Windows: read-only
  // 1, hidden 2, system 4, folder 16, archive 32 among others); POSIX has none.
  bool hasAttributes = false;
  std::uint32_t attributes = 0;
};

struct FolderEntry {
  NativeNameView name;  // name.data() is NUL-terminated
  EntryKind kind = EntryKind::Unknown;
  bool hasAttributes = false;  // as in EntryStatus
  std::uint32_t attributes = 0;
};

// Calls `onEntry` for each entry of the open folder, "." and ".." included
// where the system lists them, in the system's order. False (and no call)
// when it cannot be read.
bool ReadFolder(FolderRef dir, absl::FunctionRef<void(const FolderEntry&)> onEntry);

// The entries of one folder but "." and "..", read at once: their names one
// after another in one buffer, each followed by a NUL.
struct FolderListing {
  struct Entry {
    std::uint32_t offset = 0;  // of the name in `names`
    std::uint32_t length = 0;
    EntryKind kind = EntryKind::Unknown;  // Unknown for every link on Windows
    bool link = false;  // the folder's listing says it is a symbolic link (a junction on Windows)
#ifdef _WIN32
    EntryStatus status;  // from the find data: the entry itself, a link as a link
#endif
  };
  NativeName names;
  std::vector<Entry> entries;

  NativeNameView Name(std::size_t i) const {
    return NativeNameView(names.data() + entries[i].offset, entries[i].length);
  }
  const NativeNameChar* CName(std::size_t i) const { return names.data() + entries[i].offset; }
};

// Reads every entry of a folder just opened, in the system's order, in few
// large reads: from where its descriptor stands, the first entry for a new
// one (a walk reads each folder once, as it opens it, so it pays no seek).
// False with `error` (errno; on Windows the system's error code) when it
// cannot be read, or when `cancel` is set between two reads (then `error` is
// ECANCELED; ERROR_CANCELLED on Windows).
bool ReadAllEntries(FolderRef dir, FolderListing& out, int& error,
                    const std::atomic<bool>* cancel = nullptr);

// The status of entry `name` of an open folder itself: a link as a link.
bool StatEntryItself(FolderRef dir, const NativeNameChar* name, EntryStatus& out, bool& isLink);

// The status of entry `name` of an open folder, links followed; a link whose
// target is gone (or that loops) gives the link's own status as kind Other.
// False when there is no such entry or it cannot be examined.
bool StatEntry(FolderRef dir, const NativeNameChar* name, EntryStatus& out);

// StatEntry of entry `i` of a listing of `dir`. On Windows the find data
// answers it for anything but a link.
#ifdef _WIN32
bool StatListedEntry(FolderRef dir, const FolderListing& listing, std::size_t i, EntryStatus& out);
#else
inline bool StatListedEntry(FolderRef dir, const FolderListing& listing, std::size_t i,
                            EntryStatus& out) {
  return StatEntry(dir, listing.CName(i), out);
}
#endif

// Reads the regular file `name` of an open folder, at most `maxBytes` of it,
// into `bytes`; false when it is no regular file (a FIFO or a device is never
// read, a link only with `followLinks`), cannot be read or is longer.
bool ReadRegularFileAt(FolderRef dir, const NativeNameChar* name, std::string& bytes,
                       std::size_t maxBytes, bool followLinks);

// The same for a file named by its path, links followed.
bool ReadRegularFile(std::u16string_view path, std::string& bytes, std::size_t maxBytes);

// The status of an open folder itself.
bool StatFolder(FolderRef dir, EntryStatus& out);

// Whether entry `i` of a listing is hidden: on POSIX its name begins with
// ".", on Windows it has the hidden attribute.
inline bool ListedAsHidden(const FolderListing& listing, std::size_t i) {
#ifdef _WIN32
  return (listing.entries[i].status.attributes & 2u) != 0;
#else
  return listing.names[listing.entries[i].offset] == '.';
#endif
}

#ifndef _WIN32
// The device and inode of an open folder, which never change: taken from
// what the system knows of it where it can, so that a share is not asked.
bool IdentifyFolder(int fd, std::uint64_t& device, std::uint64_t& inode);
#endif

}  // namespace scanroll::platform
