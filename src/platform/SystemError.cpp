// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>
#include <cwchar>

namespace scanroll::platform {

std::u16string SystemErrorText(int error) {
  char buffer[256];
  // GNU strerror_r: returns either `buffer` or a static text.
  const char* text = strerror_r(error, buffer, sizeof buffer);
  std::u16string out;
  std::mbstate_t state{};
  const char* p = text;
  const char* const end = text + std::strlen(text);
  while (p < end) {
    wchar_t wc = 0;
    const std::size_t n = std::mbrtowc(&wc, p, static_cast<std::size_t>(end - p), &state);
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
      out += u'?';  // not in the locale's set: never drop the rest of the reason
      state = {};
      ++p;
      continue;
    }
    const auto cp = static_cast<char32_t>(wc);
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    p += n == 0 ? 1 : n;
  }
  return out;
}

std::u16string FileNotFoundText() { return SystemErrorText(ENOENT); }

}  // namespace scanroll::platform
