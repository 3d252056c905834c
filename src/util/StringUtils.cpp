// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/StringUtils.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define SCANROLL_STRING_UTILS_SSE2 1
#endif

namespace scanroll::util {
namespace {

// Blanks still missing for `text` to fill `width`; zero when it already does.
std::size_t MissingBlanks(std::u16string_view text, int width) {
  // A width of zero or less returns before the cast, because a negative int turned into an
  // unsigned size would ask for a gigantic run of blanks.
  if (width <= 0) return 0;
  const auto w = static_cast<std::size_t>(width);
  // Compared before subtracting, since the unsigned difference would wrap: 3 characters in width 5
  // give 2, in width 2 they give 0.
  return w > text.size() ? w - text.size() : 0;
}

bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::u16string Spaces(int count) {
  return count > 0 ? std::u16string(static_cast<std::size_t>(count), u' ') : std::u16string();
}

std::u16string PadLeft(std::u16string_view text, int width) {
  std::u16string out;
  AppendPadLeft(out, text, width);
  return out;
}

std::u16string PadRight(std::u16string_view text, int width) {
  std::u16string out;
  AppendPadRight(out, text, width);
  return out;
}

void AppendPadLeft(std::u16string& out, std::u16string_view text, int width) {
  out.append(MissingBlanks(text, width), u' ');
  out.append(text);
}

void AppendPadRight(std::u16string& out, std::u16string_view text, int width) {
  out.append(text);
  out.append(MissingBlanks(text, width), u' ');
}

std::u16string_view TakeNextItem(std::u16string_view& text, char16_t separator) {
  const std::size_t p = text.find(separator);
  const std::u16string_view item = text.substr(0, p);
  // Without a separator the whole rest was the item and `text` becomes empty. "a;" also leaves it
  // empty, so a loop that runs until then sees no empty last item.
  text.remove_prefix(p == std::u16string_view::npos ? text.size() : p + 1);
  return item;
}

namespace {

// Where the first control character of `text` is, or its size: eight units
// at a time where the processor has SSE2 (names and paths are long and
// hardly ever hold one).
std::size_t FirstControl(std::u16string_view text) {
  std::size_t i = 0;
#ifdef SCANROLL_STRING_UTILS_SSE2
  const __m128i zero = _mm_setzero_si128();
  const __m128i below = _mm_set1_epi16(0x1F);
  const __m128i erase = _mm_set1_epi16(0x7F);
  for (; text.size() - i >= 8; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    // Below U+0020 exactly where the unsigned subtraction of 0x1F leaves zero.
    const __m128i control =
        _mm_or_si128(_mm_cmpeq_epi16(_mm_subs_epu16(v, below), zero), _mm_cmpeq_epi16(v, erase));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(control));
    if (found != 0) return i + static_cast<std::size_t>(std::countr_zero(found)) / 2;
  }
#endif
  while (i < text.size() && !IsControl(text[i])) ++i;
  return i;
}

}  // namespace

void AppendShown(std::u16string& out, std::u16string_view text) {
  const std::size_t first = FirstControl(text);
  const std::size_t at = out.size();
  out += text;
  if (first == text.size()) return;
  for (std::size_t i = at + first; i < out.size(); ++i) {
    if (IsControl(out[i])) out[i] = u'?';
  }
}

std::u16string Shown(std::u16string_view text) {
  std::u16string out;
  AppendShown(out, text);
  return out;
}

}  // namespace scanroll::util
