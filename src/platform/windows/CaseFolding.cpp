// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CaseFolding.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/WidePath.h"

namespace scanroll::platform {

void FoldCase(std::u16string_view text, std::u32string& out) {
  out.clear();
  out.reserve(text.size());
  std::wstring upper;
  const bool ascii = std::all_of(text.begin(), text.end(), [](char16_t u) { return u < 0x80; });
  if (!ascii && text.size() < 0x7FFFFFFF) {
    // The invariant upper case maps one UTF-16 unit to one, as the file
    // systems' upcase tables do.
    upper = ToWide(text);
    const int n = static_cast<int>(upper.size());
    // Upper-casing may write over its own source; any result but n means the call failed.
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, upper.data(), n, upper.data(), n,
                      nullptr, nullptr, 0) != n) {
      // A failed call may leave the buffer half changed: restored from the text, it gets only a to
      // z folded below.
      upper = ToWide(text);
    }
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Empty for pure ASCII or oversized text; otherwise i names the same unit in both.
    char16_t u = upper.empty() ? text[i] : static_cast<char16_t>(upper[i]);
    if (u >= u'a' && u <= u'z') u = static_cast<char16_t>(u - (u'a' - u'A'));
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size()) {
      const char16_t low = upper.empty() ? text[i + 1] : static_cast<char16_t>(upper[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        out += 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
        ++i;
        continue;
      }
    }
    // A surrogate without its partner is kept as its own value.
    out += static_cast<char32_t>(u);
  }
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;  // the mapping keeps every length
  // The call below takes lengths as int; longer texts must match exactly, case included.
  if (a.size() >= 0x7FFFFFFF) return a == b;
  const std::wstring wa = ToWide(a), wb = ToWide(b);
  return CompareStringOrdinal(wa.data(), static_cast<int>(wa.size()), wb.data(),
                              static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace scanroll::platform
