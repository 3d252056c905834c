// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decimal digits written two at a time from a table: a listing writes half a
// dozen numbers into every line (the time stamp's fields, the size).
#include <array>
#include <cstdint>

namespace scanroll::platform {

// "00", "01", ... "99", two units each.
inline constexpr std::array<char16_t, 200> kDigitPairs = [] {
  std::array<char16_t, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char16_t>(u'0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char16_t>(u'0' + i % 10);
  }
  return pairs;
}();

// The count of decimal digits of `v`.
inline int DecimalDigitCount(std::uint64_t v) {
  int n = 1;
  for (; v >= 10000; v /= 10000) n += 4;
  return n + (v >= 10) + (v >= 100) + (v >= 1000);
}

// Writes the `count` (DecimalDigitCount) digits of `v` ending at `end`,
// backwards; returns where they begin.
inline char16_t* WriteDigitsBackwards(char16_t* end, std::uint64_t v) {
  while (v >= 100) {
    const auto pair = static_cast<std::size_t>(v % 100) * 2;
    v /= 100;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if (v >= 10) {
    const auto pair = static_cast<std::size_t>(v) * 2;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  } else {
    *--end = static_cast<char16_t>(u'0' + v);
  }
  return end;
}

}  // namespace scanroll::platform
