// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's reason for a failed call (strerror) as text.
#include <string>

namespace scanroll::platform {

// strerror_r(error) decoded from the locale's character set.
std::u16string SystemErrorText(int error);

}  // namespace scanroll::platform
