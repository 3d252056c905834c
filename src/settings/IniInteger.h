// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Integers as the settings file holds them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scanroll::settings {

// A decimal number with an optional sign ("-12", "+7"), or a hexadecimal one
// after "$" or "0x" in any case ("$1F", "0X1f"); eight hexadecimal digits
// cover all 32 bits, so "$FFFFFFFF" is -1. Nothing else is read: no blanks,
// no sign before a hexadecimal prefix, nothing beyond the 32-bit range.
std::optional<std::int32_t> ParseIniInteger(std::u16string_view text);

// The decimal text of `value`, as it is written.
std::u16string IniIntegerText(std::int32_t value);

}  // namespace scanroll::settings
