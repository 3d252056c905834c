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

// The text listing, as the parts come: on threads with more than one job.
class TextWriter final : public listing::ListingWriter {
 public:
  TextWriter(const listing::LayoutOptions& options, listing::LayoutContext& context,
             const platform::TextCodec& codec, platform::LineEnd lineEnd, bool bom,
             std::function<bool(std::string_view)> write, int jobs)
      : options_(options),
        context_(context),
        codec_(codec),
        eol_(lineEnd == platform::LineEnd::CrLf ? u"\r\n" : u"\n"),
        write_(std::move(write)),
        jobs_(jobs),
        layout_(options, context.formats, jobs) {
    if (bom && codec.IsUtf8()) first_ = "\xEF\xBB\xBF";
  }

  bool Part(const listing::EntryList& list) override {
    if (jobs_ > 1) {
      return layout_.LayOut(
          list, [this] { return std::make_unique<EncodedChunk>(codec_, eol_); },
          [this](std::unique_ptr<listing::ListingChunk> chunk) {
            std::string& bytes = static_cast<EncodedChunk&>(*chunk).Bytes();
            if (!first_.empty()) bytes.insert(0, first_);
            first_.clear();
            wrote_ = true;
            return write_(bytes);
          });
    }
    std::u16string chunk;
    chunk.reserve(kChunkUnits + 4096);
    std::string& bytes = first_;
    const bool complete =
        LayOutListing(list, options_, context_, [&](std::u16string_view line, listing::LineKind) {
          chunk += line;
          chunk += eol_;
          if (chunk.size() < kChunkUnits) return true;
          // Whole lines only: a surrogate pair is never cut in two.
          codec_.AppendEncoded(chunk, bytes);
          chunk.clear();
          const bool written = write_(bytes);
          bytes.clear();
          return written;
        });
    if (!complete) return false;
    if (!chunk.empty()) codec_.AppendEncoded(chunk, bytes);
    return true;
  }

  // With one job the rest of the bytes; with more the mark alone where no
  // chunk came.
  bool Finish() override { return (jobs_ > 1 && wrote_) || write_(first_); }

 private:
  const listing::LayoutOptions options_;
  listing::LayoutContext& context_;
  const platform::TextCodec& codec_;
  std::u16string_view eol_;
  std::function<bool(std::string_view)> write_;
  int jobs_;
  listing::PartedLayout layout_;
  std::string first_;  // the mark before the first chunk; with one job the bytes not yet written
  bool wrote_ = false;
};

}  // namespace

bool StreamListing(const listing::EntryList& list, const listing::LayoutOptions& options,
                   listing::LayoutContext& context, const platform::TextCodec& codec,
                   platform::LineEnd lineEnd, bool bom,
                   const std::function<bool(std::string_view)>& write, int jobs) {
  TextWriter writer(options, context, codec, lineEnd, bom, write, jobs);
  return writer.Part(list) && writer.Finish();
}

std::unique_ptr<listing::ListingWriter> TextListingWriter(
    const listing::LayoutOptions& options, listing::LayoutContext& context,
    const platform::TextCodec& codec, platform::LineEnd lineEnd, bool bom,
    std::function<bool(std::string_view)> write, int jobs) {
  return std::make_unique<TextWriter>(options, context, codec, lineEnd, bom, std::move(write),
                                      jobs);
}

}  // namespace scanroll::lister
