// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the settings file: reading must neither crash nor hang, the
// values must come out in their ranges, and what is written back must read
// as the same options.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "filter/FilterString.h"
#include "platform/TextCodec.h"
#include "settings/IniEncoding.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace {

using namespace scanroll;
using namespace scanroll::settings;

void CheckRanges(const Settings& s) {
  const std::size_t items = filter::ReadFilterItems(s.filter).masks.size();
  SCANROLL_FUZZ_CHECK(s.filterIndex == 0 ||
                      (s.filterIndex > 0 && static_cast<std::size_t>(s.filterIndex) < items));
  SCANROLL_FUZZ_CHECK(!s.depthLimit || (*s.depthLimit >= 0 && *s.depthLimit <= kMaxDepthLimit));
  const int sizeMode = static_cast<int>(s.sizeMode);
  SCANROLL_FUZZ_CHECK(sizeMode >= kMinSizeMode && sizeMode <= kMaxSizeMode);
  for (const StoredColumn& c : {s.nameColumn, s.sizeColumn, s.dateColumn, s.attributesColumn}) {
    SCANROLL_FUZZ_CHECK(c.width >= kMinColumnWidth && c.width <= kMaxColumnWidth);
  }
}

// One run of the reader and the writer with `ansi` as the legacy set.
void ReadAndRewrite(std::string_view bytes, const platform::TextCodec& ansi, bool lossless) {
  const DecodedIniText decoded = DecodeIniBytes(bytes, ansi);
  IniFile ini(decoded.text);
  const Settings settings = ReadSettings(ini);
  CheckRanges(settings);

  // The normalised text reads back as itself.
  const std::u16string normalised = ini.Text();
  SCANROLL_FUZZ_CHECK(IniFile(normalised).Text() == normalised);

  // Saved and loaded again: the same options. A set that cannot hold every
  // character substitutes some, so only the lossless ones must match.
  WriteSettings(settings, ini);
  const std::string written = EncodeIniText(ini.Text(), decoded.encoding, ansi);
  const DecodedIniText reread = DecodeIniBytes(written, ansi);
  if (decoded.encoding != IniEncoding::Ansi || lossless) {
    SCANROLL_FUZZ_CHECK(ReadSettings(IniFile(reread.text)) == settings);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<platform::TextCodec> utf8 = platform::TextCodec::ForCharset("UTF-8");
  static const std::unique_ptr<platform::TextCodec> latin1 =
      platform::TextCodec::ForCharset("ISO-8859-1");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadAndRewrite(bytes, platform::TextCodec::System(), platform::TextCodec::System().IsUtf8());
  ReadAndRewrite(bytes, *utf8, true);
  ReadAndRewrite(bytes, *latin1, true);
  return 0;
}
