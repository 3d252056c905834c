// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/ListingStream.h"

#include <string>

namespace scanroll::lister {
namespace {

constexpr std::size_t kChunkUnits = 128 * 1024;

}  // namespace

bool StreamListing(const listing::EntryList& list, const listing::LayoutOptions& options,
                   listing::LayoutContext& context, const platform::TextCodec& codec,
                   platform::LineEnd lineEnd, bool bom,
                   const std::function<bool(std::string_view)>& write) {
  const std::u16string_view eol = lineEnd == platform::LineEnd::CrLf ? u"\r\n" : u"\n";
  std::u16string chunk;
  chunk.reserve(kChunkUnits + 4096);
  std::string bytes;
  if (bom && codec.IsUtf8()) bytes = "\xEF\xBB\xBF";

  const bool complete = LayOutListing(list, options, context, [&](std::u16string_view line) {
    chunk += line;
    chunk += eol;
    if (chunk.size() < kChunkUnits) return true;
    // Whole lines only: a surrogate pair is never cut in two.
    codec.AppendEncoded(chunk, bytes);
    chunk.clear();
    const bool written = write(bytes);
    bytes.clear();
    return written;
  });
  if (!complete) return false;
  if (!chunk.empty()) codec.AppendEncoded(chunk, bytes);
  return write(bytes);
}

}  // namespace scanroll::lister
