// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileNames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace scanroll::platform {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // U+DC80 + byte for bytes 0x80 to 0xFF

// Length of the valid UTF-8 sequence at `s[i]` and its code point, or 0.
std::size_t ValidSequence(std::string_view s, std::size_t i, char32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[i + k]); };
  const std::uint8_t b0 = byte(0);
  std::size_t len;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const std::uint8_t b = byte(k);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::size_t DecodeFileNameInto(std::string_view bytes, char16_t* out) {
  char16_t* const start = out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    // The common case, plain ASCII, eight bytes at a time.
    if (i + 8 <= bytes.size()) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, bytes.data() + i, sizeof eight);
      if ((eight & 0x8080808080808080u) == 0) {
        for (std::size_t k = 0; k < 8; ++k) *out++ = static_cast<std::uint8_t>(bytes[i + k]);
        i += 8;
        continue;
      }
    }
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b < 0x80) {
      *out++ = static_cast<char16_t>(b);
      ++i;
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = ValidSequence(bytes, i, cp);
    if (len == 0) {
      *out++ = static_cast<char16_t>(kEscapeBase + b);
      ++i;
    } else if (cp >= 0x10000) {
      cp -= 0x10000;
      *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      i += len;
    } else {
      *out++ = static_cast<char16_t>(cp);
      i += len;
    }
  }
  return static_cast<std::size_t>(out - start);
}

std::u16string DecodeFileName(std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');
  out.resize(DecodeFileNameInto(bytes, out.data()));
  return out;
}

std::string EncodeFileName(std::u16string_view name) {
  std::string out;
  AppendEncodedFileName(name, out);
  return out;
}

void AppendEncodedFileName(std::u16string_view name, std::string& out) {
  // Written into a small buffer that is appended whenever it fills: a
  // listing's text comes here a piece of thousands of lines at a time, most
  // of it ASCII, which is looked at four units at a time.
  out.reserve(out.size() + name.size());
  char buffer[1024];
  std::size_t used = 0;
  const auto put = [&buffer, &used](unsigned value) { buffer[used++] = static_cast<char>(value); };
  const char16_t* const units = name.data();
  const std::size_t n = name.size();
  std::size_t i = 0;
  while (i < n) {
    if (used > sizeof buffer - 4) {  // room for four bytes, of one character or of four
      out.append(buffer, used);
      used = 0;
    }
    if (i + 4 <= n) {
      std::uint64_t four = 0;
      std::memcpy(&four, units + i, sizeof four);
      if ((four & 0xFF80FF80FF80FF80u) == 0) {
        for (std::size_t k = 0; k < 4; ++k) put(units[i + k]);
        i += 4;
        continue;
      }
    }
    const char16_t u = units[i++];
    if (u < 0x80) {
      put(u);
    } else if (u < 0x800) {
      put(0xC0 | (u >> 6));
      put(0x80 | (u & 0x3F));
    } else if (u >= 0xD800 && u <= 0xDBFF && i < n && units[i] >= 0xDC00 && units[i] <= 0xDFFF) {
      const char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i++]) - 0xDC00);
      put(0xF0 | (c >> 18));
      put(0x80 | ((c >> 12) & 0x3F));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    } else if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
      put(u - kEscapeBase);  // an escaped byte goes back as it was
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      put('?');  // a lone surrogate that no file name can have come from
    } else {
      put(0xE0 | (u >> 12));
      put(0x80 | ((u >> 6) & 0x3F));
      put(0x80 | (u & 0x3F));
    }
  }
  out.append(buffer, used);
}

}  // namespace scanroll::platform
