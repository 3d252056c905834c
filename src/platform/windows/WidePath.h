// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows layer's own helpers: engine text to the wide API and back, and
// paths in the form the wide file API takes even beyond MAX_PATH.
#include <cstddef>
#include <string>
#include <string_view>

namespace scanroll::platform {

// wchar_t is a UTF-16 unit on Windows: a copy, no decoding.
std::wstring ToWide(std::u16string_view text);
std::u16string FromWide(const wchar_t* text, std::size_t length);
std::u16string FromWide(const wchar_t* text);  // up to its terminating zero

// The path for CreateFileW and its kin: as given while it is short; an
// absolute path of MAX_PATH units or more made full and prefixed with "\\?\"
// ("\\?\UNC\" for "\\server\share\..."), where the system neither limits its
// length nor turns "/" into "\", so long paths open too.
std::wstring ToApiPath(std::u16string_view path);

// The same path always made full and prefixed, for a walk that appends names
// to it beyond any length; empty (the last error set) when it cannot be made
// full.
std::wstring ToLongApiPath(std::u16string_view path);

// The folder part of a path ("C:\a" of "C:\a\b.txt", "C:\" of "C:\b.txt"),
// and the last component.
std::u16string_view FolderPart(std::u16string_view path);
std::u16string_view LastComponent(std::u16string_view path);

bool IsPathDelimiter(char16_t c);

}  // namespace scanroll::platform
