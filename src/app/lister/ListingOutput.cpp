// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/ListingOutput.h"

#include <functional>

#include "app/lister/InterruptCleanup.h"
#include "app/lister/ListingStream.h"
#include "app/lister/TestHooks.h"
#include "listing/CsvListing.h"
#include "listing/HtmlListing.h"
#include "listing/JsonLinesListing.h"
#include "platform/AtomicFile.h"
#include "platform/Console.h"
#include "platform/MessageCatalog.h"
#include "platform/SystemError.h"

namespace scanroll::lister {
namespace {

class StreamOutput final : public ListingOutput {
 public:
  StreamOutput(std::FILE* stream, const platform::TextCodec& charset)
      : stream_(stream), charset_(charset) {}

 protected:
  bool Write(std::string_view bytes) override {
    int error = 0;
    return platform::WriteBytes(stream_, bytes, charset_, error) || Failed(error);
  }
  bool Finish() override {
    int error = 0;
    return platform::FlushBytes(stream_, error) || Failed(error);
  }

 private:
  bool Failed(int error) {
    error_ = platform::TranslateFormatText("Standardausgabe kann nicht geschrieben werden: %s",
                                           platform::SystemErrorText(error));
    return false;
  }
  std::FILE* stream_;
  const platform::TextCodec& charset_;  // of the bytes, for a console that takes characters
};

// The file is opened only when the listing is written, after the walk, so that
// a temporary file in the listed tree never shows up in the listing itself.
class FileOutput final : public ListingOutput {
 public:
  explicit FileOutput(const std::u16string& path) : path_(path) {
    writer_.WatchTemporary(TrackTemporaryFile);
    // A folder that is missing, or a folder or read-only file as the target,
    // would only be found after the walk: tell at once.
    std::u16string reason;
    std::u16string refusedLink;
    if (!platform::CanReplaceFile(path, &reason, &refusedLink)) CannotCreate(reason, refusedLink);
  }

 protected:
  bool Write(std::string_view bytes) override {
    if (!opened_) {
      opened_ = true;
      if (!writer_.Open(path_)) return CannotCreate(writer_.Error(), writer_.RefusedLink());
      if (TemporaryFileTracked()) TestHookStopAtTemporaryFile();
    }
    return writer_.Write(bytes) || Failed();
  }
  bool Finish() override { return writer_.Commit() || Failed(); }

 private:
  // A link that is not followed is named itself, with the refusal as its
  // reason ("LINK: REASON", as an unreadable folder is named).
  bool CannotCreate(const std::u16string& reason, const std::u16string& refusedLink) {
    error_ = !refusedLink.empty()
                 ? refusedLink + u": " + reason
                 : platform::TranslateFormatText("Datei \"%s\" kann nicht erstellt werden. %s",
                                                 path_, reason);
    return false;
  }
  bool Failed() {
    error_ = platform::TranslateFormatText("Datei \"%s\" kann nicht geschrieben werden: %s", path_,
                                           writer_.Error());
    return false;
  }
  std::u16string path_;
  bool opened_ = false;
  platform::AtomicFileWriter writer_;
};

}  // namespace

std::unique_ptr<ListingOutput> ListingOutput::ToStream(std::FILE* stream, OutputFormat format) {
  // CSV and JSON Lines are UTF-8 whatever the system's character set.
  static const std::unique_ptr<platform::TextCodec> utf8 = platform::TextCodec::ForCharset("UTF-8");
  return std::make_unique<StreamOutput>(
      stream, format == OutputFormat::Text ? platform::TextCodec::System() : *utf8);
}

std::unique_ptr<ListingOutput> ListingOutput::ToFile(const std::u16string& path) {
  return std::make_unique<FileOutput>(path);
}

namespace {

// A format's writer whose Finish completes the output too.
class CompletingWriter final : public listing::ListingWriter {
 public:
  CompletingWriter(std::unique_ptr<listing::ListingWriter> format, std::function<bool()> complete)
      : format_(std::move(format)), complete_(std::move(complete)) {}
  bool Part(const listing::EntryList& part) override { return format_->Part(part); }
  bool Finish() override { return format_->Finish() && complete_(); }

 private:
  std::unique_ptr<listing::ListingWriter> format_;
  std::function<bool()> complete_;
};

}  // namespace

std::unique_ptr<listing::ListingWriter> ListingOutput::StartListing(
    const listing::LayoutOptions& layout, listing::LayoutContext& context, OutputFormat format,
    platform::LineEnd lineEnd, bool bom, std::u16string_view folder, int jobs) {
  auto write = [this](std::string_view bytes) { return Write(bytes); };
  std::unique_ptr<listing::ListingWriter> writer;
  switch (format) {
    case OutputFormat::Text:
      writer = TextListingWriter(layout, context, platform::TextCodec::System(), lineEnd, bom,
                                 write, jobs);
      break;
    case OutputFormat::Csv:
      writer = listing::CsvListingWriter(
          layout, listing::CsvOptions{listing::CsvSeparatorFor(context.formats), lineEnd, bom},
          jobs, write);
      break;
    case OutputFormat::JsonLines:
      writer = listing::JsonLinesListingWriter(layout, jobs, write);
      break;
    case OutputFormat::Html:
      writer = listing::HtmlListingWriter(
          layout,
          listing::HtmlOptions{std::u16string(folder), platform::CurrentFileTime(),
                               platform::CurrentMessagesLanguage()},
          context.formats, jobs, write);
      break;
  }
  return std::make_unique<CompletingWriter>(std::move(writer), [this] { return Finish(); });
}

bool ListingOutput::WriteListing(const listing::EntryList& list,
                                 const listing::LayoutOptions& layout,
                                 listing::LayoutContext& context, OutputFormat format,
                                 platform::LineEnd lineEnd, bool bom, std::u16string_view folder,
                                 int jobs) {
  // Even an empty listing is written: the file is created, perhaps holding the mark alone.
  const std::unique_ptr<listing::ListingWriter> writer =
      StartListing(layout, context, format, lineEnd, bom, folder, jobs);
  return writer->Part(list) && writer->Finish();
}

}  // namespace scanroll::lister
