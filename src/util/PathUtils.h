// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folder names with a trailing delimiter, extensions, joining names.
// The delimiter is "/" on Linux and "\" on Windows, where "/" is an ordinary
// character to these functions; folder paths carry no trailing delimiter
// except a root ("/", "C:\", "\\server\share\").
#include <string>
#include <string_view>

namespace scanroll::util {

#ifdef _WIN32
inline constexpr char16_t kPathDelimiter = u'\\';
#else
inline constexpr char16_t kPathDelimiter = u'/';
#endif

// The path ending in the delimiter; the empty text stays empty.
std::u16string FolderWithDelimiter(std::u16string_view folder);

// The name without the extension of its last component ("a/b.c" -> "a/b").
std::u16string RemoveExtension(std::u16string_view name);

// `dir` + delimiter + `name`, with `defaultExt` added when `name` has no dot
// at all. A name that begins with the delimiter is absolute and taken alone
// (on Windows also one with a ":" anywhere, "D:\y" or "C:y"); so is any name
// when `dir` is empty.
std::u16string JoinFileName(std::u16string_view dir, std::u16string_view name,
                            std::u16string_view defaultExt);

// False for "." and "..", and for names beginning with one of `excluded`.
bool NotDotEntry(std::u16string_view name, std::u16string_view excluded = {});

}  // namespace scanroll::util
