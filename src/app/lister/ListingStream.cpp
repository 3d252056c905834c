#include "app/lister/ListingStream.h"

#include <string>

#include "util/StringUtils.h"

namespace scanroll::lister {
namespace {

constexpr std::size_t kChunkUnits = 128 * 1024;

}  // namespace

bool StreamListing(const EntryList& list, const LayoutOptions& options, LayoutContext& context,
                   const platform::TextCodec& codec, platform::LineEnd lineEnd, bool bom,
                   const std::function<bool(std::string_view)>& write) {
  const std::u16string_view eol = lineEnd == platform::LineEnd::CrLf ? u"\r\n" : u"\n";
  std::u16string chunk;
  chunk.reserve(kChunkUnits + 4096);
  std::string bytes;
  if (bom && codec.IsUtf8()) bytes = "\xEF\xBB\xBF";

  // The walk of FillPreview: a header whenever the folder number changes, a
  // blank line before each header but the first, the file lines under it.
  EntryFormatter formatter(options, context);
  std::int32_t group = 0;
  std::u16string indent;
  for (const TFileInfo& entry : list) {
    if (entry.DirCount() != group) {
      indent = options.Indent ? StringUtils::Spaces(entry.DirLevel()) : std::u16string();
      if (!options.FoldersOnly && group > 0) chunk += eol;
      chunk += indent;
      chunk += u"==> ";
      chunk += entry.DirName();
      chunk += eol;
      group = entry.DirCount();
    }
    if (!options.FoldersOnly) {
      chunk += indent;
      formatter.Append(chunk, entry.FileInfo());
      chunk += eol;
    }
    if (chunk.size() >= kChunkUnits) {
      // Whole lines only: a surrogate pair is never cut in two.
      codec.AppendEncoded(chunk, bytes);
      chunk.clear();
      if (!write(bytes)) return false;
      bytes.clear();
    }
  }
  if (!chunk.empty()) codec.AppendEncoded(chunk, bytes);
  return write(bytes);
}

}  // namespace scanroll::lister
