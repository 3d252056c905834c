// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/ListingStream.h"

#include <memory>
#include <string>

namespace scanroll::lister {
namespace {

constexpr std::size_t kChunkUnits = 128 * 1024;
// A chunk of the threads' layout encodes its text in smaller pieces: a few
// dozen chunks are held at once, and each keeps its buffers until written.
constexpr std::size_t kChunkPieceUnits = 16 * 1024;

// The encoded lines of one chunk of the listing.
class EncodedChunk final : public listing::ListingChunk {
 public:
  EncodedChunk(const platform::TextCodec& codec, std::u16string_view eol)
      : codec_(codec), eol_(eol) {}
  void AddLine(std::u16string_view line, listing::LineKind /*kind*/) override {
    text_ += line;
    text_ += eol_;
    if (text_.size() >= kChunkPieceUnits) Finish();
  }
  // Whole lines only: a surrogate pair is never cut in two.
  void Finish() override {
    codec_.AppendEncoded(text_, bytes_);
    text_.clear();
  }
  std::string& Bytes() { return bytes_; }

 private:
  const platform::TextCodec& codec_;
  std::u16string_view eol_;
  std::u16string text_;
  std::string bytes_;
};

}  // namespace

bool StreamListing(const listing::EntryList& list, const listing::LayoutOptions& options,
                   listing::LayoutContext& context, const platform::TextCodec& codec,
                   platform::LineEnd lineEnd, bool bom,
                   const std::function<bool(std::string_view)>& write, int jobs) {
  const std::u16string_view eol = lineEnd == platform::LineEnd::CrLf ? u"\r\n" : u"\n";
  if (jobs > 1) {
    std::string first;
    if (bom && codec.IsUtf8()) first = "\xEF\xBB\xBF";
    bool wrote = false;
    const bool complete = listing::LayOutListingInChunks(
        list, options, context.formats, jobs,
        [&] { return std::make_unique<EncodedChunk>(codec, eol); },
        [&](std::unique_ptr<listing::ListingChunk> chunk) {
          std::string& bytes = static_cast<EncodedChunk&>(*chunk).Bytes();
          if (!first.empty()) bytes.insert(0, first);
          first.clear();
          wrote = true;
          return write(bytes);
        });
    if (!complete) return false;
    return wrote || write(first);
  }
  std::u16string chunk;
  chunk.reserve(kChunkUnits + 4096);
  std::string bytes;
  if (bom && codec.IsUtf8()) bytes = "\xEF\xBB\xBF";

  const bool complete =
      LayOutListing(list, options, context, [&](std::u16string_view line, listing::LineKind) {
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
