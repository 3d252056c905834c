// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/ListingOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/lister/InterruptCleanup.h"
#include "app/lister/ListingStream.h"
#include "app/lister/TestHooks.h"
#include "listing/CsvListing.h"
#include "listing/JsonLinesListing.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "platform/MessageCatalog.h"
#include "platform/SystemError.h"

namespace scanroll::lister {
namespace {

// Carries a listing's bytes either to an open stream or to a file that is replaced as a whole.
// WriteListing picks the writer for the format and gives it a callback into the virtual Write;
// Finish follows only if that writer reports success. A failing Write or Finish stores its message
// in error_ and returns false, and Ok() and ErrorMessage() read that same string. The file form
// tests its target in the constructor, so Ok() can already be false before anything is written.
class StreamOutput final : public ListingOutput {
 public:
  explicit StreamOutput(std::FILE* stream) : stream_(stream) {}

 protected:
  bool Write(std::string_view bytes) override {
    // An empty piece succeeds without touching the stream; StreamListing may hand one over for an
    // empty listing.
    if (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size()) {
      return true;
    }
    return Failed();
  }
  bool Finish() override {
    // Buffered bytes may reach the system only here, so a full disk can first show at the flush;
    // ferror also catches an error left by an earlier write.
    return (std::fflush(stream_) == 0 && !std::ferror(stream_)) || Failed();
  }

 private:
  bool Failed() {
    // EIO stands in when errno is zero, so that the message still gives a reason.
    const int error = errno != 0 ? errno : EIO;
    error_ = platform::TranslateFormatText("Standardausgabe kann nicht geschrieben werden: %s",
                                           platform::SystemErrorText(error));
    return false;
  }
  std::FILE* stream_;
};

// The file is opened only when the listing is written, after the walk, so that
// a temporary file in the listed tree never shows up in the listing itself.
class FileOutput final : public ListingOutput {
 public:
  explicit FileOutput(const std::u16string& path) : path_(path) {
    // Set before Open can run, so that the interrupt cleanup is told of the temporary file.
    writer_.WatchTemporary(TrackTemporaryFile);
    // A folder that is missing, or a folder or read-only file as the target,
    // would only be found after the walk: tell at once.
    const std::string name = platform::EncodeFileName(path);
    // "a.txt" gives ".", "/a.txt" gives "/" and "out/a.txt" gives "out"; the root needs its own
    // case because substr would leave an empty name.
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : name.substr(0, slash);
    struct stat st;
    int error = 0;
    if (stat(folder.c_str(), &st) != 0) {
      error = errno;
    } else if (!S_ISDIR(st.st_mode)) {
      error = ENOTDIR;
    } else if (access(folder.c_str(), W_OK | X_OK) != 0) {
      error = errno;
    } else if (stat(name.c_str(), &st) == 0) {
      // A target that stat cannot find leaves error at 0: a file yet to be created is no failure.
      if (S_ISDIR(st.st_mode)) {
        error = EISDIR;
      } else if (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
        // The owner's write bit is tested by itself because access() lets root write even to a
        // read-only file.
        error = EACCES;  // a read-only file is not replaced
      } else if (S_ISREG(st.st_mode) && access(name.c_str(), W_OK) != 0) {
        error = errno;
      }
    }
    // The result is of no use in a constructor; the message left in error_ makes Ok() false.
    if (error != 0) CannotCreate(platform::SystemErrorText(error));
  }

 protected:
  bool Write(std::string_view bytes) override {
    if (!opened_) {
      // Set before the attempt, so a failed Open is not tried again by a later Write.
      opened_ = true;
      if (!writer_.Open(path_)) return CannotCreate(writer_.Error());
      if (TemporaryFileTracked()) TestHookStopAtTemporaryFile();
    }
    return writer_.Write(bytes) || Failed();
  }
  // The target is replaced here. Commit relies on an earlier Write having opened the file, which
  // is why StreamListing calls its writer even when there are no bytes.
  bool Finish() override { return writer_.Commit() || Failed(); }

 private:
  bool CannotCreate(const std::u16string& reason) {
    error_ =
        platform::TranslateFormatText("Datei \"%s\" kann nicht erstellt werden. %s", path_, reason);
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

std::unique_ptr<ListingOutput> ListingOutput::ToStream(std::FILE* stream) {
  return std::make_unique<StreamOutput>(stream);
}

std::unique_ptr<ListingOutput> ListingOutput::ToFile(const std::u16string& path) {
  return std::make_unique<FileOutput>(path);
}

bool ListingOutput::WriteListing(const listing::EntryList& list,
                                 const listing::LayoutOptions& layout,
                                 listing::LayoutContext& context, OutputFormat format,
                                 platform::LineEnd lineEnd, bool bom, int jobs) {
  const auto write = [this](std::string_view bytes) { return Write(bytes); };
  // Even an empty listing is written: the file is created, perhaps holding the mark alone.
  bool written = false;
  switch (format) {
    case OutputFormat::Text:
      written = StreamListing(list, layout, context, platform::TextCodec::System(), lineEnd, bom,
                              write, jobs);
      break;
    case OutputFormat::Csv:
      written = listing::WriteCsvListing(
          list, layout,
          listing::CsvOptions{listing::CsvSeparatorFor(context.formats), lineEnd, bom}, jobs,
          write);
      break;
    case OutputFormat::JsonLines:
      written = listing::WriteJsonLinesListing(list, layout, jobs, write);
      break;
  }
  // After a failed write Finish is skipped: a file is not committed, and the first error message
  // is not overwritten.
  return written && Finish();
}

}  // namespace scanroll::lister
