// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file only once its new contents are complete: the bytes go to a
// temporary file in the same folder, which is flushed and renamed over the
// target. If anything fails the target stays as it was and the temporary file
// is removed.
//
// A target that is a symbolic link has the file it leads to replaced (the link
// stays). On Linux a link is followed by the kernel's rule for shared folders
// (fs.protected_symlinks), applied whether the kernel's is on or not: in a
// sticky folder that others may write to (/tmp), only a link owned by the
// caller or by the folder's owner; every link of a chain is checked, and the
// first that is not followed is refused (RefusedLink()), nothing written.
// Windows has no such rule: its links are followed as the file system
// resolves them. A device, pipe or socket cannot be replaced and is written in place
// (on Windows: NUL, CON, a named pipe). A file that could not be written in
// place (read-only, or not this user's to write) is not replaced either:
// that fails with EACCES (ERROR_ACCESS_DENIED on Windows).
//
// On Linux the file is replaced by rename after fsync; on Windows by
// MoveFileExW (MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) after
// FlushFileBuffers.
#include <absl/functional/function_ref.h>

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "platform/NativePath.h"

namespace scanroll::platform {

struct WriteResult {
  bool ok = false;
  std::u16string error;  // the system's reason (SystemErrorText) when !ok
};

WriteResult WriteFileAtomically(std::u16string_view path, std::string_view bytes);

// Whether AtomicFileWriter::Open(path) can be expected to succeed, told
// without creating anything, for a caller that writes only much later: false,
// with the system's reason, when the target's folder is missing, is no folder
// or may not be written to (Linux), or the target is a folder or a read-only
// file. True tells nothing for sure: the writer may still fail.
// A refused link (see above) is named in `refusedLink`, the reason then the
// refusal's text.
bool CanReplaceFile(std::u16string_view path, std::u16string* reason = nullptr,
                    std::u16string* refusedLink = nullptr);

// The same, for contents that come in pieces: Open, Write as often as needed,
// then Commit. Destroying the writer before Commit succeeded leaves the target
// as it was.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Each returns false after a failure; Error() then holds the system's reason.
  bool Open(std::u16string_view path);
  bool Write(std::string_view bytes);
  bool Commit();
  const std::u16string& Error() const { return error_; }
  // The link that Open refused to follow (see above), empty otherwise.
  const std::u16string& RefusedLink() const { return refusedLink_; }

  // Told of the temporary file so that an interrupt handler can remove it:
  // its path (in the system's form) just before it is created, nullptr once
  // it is gone (renamed over the target, removed, or not created after all).
  // With a watcher set, each call and the creation, rename or removal that
  // goes with it happen as one for a handler: on Linux every signal is held
  // back meanwhile; on Windows, where the console's handler runs on a thread
  // of its own, they hold the lock of WithWatchedTemporaryHeld. So a handler
  // never finds a path that is not this writer's file. No calls for a target
  // written in place.
  using TemporaryWatcher = void (*)(const NativePathChar* path);
  void WatchTemporary(TemporaryWatcher watcher) { watcher_ = watcher; }

 private:
  bool Fail(int error);
  void Abandon();
#ifndef _WIN32
  bool Refuse(const std::string& link);
#endif

#ifdef _WIN32
  void* file_ = nullptr;  // the open HANDLE, or null
  std::wstring target_;   // as the file API takes it; links resolved
  std::wstring temporary_;
#else
  int fd_ = -1;
  std::string target_;  // links resolved
  std::string temporary_;
#endif
  bool inPlace_ = false;  // a device or pipe: no temporary file, no rename
  std::u16string error_;
  std::u16string refusedLink_;
  TemporaryWatcher watcher_ = nullptr;
};

// Runs `body` where no writer is between telling its watcher and creating,
// renaming or removing the temporary file: what an interrupt handler that
// runs on a thread of its own (Windows) does to remove the file. On Linux,
// where the writers hold signals back instead, `body` simply runs.
void WithWatchedTemporaryHeld(absl::FunctionRef<void()> body);

// Why a file could not be read: the system's error number (errno, or
// GetLastError on Windows) and its text.
struct ReadFailure {
  int number = 0;
  std::u16string reason;
  bool tooLarge = false;  // longer than the limit: EFBIG (ERROR_FILE_TOO_LARGE)
};

// Reads a whole file of at most `maxBytes` bytes; false (and why) when it
// cannot be read. A longer file, or a device that never ends (/dev/zero),
// fails with EFBIG (ERROR_FILE_TOO_LARGE on Windows) once one byte more has
// been read, before it takes more memory than that.
bool ReadWholeFile(std::u16string_view path, std::string& bytes, ReadFailure* failure = nullptr,
                   std::size_t maxBytes = std::numeric_limits<std::size_t>::max() - 1);

}  // namespace scanroll::platform
