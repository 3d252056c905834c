// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process's environment variables, as text.
#include <optional>
#include <string>

namespace scanroll::platform {

// The value of the variable `name` (ASCII), or nothing when it is not set.
std::optional<std::u16string> EnvironmentValue(const char* name);

}  // namespace scanroll::platform
