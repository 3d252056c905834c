#include "app/lister/ListingOutput.h"

#include <cerrno>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/SystemError.h"

namespace scanroll::lister {
namespace {

// Lines are encoded and written in batches, so that the listing's bytes never
// exist whole beside its lines.
constexpr std::size_t kBatchUnits = 256 * 1024;

class StreamOutput final : public ListingOutput {
 public:
  explicit StreamOutput(std::FILE* stream) : stream_(stream) {}

 protected:
  bool Write(std::string_view bytes) override {
    if (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size()) {
      return true;
    }
    return Failed();
  }
  bool Finish() override {
    return (std::fflush(stream_) == 0 && !std::ferror(stream_)) || Failed();
  }

 private:
  bool Failed() {
    const int error = errno != 0 ? errno : EIO;
    error_ = u"Standardausgabe kann nicht geschrieben werden: " + platform::SystemErrorText(error);
    return false;
  }
  std::FILE* stream_;
};

class FileOutput final : public ListingOutput {
 public:
  explicit FileOutput(const std::u16string& path) : path_(path) {
    if (!writer_.Open(path)) {
      error_ = u"Datei \"" + path_ + u"\" kann nicht erstellt werden. " + writer_.Error();
    }
  }

 protected:
  bool Write(std::string_view bytes) override { return writer_.Write(bytes) || Failed(); }
  bool Finish() override { return writer_.Commit() || Failed(); }

 private:
  bool Failed() {
    error_ = u"Datei \"" + path_ + u"\" kann nicht geschrieben werden: " + writer_.Error();
    return false;
  }
  std::u16string path_;
  platform::AtomicFileWriter writer_;
};

}  // namespace

std::unique_ptr<ListingOutput> ListingOutput::ToStream(std::FILE* stream) {
  return std::make_unique<StreamOutput>(stream);
}

std::unique_ptr<ListingOutput> ListingOutput::ToFile(const std::u16string& path) {
  return std::make_unique<FileOutput>(path);
}

bool ListingOutput::WriteListing(const EntryList& list, const LayoutOptions& layout,
                                 LayoutContext& context, platform::LineEnd lineEnd, bool bom) {
  const platform::TextCodec& codec = platform::TextCodec::System();
  std::vector<std::u16string> lines = FillPreview(list, layout, context);
  if (lines.empty()) return Write(platform::EncodeListing({}, codec, lineEnd, bom)) && Finish();

  std::vector<std::u16string> batch;
  std::size_t units = 0;
  bool first = true;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    units += lines[i].size() + 2;
    batch.push_back(std::move(lines[i]));
    if (units < kBatchUnits && i + 1 < lines.size()) continue;
    if (!Write(platform::EncodeListing(batch, codec, lineEnd, bom && first))) return false;
    first = false;
    batch.clear();
    units = 0;
  }
  return Finish();
}

}  // namespace scanroll::lister
