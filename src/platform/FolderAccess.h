#pragma once
// What the file list control asks of a folder before it moves there, and of a
// file before it picks its picture.
#include <string>
#include <string_view>

namespace scanroll::platform {

// True when `path` names a folder that can be entered and read; otherwise
// false, with the system's reason in `reason` when it is given.
bool CanReadFolder(std::u16string_view path, std::u16string* reason = nullptr);

// True when `path` names a regular file (links followed) with an execute bit
// for its owner, its group or anyone.
bool HasExecuteBit(std::u16string_view path);

}  // namespace scanroll::platform
