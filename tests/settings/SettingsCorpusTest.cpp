// SPDX-License-Identifier: GPL-3.0-or-later
// Every file of the committed corpus, and a few generated ones too large to
// commit, read through the settings reader: each must read without a crash
// or a hang, and every value must come out in its range.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "filter/FilterString.h"
#include "settings/IniEncoding.h"
#include "settings/Settings.h"
#include "support/TestCodecs.h"

namespace scanroll::settings {
namespace {

std::filesystem::path CorpusFolder() {
  const char* data = std::getenv("SCANROLL_TEST_DATA");
  return std::filesystem::path(data != nullptr ? data : "tests/data") / "settings-corpus";
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Settings ReadAsSettings(std::string_view bytes, const platform::TextCodec& ansi) {
  return ReadSettings(IniFile(DecodeIniBytes(bytes, ansi).text));
}

void ExpectInRange(const Settings& s) {
  const auto items = filter::ReadFilterItems(s.filter).masks.size();
  EXPECT_GE(s.filterIndex, 0);
  EXPECT_TRUE(s.filterIndex == 0 || static_cast<std::size_t>(s.filterIndex) < items);
  EXPECT_GE(s.depthLimit.value_or(0), 0);
  EXPECT_LE(s.depthLimit.value_or(0), kMaxDepthLimit);
  EXPECT_GE(static_cast<int>(s.sizeMode), kMinSizeMode);
  EXPECT_LE(static_cast<int>(s.sizeMode), kMaxSizeMode);
  for (const StoredColumn& column :
       {s.nameColumn, s.sizeColumn, s.dateColumn, s.attributesColumn}) {
    EXPECT_GE(column.width, kMinColumnWidth);
    EXPECT_LE(column.width, kMaxColumnWidth);
  }
  EXPECT_FALSE(s.folder.starts_with(u"\\\\"));
}

TEST(SettingsCorpusTest, EveryFileReads) {
  const testsupport::Latin1Codec latin1;
  const testsupport::Utf8Codec utf8;
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(CorpusFolder())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = ReadBytes(entry.path());
    for (const platform::TextCodec* ansi : {static_cast<const platform::TextCodec*>(&latin1),
                                            static_cast<const platform::TextCodec*>(&utf8)}) {
      const Settings settings = ReadAsSettings(bytes, *ansi);
      ExpectInRange(settings);
      // Files named "defaults-..." hold nothing readable: every key is its default.
      if (entry.path().filename().string().starts_with("defaults-")) {
        EXPECT_TRUE(settings == Settings());
      }
      // Written and read again, the model stays as it was.
      IniFile rewritten(DecodeIniBytes(bytes, *ansi).text);
      WriteSettings(settings, rewritten);
      EXPECT_TRUE(ReadSettings(IniFile(rewritten.Text())) == settings);
    }
  }
  EXPECT_GT(files, 0u) << "no corpus in " << CorpusFolder();
}

// 100 MB in one line, as a value, and a long line of junk.
TEST(SettingsCorpusTest, HundredMegabyteLine) {
  constexpr std::size_t kSize = 100u << 20;
  const testsupport::Utf8Codec utf8;
  std::string bytes = "[Config]\r\nFilename=";
  bytes.append(kSize, 'x');
  bytes += "\r\nHidden=1\r\n";
  {
    const Settings settings = ReadAsSettings(bytes, utf8);
    EXPECT_EQ(settings.filename.size(), kSize);
    EXPECT_TRUE(settings.hidden);
  }
  bytes.assign(kSize / 8, '[');
  EXPECT_TRUE(ReadAsSettings(bytes, utf8) == Settings());
}

}  // namespace
}  // namespace scanroll::settings
