// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileNames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace scanroll::platform {
namespace {

// Turns file name bytes into UTF-16 and back without losing bytes that are not valid UTF-8.
// Decoding asks ValidSequence at each non-ASCII byte and either writes the code point or escapes
// that one byte as a low surrogate. Encoding undoes this unit by unit, with AppendUtf8 writing the
// ordinary characters. The round trip holds because ValidSequence refuses encoded surrogates, so
// an escape cannot be mistaken for decoded text.
constexpr char16_t kEscapeBase = 0xDC00;  // U+DC80 + byte for bytes 0x80 to 0xFF

// Length of the valid UTF-8 sequence at `s[i]` and its code point, or 0.
std::size_t ValidSequence(std::string_view s, std::size_t i, char32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[i + k]); };
  const std::uint8_t b0 = byte(0);
  std::size_t len;
  char32_t min;
  // C0 and C1 could only begin overlong forms, and F5 and above would pass U+10FFFF, so neither is
  // taken as a lead byte.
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
  // A sequence cut off by the end of the name is invalid; its bytes are then escaped one at a
  // time.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const std::uint8_t b = byte(k);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms must fail, or two different names would decode alike: E0 80 AF gives 0x2F,
  // below the minimum 0x800, and would otherwise read as "/".
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

// The caller keeps surrogates and values above U+10FFFF out, as nothing is checked here. U+20AC
// takes the three-byte branch and gives E2 82 AC.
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
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b < 0x80) {  // the common case: plain ASCII
      *out++ = static_cast<char16_t>(b);
      ++i;
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = ValidSequence(bytes, i, cp);
    if (len == 0) {
      *out++ = static_cast<char16_t>(kEscapeBase + b);
      // Only the bad byte is passed over, so the next one gets its own chance: E2 41 becomes
      // U+DCE2 and "A".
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
  // A lower bound: no unit gives less than one byte, and non-ASCII text may grow further.
  out.reserve(out.size() + name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t u = name[i];
    if (u < 0x80) {
      // The common case: a run of ASCII, copied in one go.
      std::size_t end = i + 1;
      while (end < name.size() && name[end] < 0x80) ++end;
      const std::size_t at = out.size();
      out.resize(at + (end - i));
      std::copy(name.begin() + static_cast<std::ptrdiff_t>(i),
                name.begin() + static_cast<std::ptrdiff_t>(end),
                out.begin() + static_cast<std::ptrdiff_t>(at));
      // The loop's own ++i then lands on `end`.
      i = end - 1;
    } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
               name[i + 1] <= 0xDFFF) {
      // Pairs must be tried before escapes, since a low half may lie in the escape range: D83D
      // DC80 is U+1F480, not a stray byte 0x80.
      AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(name[i + 1]) - 0xDC00));
      ++i;
    } else if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
      out += static_cast<char>(u - kEscapeBase);  // an escaped byte goes back as it was
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out += '?';  // a lone surrogate that no file name can have come from
    } else {
      AppendUtf8(out, u);
    }
  }
}

}  // namespace scanroll::platform
