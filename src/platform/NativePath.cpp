// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NativePath.h"

#include "platform/FileNames.h"

namespace scanroll::platform {

// Hands the path's native bytes to the file-name codec and back, so std::filesystem makes no
// character-set conversion of its own.
std::filesystem::path ToNativePath(std::u16string_view path) {
  return std::filesystem::path(EncodeFileName(path));
}

std::u16string FromNativePath(const std::filesystem::path& path) {
  return DecodeFileName(path.native());
}

}  // namespace scanroll::platform
