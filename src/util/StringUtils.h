// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Blank runs, padding to a column width, cutting a list at a separator and
// showing control characters. All lengths count UTF-16 code units.
#include <string>
#include <string_view>

namespace scanroll::util {

// `count` blanks; zero or less gives the empty text.
std::u16string Spaces(int count);

// Blanks in front of `text` up to `width`; a longer text is returned unchanged.
std::u16string PadLeft(std::u16string_view text, int width);

// Blanks behind `text` up to `width`; a longer text is returned unchanged.
std::u16string PadRight(std::u16string_view text, int width);

// The same as PadLeft / PadRight, appended to `out` without a temporary text:
// the listing pads every field of every line.
void AppendPadLeft(std::u16string& out, std::u16string_view text, int width);
void AppendPadRight(std::u16string& out, std::u16string_view text, int width);

// Removes and returns the first item of `text` up to `separator`; the
// separator goes with it. Nothing is trimmed. The result views the same
// characters as `text` did. Taking every item of a list this way costs time in
// proportion to its length (a stored mask may hold a million items).
std::u16string_view TakeNextItem(std::u16string_view& text, char16_t separator);

// Names may hold line breaks, escape sequences and other control characters
// (below U+0020, and U+007F); shown as they are, one name would become two
// lines of a listing or a message, or drive the terminal. The listing and
// every message that shows a path or a name append them with each control
// character as "?".
void AppendShown(std::u16string& out, std::u16string_view text);
std::u16string Shown(std::u16string_view text);

}  // namespace scanroll::util
