// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniInteger.h"

#include <limits>
#include <string>

namespace scanroll::settings {
namespace {

// Converts between the text of a settings value and a 32-bit integer. ParseIniInteger chooses the
// base by the prefix and passes the rest to ParseHex or ParseDecimal, which give up at the first
// wrong character. IniIntegerText writes decimal only, so a number read as hexadecimal changes its
// form when written back.
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

std::optional<std::int32_t> ParseHex(std::u16string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char16_t c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(d);
    // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  // Keeps the bit pattern, not the number: "80000000" becomes -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(std::u16string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Up to 2^31, the magnitude of the smallest value.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    magnitude = magnitude * 10 + (c - u'0');
    if (magnitude > kLimit) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // Only 2147483648 without a minus can fail here; with one it is the smallest value and passes.
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<std::int32_t> ParseIniInteger(std::u16string_view text) {
  if (!text.empty() && text.front() == u'$') return ParseHex(text.substr(1));
  // A bare "0x" is left to ParseDecimal, which refuses it at the "x".
  if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    return ParseHex(text.substr(2));
  }
  return ParseDecimal(text);
}

std::u16string IniIntegerText(std::int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace scanroll::settings
