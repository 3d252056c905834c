// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file only once its new contents are complete: the bytes go to a
// temporary file in the same folder, which is flushed and renamed over the
// target. If anything fails the target stays as it was and the temporary file
// is removed.
//
// A target that is a symbolic link has the file it leads to replaced (the link
// stays). A device, pipe or socket cannot be replaced and is written in place.
// A file that could not be written in place (read-only, or not this user's to
// write) is not replaced either: that fails with EACCES.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace scanroll::platform {

struct WriteResult {
  bool ok = false;
  std::u16string error;  // the system's reason (strerror text) when !ok
};

WriteResult WriteFileAtomically(std::u16string_view path, std::string_view bytes);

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

  // Told of the temporary file so that a signal handler can remove it: its
  // path just before it is created, nullptr once it is gone (renamed over the
  // target, removed, or not created after all). With a watcher set, every
  // signal is held back from each call until the open, rename or unlink that
  // goes with it is done, so a handler never finds a path that is not this
  // writer's file. No calls for a target written in place.
  using TemporaryWatcher = void (*)(const char* path);
  void WatchTemporary(TemporaryWatcher watcher) { watcher_ = watcher; }

 private:
  bool Fail(int error);
  void Abandon();

  int fd_ = -1;
  bool inPlace_ = false;  // a device or pipe: no temporary file, no rename
  std::string target_;    // links resolved
  std::string temporary_;
  std::u16string error_;
  TemporaryWatcher watcher_ = nullptr;
};

// Why a file could not be read: the system's error number and its text.
struct ReadFailure {
  int number = 0;
  std::u16string reason;
};

// Reads a whole file of at most `maxBytes` bytes; false (and why) when it
// cannot be read. A longer file, or a device that never ends (/dev/zero),
// fails with EFBIG once one byte more has been read, before it takes more
// memory than that.
bool ReadWholeFile(std::u16string_view path, std::string& bytes, ReadFailure* failure = nullptr,
                   std::size_t maxBytes = std::numeric_limits<std::size_t>::max() - 1);

}  // namespace scanroll::platform
