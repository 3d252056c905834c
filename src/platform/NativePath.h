// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paths between the engine's UTF-16 and the system's own form, for the
// standard library's file-system calls: bytes on Linux (platform/FileNames.h:
// invalid UTF-8 kept as escapes), UTF-16 as it is on Windows.
#include <filesystem>
#include <string>
#include <string_view>

namespace scanroll::platform {

// A character of the system's paths: char on Linux, wchar_t on Windows.
using NativePathChar = std::filesystem::path::value_type;

std::filesystem::path ToNativePath(std::u16string_view path);
std::u16string FromNativePath(const std::filesystem::path& path);

}  // namespace scanroll::platform
