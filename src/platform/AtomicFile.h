#pragma once
// Replacing a file only once its new contents are complete: the bytes go to a
// temporary file in the same folder, which is flushed and renamed over the
// target. If anything fails the target stays as it was and the temporary file
// is removed.
#include <string>
#include <string_view>

namespace scanroll::platform {

struct WriteResult {
  bool Ok = false;
  std::u16string Error;  // the system's reason (strerror text) when !Ok
};

WriteResult WriteFileAtomically(std::u16string_view path, std::string_view bytes);

// Reads a whole file; false (and the system's reason) when it cannot be read.
bool ReadWholeFile(std::u16string_view path, std::string& bytes, std::u16string* error = nullptr);

}  // namespace scanroll::platform
