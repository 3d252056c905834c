// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileNames.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define SCANROLL_FILE_NAMES_SSE2 1
#endif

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

// A code below U+0020, or U+007F: shown as "?" where a name is shown.
constexpr bool IsControl(unsigned c) { return c < 0x20 || c == 0x7F; }

// The ASCII bytes at the start of [p, end), copied to `out` as units; returns
// how many. With kShown, a control character ends the run too. Sixteen
// bytes at a time where the processor has SSE2, else eight: `out` has room
// for a unit per byte up to `end`.
template <bool kShown>
std::size_t CopyAsciiBytes(const char* p, const char* end, char16_t* out) {
  const char* const from = p;
#ifdef SCANROLL_FILE_NAMES_SSE2
  const __m128i zero = _mm_setzero_si128();
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i erase = _mm_set1_epi8(0x7F);
  for (; end - p >= 16; p += 16, out += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
    // Compared as signed, every byte of 0x80 and up is below 0x20 too.
    const auto other = static_cast<unsigned>(
        kShown ? _mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(v, space), _mm_cmpeq_epi8(v, erase)))
               : _mm_movemask_epi8(v));
    if (other != 0) {
      return static_cast<std::size_t>(p - from) + static_cast<std::size_t>(std::countr_zero(other));
    }
  }
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  for (; end - p >= 8; p += 8, out += 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, p, sizeof eight);
    if ((eight & kHigh) != 0) break;
    // With no top bit set: a byte below 0x20, or one equal to 0x7F.
    if (kShown && (((eight - 0x20 * kOnes) | ((eight ^ 0x7F * kOnes) - kOnes)) & kHigh) != 0) break;
    for (std::size_t k = 0; k < 8; ++k) out[k] = static_cast<std::uint8_t>(p[k]);
  }
  for (; p < end; ++p) {
    const auto b = static_cast<std::uint8_t>(*p);
    if (b >= 0x80 || (kShown && IsControl(b))) break;
    *out++ = b;
  }
  return static_cast<std::size_t>(p - from);
}

// The ASCII units at the start of [p, end), copied to `out` as bytes; returns
// how many. Sixteen units at a time where the processor has SSE2, else four:
// `out` has room for kEncodedBytesPerUnit bytes per unit up to `end`.
std::size_t CopyAsciiUnits(const char16_t* p, const char16_t* end, char* out) {
  const char16_t* const from = p;
#ifdef SCANROLL_FILE_NAMES_SSE2
  // A unit of 0x80 or more gets its top bit set by the saturating add.
  const __m128i bias = _mm_set1_epi16(0x7F80);
  const auto others = [&bias](__m128i v) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_adds_epu16(v, bias))) & 0xAAAAu;
  };
  for (; end - p >= 16; p += 16, out += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, b));
    const unsigned other = others(a) | (others(b) << 16);
    if (other != 0) {
      return static_cast<std::size_t>(p - from) +
             static_cast<std::size_t>(std::countr_zero(other)) / 2;
    }
  }
  if (end - p >= 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, a));
    const unsigned other = others(a);
    if (other != 0) {
      return static_cast<std::size_t>(p - from) +
             static_cast<std::size_t>(std::countr_zero(other)) / 2;
    }
    p += 8;
    out += 8;
  }
#endif
  for (; end - p >= 4; p += 4, out += 4) {
    std::uint64_t four = 0;
    std::memcpy(&four, p, sizeof four);
    if ((four & 0xFF80FF80FF80FF80u) != 0) break;
    for (std::size_t k = 0; k < 4; ++k) out[k] = static_cast<char>(p[k]);
  }
  for (; p < end && *p < 0x80; ++p) *out++ = static_cast<char>(*p);
  return static_cast<std::size_t>(p - from);
}

// Where the first byte of 0x80 or more at or after `i` is, or the size:
// sixteen bytes at a time with SSE2 (the last sixteen looked at where fewer
// are left), else eight.
std::size_t SkipAscii(std::string_view bytes, std::size_t i) {
  const std::size_t n = bytes.size();
#ifdef SCANROLL_FILE_NAMES_SSE2
  if (n >= 16) {
    while (i < n) {
      const std::size_t at = std::min(i, n - 16);
      const auto high = static_cast<unsigned>(_mm_movemask_epi8(_mm_loadu_si128(
                            reinterpret_cast<const __m128i*>(bytes.data() + at)))) >>
                        (i - at);
      if (high != 0) return i + static_cast<std::size_t>(std::countr_zero(high));
      i = at + 16;
    }
    return n;
  }
#endif
  for (; n - i >= 8; i += 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, bytes.data() + i, sizeof eight);
    if ((eight & 0x8080808080808080u) != 0) break;
  }
  while (i < n && static_cast<std::uint8_t>(bytes[i]) < 0x80) ++i;
  return i;
}

// The length in UTF-16 units of the decoded bytes: one per byte, less the
// bytes after the first of each valid sequence, one more for each of four.
std::size_t DecodedLength(std::string_view bytes) {
  const std::size_t n = bytes.size();
  std::size_t units = n;
  for (std::size_t i = SkipAscii(bytes, 0); i < n; i = SkipAscii(bytes, i)) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b >= 0xC2 && b <= 0xDF && n - i >= 2 &&
        (static_cast<std::uint8_t>(bytes[i + 1]) & 0xC0) == 0x80) {
      --units;
      i += 2;
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = ValidSequence(bytes, i, cp);
    if (len == 0) {
      ++i;
    } else {
      units -= len == 4 ? 2 : len - 1;
      i += len;
    }
  }
  return units;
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

namespace {

template <bool kShown>
std::size_t DecodeInto(std::string_view bytes, char16_t* out) {
  char16_t* const start = out;
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    const std::size_t ascii = CopyAsciiBytes<kShown>(p, end, out);
    p += ascii;
    out += ascii;
    if (p == end) break;
    const auto b = static_cast<std::uint8_t>(*p);
    if (b < 0x80) {  // a control character, shown
      *out++ = u'?';
      ++p;
      continue;
    }
    // Two bytes, the most common other character (Latin letters with marks).
    if (b >= 0xC2 && b <= 0xDF && end - p >= 2 &&
        (static_cast<std::uint8_t>(p[1]) & 0xC0) == 0x80) {
      *out++ = static_cast<char16_t>(((b & 0x1F) << 6) | (static_cast<std::uint8_t>(p[1]) & 0x3F));
      p += 2;
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = ValidSequence(bytes, static_cast<std::size_t>(p - bytes.data()), cp);
    if (len == 0) {
      *out++ = static_cast<char16_t>(kEscapeBase + b);
      ++p;
    } else if (cp >= 0x10000) {
      cp -= 0x10000;
      *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      p += len;
    } else {
      *out++ = static_cast<char16_t>(cp);
      p += len;
    }
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace

std::size_t DecodeFileNameInto(std::string_view bytes, char16_t* out) {
  return DecodeInto<false>(bytes, out);
}

std::size_t DecodeShownFileNameInto(std::string_view bytes, char16_t* out) {
  return DecodeInto<true>(bytes, out);
}

char* WriteShownFileName(std::string_view bytes, char* out, std::size_t& units) {
  // Decoding and encoding give every byte back but for the control
  // characters: the bytes are copied with those made "?", and the units
  // counted as decoding makes them only where there is another character.
  const char* const p = bytes.data();
  const std::size_t n = bytes.size();
  bool other = false;  // a byte of 0x80 or more
  std::size_t i = 0;
#ifdef SCANROLL_FILE_NAMES_SSE2
  if (n >= 8) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i erase = _mm_set1_epi8(0x7F);
    const __m128i question = _mm_set1_epi8('?');
    __m128i high = zero;
    const auto shown = [&](__m128i v) {
      const __m128i negative = _mm_cmplt_epi8(v, zero);  // 0x80 and up
      high = _mm_or_si128(high, negative);
      const __m128i control = _mm_or_si128(_mm_andnot_si128(negative, _mm_cmplt_epi8(v, space)),
                                           _mm_cmpeq_epi8(v, erase));
      return _mm_or_si128(_mm_and_si128(control, question), _mm_andnot_si128(control, v));
    };
    // Whole blocks, the last one ending where the name ends (it may cover
    // bytes written before: they come out the same).
    if (n >= 16) {
      for (; i + 16 <= n; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         shown(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))));
      }
      if (i < n) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - 16),
                         shown(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16))));
      }
    } else {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
                       shown(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + n - 8),
                       shown(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + n - 8))));
    }
    i = n;
    other = _mm_movemask_epi8(high) != 0;
  }
#endif
  for (; i < n; ++i) {
    const auto b = static_cast<std::uint8_t>(p[i]);
    out[i] = IsControl(b) ? '?' : static_cast<char>(b);
    other = other || b >= 0x80;
  }
  units = other ? DecodedLength(bytes) : n;
  return out + n;
}

std::size_t ValidUtf8Length(std::string_view bytes) {
  std::size_t i = SkipAscii(bytes, 0);
  while (i < bytes.size()) {
    char32_t cp = 0;
    const std::size_t len = ValidSequence(bytes, i, cp);
    if (len == 0) break;
    i = SkipAscii(bytes, i + len);
  }
  return i;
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

char* EncodeFileNameTo(std::u16string_view name, char* out) {
  const char16_t* p = name.data();
  const char16_t* const end = p + name.size();
  const auto put = [&out](unsigned value) { *out++ = static_cast<char>(value); };
  while (p < end) {
    const std::size_t ascii = CopyAsciiUnits(p, end, out);
    p += ascii;
    out += ascii;
    if (p == end) break;
    const char16_t u = *p++;
    if (u < 0x80) {
      put(u);
    } else if (u < 0x800) {
      put(0xC0 | (u >> 6));
      put(0x80 | (u & 0x3F));
    } else if (u >= 0xD800 && u <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
      const char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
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
  return out;
}

void AppendEncodedFileName(std::u16string_view name, std::string& out) {
  // Through a small buffer, a piece at a time: a listing's text comes here
  // thousands of lines at once, and room for the most bytes it could take
  // would be three times its size.
  constexpr std::size_t kPieceUnits = 1024;
  char buffer[kEncodedBytesPerUnit * kPieceUnits];
  out.reserve(out.size() + name.size());
  while (!name.empty()) {
    std::size_t n = std::min(name.size(), kPieceUnits);
    // A surrogate pair is never cut in two.
    if (n < name.size() && name[n - 1] >= 0xD800 && name[n - 1] <= 0xDBFF) --n;
    out.append(buffer,
               static_cast<std::size_t>(EncodeFileNameTo(name.substr(0, n), buffer) - buffer));
    name.remove_prefix(n);
  }
}

}  // namespace scanroll::platform
