// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/ListingStream.h"

#include <algorithm>
#include <memory>
#include <string>

namespace scanroll::lister {
namespace {

// With one job the bytes go to be written in pieces of about this size.
constexpr std::size_t kWriteBytes = 128 * 1024;
// A chunk of the threads' layout encodes its text in smaller pieces: a few
// dozen chunks are held at once, and each keeps its buffers until written.
constexpr std::size_t kChunkPieceUnits = 16 * 1024;

// Lines, each with the line end, encoded as they come: straight into the
// bytes where the codec encodes short texts cheaply (one pass, no copy),
// else gathered and encoded a piece of whole lines at a time, so that a
// surrogate pair is never cut in two.
class EncodedLines {
 public:
  EncodedLines(const platform::TextCodec& codec, std::u16string_view eol)
      : codec_(codec), eol_(eol), perUnit_(codec.MostBytesPerUnit()) {
    if (perUnit_ > 0) eolBytes_ = codec.Encode(eol);
  }

  void Add(std::u16string_view line) {
    if (perUnit_ == 0) {
      text_ += line;
      text_ += eol_;
      if (text_.size() >= kChunkPieceUnits) EncodeText();
      return;
    }
    const std::size_t most = line.size() * perUnit_ + eolBytes_.size();
    if (bytes_.size() - used_ < most) MakeRoom(most);
    char* out = codec_.EncodeTo(line, bytes_.data() + used_);
    for (const char c : eolBytes_) *out++ = c;
    used_ = static_cast<std::size_t>(out - bytes_.data());
  }
  // Bytes of no line: the byte-order mark.
  void Prepend(std::string_view bytes) {
    EncodeText();
    bytes_.insert(0, bytes);
    used_ += bytes.size();
  }
  // About how many bytes there are (text not encoded yet counts a unit as one).
  std::size_t Size() const { return used_ + text_.size(); }
  std::string_view Bytes() {
    EncodeText();
    return std::string_view(bytes_.data(), used_);
  }
  void Clear() {
    used_ = 0;
    text_.clear();
    if (perUnit_ == 0) bytes_.clear();
  }

 private:
  void EncodeText() {
    if (text_.empty()) return;
    bytes_.resize(used_);
    codec_.AppendEncoded(text_, bytes_);
    used_ = bytes_.size();
    text_.clear();
  }
  // The room is made once and kept: written bytes are not zeroed again.
  void MakeRoom(std::size_t most) {
    bytes_.resize(std::max(2 * bytes_.size(), used_ + most + 16 * 1024));
  }

  const platform::TextCodec& codec_;
  std::u16string_view eol_;
  std::size_t perUnit_;
  std::string eolBytes_;
  std::u16string text_;  // lines not encoded yet
  std::string bytes_;    // the first used_ of them encoded lines
  std::size_t used_ = 0;
};

// The encoded lines of one chunk of the listing.
class EncodedChunk final : public listing::ListingChunk {
 public:
  EncodedChunk(const platform::TextCodec& codec, std::u16string_view eol) : lines_(codec, eol) {}
  void AddLine(std::u16string_view line, listing::LineKind /*kind*/) override { lines_.Add(line); }
  // The last piece encoded still on the chunk's thread.
  void Finish() override { lines_.Bytes(); }
  EncodedLines& Lines() { return lines_; }

 private:
  EncodedLines lines_;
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
        layout_(options, context.formats, jobs),
        pending_(codec, eol_) {
    if (bom && codec.IsUtf8()) first_ = "\xEF\xBB\xBF";
    if (jobs_ <= 1) pending_.Prepend(first_);
  }

  bool Part(const listing::EntryList& list) override {
    if (jobs_ > 1) {
      return layout_.LayOut(
          list, [this] { return std::make_unique<EncodedChunk>(codec_, eol_); },
          [this](std::unique_ptr<listing::ListingChunk> chunk) {
            EncodedLines& lines = static_cast<EncodedChunk&>(*chunk).Lines();
            if (!first_.empty()) lines.Prepend(first_);
            first_.clear();
            wrote_ = true;
            return write_(lines.Bytes());
          });
    }
    return LayOutListing(list, options_, context_,
                         [this](std::u16string_view line, listing::LineKind) {
                           pending_.Add(line);
                           if (pending_.Size() < kWriteBytes) return true;
                           const bool written = write_(pending_.Bytes());
                           pending_.Clear();
                           return written;
                         });
  }

  // With one job the rest of the bytes; with more the mark alone where no
  // chunk came.
  bool Finish() override {
    if (jobs_ > 1) return wrote_ || write_(first_);
    return write_(pending_.Bytes());
  }

 private:
  const listing::LayoutOptions options_;
  listing::LayoutContext& context_;
  const platform::TextCodec& codec_;
  std::u16string_view eol_;
  std::function<bool(std::string_view)> write_;
  int jobs_;
  listing::PartedLayout layout_;
  std::string first_;     // the mark before the first chunk
  EncodedLines pending_;  // with one job: the bytes not yet written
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
