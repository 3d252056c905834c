// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's error numbers that the tests expect, by what happened: errno
// values on Linux, GetLastError codes on Windows.
#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace scanroll::testsupport {

#ifdef _WIN32
inline constexpr int kFileNotFound = ERROR_FILE_NOT_FOUND;
inline constexpr int kFolderNotFound = ERROR_PATH_NOT_FOUND;  // a folder of the path is missing
inline constexpr int kAccessDenied = ERROR_ACCESS_DENIED;
inline constexpr int kIsAFolder = ERROR_ACCESS_DENIED;  // what opening a folder as a file gives
inline constexpr int kTooLarge = ERROR_FILE_TOO_LARGE;
inline constexpr char16_t kNullDevice[] = u"NUL";
#else
inline constexpr int kFileNotFound = ENOENT;
inline constexpr int kFolderNotFound = ENOENT;
inline constexpr int kAccessDenied = EACCES;
inline constexpr int kIsAFolder = EISDIR;
inline constexpr int kTooLarge = EFBIG;
inline constexpr char16_t kNullDevice[] = u"/dev/null";
#endif

}  // namespace scanroll::testsupport
