// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The raw values of the CSV and JSON Lines listings, as UTF-8: time stamps
// in ISO 8601 and text with the engine's lone surrogates (the bytes of a file
// name that were not UTF-8, see platform/FileNames.h) made valid.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "listing/ListedFile.h"
#include "platform/FileNames.h"
#include "platform/LocalTime.h"

namespace scanroll::listing {

namespace detail {

inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

inline char* PutUtf8(char* p, char32_t cp) {
  if (cp < 0x800) {
    *p++ = static_cast<char>(0xC0 | (cp >> 6));
  } else {
    if (cp < 0x10000) {
      *p++ = static_cast<char>(0xE0 | (cp >> 12));
    } else {
      *p++ = static_cast<char>(0xF0 | (cp >> 18));
      *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    }
    *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  return p;
}

}  // namespace detail

// How AppendUtf8Until treats a lone surrogate.
enum class LoneSurrogate { Replace, Stop };

// Appends `text` as UTF-8 up to the first ASCII unit for which `stop` is
// true (and, with LoneSurrogate::Stop, the first lone surrogate; with
// Replace such a unit becomes U+FFFD); returns that unit's index, or the
// size of `text`. One pass straight into `out`, without a call per unit: the
// exports spend most of their time here.
template <LoneSurrogate lone = LoneSurrogate::Replace, typename Stop>
std::size_t AppendUtf8Until(std::string& out, std::u16string_view text, Stop stop) {
  const std::size_t at = out.size();
  const std::size_t n = text.size();
  out.resize(at + 3 * n);  // no unit takes more; a pair takes four for two
  char* const begin = out.data() + at;
  char* p = begin;
  const char16_t* const s = text.data();
  std::size_t i = 0;
  for (; i < n; ++i) {
    const char16_t c = s[i];
    if (c < 0x80) {
      if (stop(c)) break;
      *p++ = static_cast<char>(c);
    } else if (c < 0xD800 || c > 0xDFFF) {
      p = detail::PutUtf8(p, c);
    } else if (detail::IsHighSurrogate(c) && i + 1 < n && detail::IsLowSurrogate(s[i + 1])) {
      p = detail::PutUtf8(p, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else if constexpr (lone == LoneSurrogate::Stop) {
      break;
    } else {
      p = detail::PutUtf8(p, 0xFFFD);
    }
  }
  out.resize(at + static_cast<std::size_t>(p - begin));
  return i;
}

// `text` in UTF-8; a lone surrogate becomes U+FFFD, so that the result is
// always valid UTF-8.
inline void AppendUtf8Replacing(std::string& out, std::u16string_view text) {
  AppendUtf8Until(out, text, [](char16_t) { return false; });
}

// Appends the name of `entry` straight from the bytes the system gave it,
// where those bytes are the UTF-8 of its text (a system that keeps names as
// bytes, and valid UTF-8) and `special` is false for each of them: the same
// bytes as its text written by AppendUtf8Until, without decoding it. False,
// with nothing appended, where the text has to be written otherwise.
template <typename Special>
bool AppendNameBytes(std::string& out, const ListedFile& entry, Special special) {
  if constexpr (std::is_same_v<platform::NativeNameChar, char>) {
    const std::string_view bytes = entry.NativeName();
    for (const char c : bytes) {
      if (special(static_cast<unsigned char>(c))) return false;
    }
    if (platform::ValidUtf8Length(bytes) != bytes.size()) return false;
    out.append(bytes);
    return true;
  } else {
    return false;
  }
}

// "2024-07-14 09:30:05": the local date and time to the second.
void AppendLocalIsoTime(std::string& out, const platform::LocalDateTime& time);

// "2024-07-14T09:30:05+02:00": the local date and time with the offset in
// force then. An offset that is no whole number of minutes (local mean time
// of the 19th century) cannot be written so: the time is then given in UTC,
// "1890-01-01T00:00:00Z".
void AppendIsoTimeWithOffset(std::string& out, const platform::LocalDateTime& time);

}  // namespace scanroll::listing
