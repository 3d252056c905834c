// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniEncoding.h"

#include "platform/FileNames.h"

namespace scanroll::settings {
namespace {

// Turns the raw bytes of a settings file into UTF-16 text and back. Decoding looks for three
// byte-order marks in turn, cuts off the one it finds and reports it as an IniEncoding; encoding
// takes such a value and puts the matching mark in front again. An unmarked file under a UTF-8
// legacy set is reported as Ansi but written with the UTF-8 mark, so the next read reports Utf8.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  // The halved size rounds down: 5 bytes give 2 units, and index 2 * i + 1 below stays inside the
  // input.
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Through unsigned char, because a signed char of 0xE9 would widen to a negative int whose
    // high bits overwrite the other byte.
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    text[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return text;
}

// Writes behind what `out` already holds, here the mark. U+20AC becomes AC 20 in little-endian
// order, 20 AC in big-endian.
void AppendUtf16(std::string& out, std::u16string_view text, bool bigEndian) {
  const std::size_t start = out.size();
  out.resize(start + 2 * text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto high = static_cast<char>(text[i] >> 8);
    const auto low = static_cast<char>(text[i] & 0xFF);
    out[start + 2 * i] = bigEndian ? high : low;
    out[start + 2 * i + 1] = bigEndian ? low : high;
  }
}

}  // namespace

DecodedIniText DecodeIniBytes(std::string_view bytes, const platform::TextCodec& ansi) {
  if (bytes.starts_with(kUtf8Bom)) {
    return {platform::DecodeFileName(bytes.substr(kUtf8Bom.size())), IniEncoding::Utf8};
  }
  if (bytes.starts_with(kUtf16LeBom)) {
    return {DecodeUtf16(bytes.substr(kUtf16LeBom.size()), false), IniEncoding::Utf16Le};
  }
  if (bytes.starts_with(kUtf16BeBom)) {
    return {DecodeUtf16(bytes.substr(kUtf16BeBom.size()), true), IniEncoding::Utf16Be};
  }
  if (ansi.IsUtf8()) return {platform::DecodeFileName(bytes), IniEncoding::Ansi};
  return {ansi.Decode(bytes), IniEncoding::Ansi};
}

std::string EncodeIniText(std::u16string_view text, IniEncoding encoding,
                          const platform::TextCodec& ansi) {
  std::string out;
  switch (encoding) {
    case IniEncoding::Utf8:
      out = kUtf8Bom;
      out += platform::EncodeFileName(text);
      break;
    case IniEncoding::Utf16Le:
      out = kUtf16LeBom;
      AppendUtf16(out, text, false);
      break;
    case IniEncoding::Utf16Be:
      out = kUtf16BeBom;
      AppendUtf16(out, text, true);
      break;
    case IniEncoding::Ansi:
      if (ansi.IsUtf8()) {
        out = kUtf8Bom;
        out += platform::EncodeFileName(text);
      } else {
        out = ansi.Encode(text);
      }
      break;
  }
  return out;
}

}  // namespace scanroll::settings
