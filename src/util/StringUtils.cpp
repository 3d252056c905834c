// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/StringUtils.h"

#include <algorithm>

namespace scanroll::util {
namespace {

// Blanks still missing for `text` to fill `width`; zero when it already does.
std::size_t MissingBlanks(std::u16string_view text, int width) {
  if (width <= 0) return 0;
  const auto w = static_cast<std::size_t>(width);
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
  text.remove_prefix(p == std::u16string_view::npos ? text.size() : p + 1);
  return item;
}

void AppendShown(std::u16string& out, std::u16string_view text) {
  if (std::none_of(text.begin(), text.end(), IsControl)) {
    out += text;
    return;
  }
  for (const char16_t c : text) out += IsControl(c) ? u'?' : c;
}

std::u16string Shown(std::u16string_view text) {
  std::u16string out;
  AppendShown(out, text);
  return out;
}

}  // namespace scanroll::util
