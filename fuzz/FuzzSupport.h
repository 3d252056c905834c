// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets share: the check of a property, which ends the run
// naming the property (libFuzzer then keeps the input; the corpus tests show
// the name), and the input read as UTF-16.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace scanroll::fuzz {

inline void Check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

// Every two bytes one UTF-16 code unit, low byte first (lone surrogates
// included); an odd last byte is left out.
inline std::u16string Utf16Units(const std::uint8_t* data, std::size_t size) {
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  return units;
}

}  // namespace scanroll::fuzz

#define SCANROLL_FUZZ_CHECK(condition) ::scanroll::fuzz::Check((condition), #condition)
