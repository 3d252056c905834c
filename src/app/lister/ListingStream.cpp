// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/ListingStream.h"

#include <algorithm>
#include <memory>
#include <string>

namespace scanroll::lister {
namespace {

// A chunk of the threads' layout encodes its text in smaller pieces: a few
// dozen chunks are held at once, and each keeps its buffers until written.
constexpr std::size_t kChunkPieceUnits = 16 * 1024;
// The room first made for a chunk's bytes: about what the lines of a
// chunk's 1,024 entries take.
constexpr std::size_t kFirstRoom = 112 * 1024;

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
    char* out = Room(line.size() * perUnit_ + eolBytes_.size());
    out = codec_.EncodeTo(line, out);
    EndLine(out);
  }
  // Whether file lines can be written without their text (AddFileLine).
  bool WritesFileLines(const listing::EntryFormatter& formatter) const {
    return perUnit_ > 0 && codec_.EncodesAsFileNames() && formatter.WritesUtf8Lines();
  }
  // The file line of `entry` after `indent` (blanks), its name's bytes as
  // they are.
  void AddFileLine(std::u16string_view indent, const listing::ListedFile& entry,
                   listing::EntryFormatter& formatter) {
    char* out = Room(indent.size() + formatter.Utf8LineRoom(entry) + eolBytes_.size());
    out = std::fill_n(out, indent.size(), ' ');
    out = formatter.WriteUtf8Line(out, entry);
    EndLine(out);
  }
  // Bytes of no line before all others: the byte-order mark.
  void Prepend(std::string_view bytes) {
    EncodeText();
    auto fresh = std::unique_ptr<char[]>(new char[capacity_ + bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), fresh.get());
    std::copy(data_.get(), data_.get() + used_, fresh.get() + bytes.size());
    data_ = std::move(fresh);
    capacity_ += bytes.size();
    used_ += bytes.size();
  }
  std::string_view Bytes() {
    EncodeText();
    return std::string_view(data_.get(), used_);
  }

 private:
  // Where the next `most` bytes go. The room is never zeroed: only what is
  // written is read.
  char* Room(std::size_t most) {
    if (capacity_ - used_ < most) {
      const std::size_t capacity = std::max(2 * capacity_, used_ + most + kFirstRoom);
      auto fresh = std::unique_ptr<char[]>(new char[capacity]);
      std::copy(data_.get(), data_.get() + used_, fresh.get());
      data_ = std::move(fresh);
      capacity_ = capacity;
    }
    return data_.get() + used_;
  }
  void EndLine(char* out) {
    for (const char c : eolBytes_) *out++ = c;
    used_ = static_cast<std::size_t>(out - data_.get());
  }
  void EncodeText() {
    if (text_.empty()) return;
    std::string encoded;
    codec_.AppendEncoded(text_, encoded);
    text_.clear();
    std::copy(encoded.begin(), encoded.end(), Room(encoded.size()));
    used_ += encoded.size();
  }

  const platform::TextCodec& codec_;
  std::u16string_view eol_;
  std::size_t perUnit_;
  std::string eolBytes_;
  std::u16string text_;           // lines not encoded yet
  std::unique_ptr<char[]> data_;  // the first used_ bytes of it encoded lines
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
};

// The encoded lines of one chunk of the listing.
class EncodedChunk final : public listing::ListingChunk {
 public:
  EncodedChunk(const platform::TextCodec& codec, std::u16string_view eol) : lines_(codec, eol) {}
  void AddLine(std::u16string_view line, listing::LineKind /*kind*/) override { lines_.Add(line); }
  bool WritesFileLines(const listing::EntryFormatter& formatter) override {
    writesFileLines_ = lines_.WritesFileLines(formatter);
    return writesFileLines_;
  }
  void AddEntryLine(std::u16string_view line, listing::LineKind kind,
                    const listing::ListedFile& entry, listing::EntryFormatter& formatter) override {
    if (kind == listing::LineKind::File && writesFileLines_) {
      lines_.AddFileLine(line, entry, formatter);
    } else {
      lines_.Add(line);
    }
  }
  // The last piece encoded still on the chunk's thread.
  void Finish() override { lines_.Bytes(); }
  EncodedLines& Lines() { return lines_; }

 private:
  EncodedLines lines_;
  bool writesFileLines_ = false;
};

// The text listing, as the parts come: on threads with more than one job.
class TextWriter final : public listing::ListingWriter {
 public:
  TextWriter(const listing::LayoutOptions& options, listing::LayoutContext& context,
             const platform::TextCodec& codec, platform::LineEnd lineEnd, bool bom,
             std::function<bool(std::string_view)> write, int jobs)
      : codec_(codec),
        eol_(lineEnd == platform::LineEnd::CrLf ? u"\r\n" : u"\n"),
        write_(std::move(write)),
        layout_(options, context.formats, jobs) {
    if (bom && codec.IsUtf8()) first_ = "\xEF\xBB\xBF";
  }

  // With one job the chunks are made on this thread, one after another.
  bool Part(const listing::EntryList& list) override {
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

  // The mark alone where no chunk came.
  bool Finish() override { return wrote_ || write_(first_); }

 private:
  const platform::TextCodec& codec_;
  std::u16string_view eol_;
  std::function<bool(std::string_view)> write_;
  listing::PartedLayout layout_;
  std::string first_;  // the mark before the first chunk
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
