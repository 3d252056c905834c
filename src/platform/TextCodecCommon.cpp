// SPDX-License-Identifier: GPL-3.0-or-later
// What the codecs of every system share: the listing's bytes.
#include <algorithm>

#include "platform/TextCodec.h"

namespace scanroll::platform {

void TextCodec::AppendEncoded(std::u16string_view text, std::string& out) const {
  out += Encode(text);
}

char* TextCodec::EncodeTo(std::u16string_view text, char* out) const {
  const std::string bytes = Encode(text);
  return std::copy(bytes.begin(), bytes.end(), out);
}

std::string EncodeListing(const std::vector<std::u16string>& lines, const TextCodec& codec,
                          LineEnd lineEnd, bool bom) {
  const std::u16string_view eol = lineEnd == LineEnd::CrLf ? u"\r\n" : u"\n";
  std::size_t total = 0;
  for (const auto& line : lines) total += line.size() + eol.size();

  std::string out;
  out.reserve(total + 3);
  if (bom && codec.IsUtf8()) out = "\xEF\xBB\xBF";
  // Whole lines go to the codec in chunks: few calls, bounded extra memory,
  // and a surrogate pair is never cut in two.
  constexpr std::size_t kChunk = 64 * 1024;
  std::u16string chunk;
  chunk.reserve(std::min(total, kChunk) + 256);
  for (const auto& line : lines) {
    chunk += line;
    chunk += eol;
    if (chunk.size() >= kChunk) {
      codec.AppendEncoded(chunk, out);
      chunk.clear();
    }
  }
  if (!chunk.empty()) codec.AppendEncoded(chunk, out);
  return out;
}

}  // namespace scanroll::platform
