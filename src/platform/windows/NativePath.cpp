// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NativePath.h"

namespace scanroll::platform {

// wchar_t is a UTF-16 unit on Windows: the names go across as they are.
std::filesystem::path ToNativePath(std::u16string_view path) {
  return std::filesystem::path(std::wstring(path.begin(), path.end()));
}

std::u16string FromNativePath(const std::filesystem::path& path) {
  const std::wstring& native = path.native();
  return std::u16string(native.begin(), native.end());
}

}  // namespace scanroll::platform
