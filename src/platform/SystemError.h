// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's reason for a failed call as text: strerror on Linux, the
// FormatMessageW text of a GetLastError code on Windows.
#include <string>

namespace scanroll::platform {

// strerror_r(error) decoded from the locale's character set (Linux), the
// system's text in the user's interface language (Windows).
std::u16string SystemErrorText(int error);

// The system's reason for a name that names nothing (ENOENT;
// ERROR_FILE_NOT_FOUND on Windows), for a name found missing without a call.
std::u16string FileNotFoundText();

}  // namespace scanroll::platform
