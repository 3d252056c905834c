// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file's bytes and its text. The encoding is told by a
// byte-order mark (UTF-8, UTF-16 little-endian, UTF-16 big-endian); without
// one the file is in the system's legacy character set ("ANSI"), and is
// written back in the encoding in which it was found.
#include <string>
#include <string_view>

#include "platform/TextCodec.h"

namespace scanroll::settings {

enum class IniEncoding { Ansi, Utf8, Utf16Le, Utf16Be };

struct DecodedIniText {
  std::u16string text;
  IniEncoding encoding = IniEncoding::Ansi;
};

// Any bytes whatsoever decode. UTF-8 (marked, or as the legacy set) decodes as
// file names do: a byte that is not part of valid UTF-8 is kept as an escape,
// so that a folder name in another encoding survives being stored; a UTF-16
// file's odd last byte is dropped.
DecodedIniText DecodeIniBytes(std::string_view bytes, const platform::TextCodec& ansi);

// The bytes of `text` in `encoding`, byte-order mark first where the encoding
// has one. The legacy set has none, unless it is UTF-8, which is written with
// the UTF-8 mark.
std::string EncodeIniText(std::u16string_view text, IniEncoding encoding,
                          const platform::TextCodec& ansi);

}  // namespace scanroll::settings
