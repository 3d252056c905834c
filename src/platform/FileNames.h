// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names and paths between the system's bytes and the engine's UTF-16.
// Linux names are bytes: valid UTF-8 decodes as usual; every byte that is not
// part of valid UTF-8 becomes the lone surrogate U+DC80 + byte, and encoding
// turns such a surrogate back into that same byte, so no name is ever lost.
#include <cstddef>
#include <string>
#include <string_view>

namespace scanroll::platform {

std::u16string DecodeFileName(std::string_view bytes);
// The same text written to `out`, which has room for bytes.size() code units
// (no byte gives more than one); returns the number written.
std::size_t DecodeFileNameInto(std::string_view bytes, char16_t* out);
// The same with every control character (below U+0020, and U+007F) as "?":
// a name as the listing shows it (see util::AppendShown).
std::size_t DecodeShownFileNameInto(std::string_view bytes, char16_t* out);
// How many of the first bytes are valid UTF-8, which decoding and encoding
// again give back as they are (no byte of them becomes a lone surrogate).
std::size_t ValidUtf8Length(std::string_view bytes);
std::string EncodeFileName(std::u16string_view name);
// What encoding the shown text (DecodeShownFileNameInto) of a name gives, the
// same bytes with each control character as "?", written to `out`, which has
// room for bytes.size(); `units` becomes the length of that text in UTF-16
// units. Returns the end of what it wrote.
char* WriteShownFileName(std::string_view bytes, char* out, std::size_t& units);
// The most bytes that one code unit of a text encodes as.
inline constexpr std::size_t kEncodedBytesPerUnit = 3;
// The same bytes written to `out`, which has room for kEncodedBytesPerUnit
// bytes per unit of `name`; returns the end of what it wrote.
char* EncodeFileNameTo(std::u16string_view name, char* out);
// The same bytes, appended to `out` (for long texts: no temporary copy).
void AppendEncodedFileName(std::u16string_view name, std::string& out);
// The UTF-8 bytes of one code point, appended to `out`.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace scanroll::platform
