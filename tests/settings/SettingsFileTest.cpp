// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "settings/SettingsFile.h"
#include "support/TempFolder.h"
#ifndef _WIN32
#include "support/SharedFolder.h"
#endif
#include "support/TestCodecs.h"

namespace scanroll::settings {
namespace {

using namespace std::string_literals;
using testsupport::Latin1Codec;
using testsupport::TempFolder;

// Loads and saves the settings file in a temporary folder and checks the outcome, the values and
// the bytes left on disk. Tests typically prepare what lies at IniPath(), call LoadSettings or
// SaveSettings, then look at the file again through folder_. Together they pin down that saving
// merges into what the file holds at that moment, keeps its encoding, and refuses to replace
// something that could not be read. The codec ansi_ goes into both calls, for files that carry no
// byte order mark.
class SettingsFileTest : public ::testing::Test {
 protected:
  std::u16string IniPath() const { return folder_.Text("scanroll.ini"); }

  TempFolder folder_;
  Latin1Codec ansi_;
};

TEST_F(SettingsFileTest, MissingFileGivesDefaults) {
  const LoadedSettings loaded = LoadSettings(IniPath(), ansi_);
  EXPECT_EQ(loaded.outcome, ReadOutcome::Missing);
  EXPECT_TRUE(loaded.values == Settings());
}

TEST_F(SettingsFileTest, SaveCreatesTheFileWithEveryKey) {
  Settings settings;
  // The "ö" tells the encodings apart: Latin-1 writes it as the single byte F6, UTF-8 would write
  // C3 B6.
  settings.filename = u"/home/j\u00F6rg/liste.txt";
  ASSERT_TRUE(SaveSettings(IniPath(), settings, ansi_).ok);
  const std::string bytes = folder_.ReadFile("scanroll.ini");
  EXPECT_TRUE(bytes.starts_with("[Config]\r\nDirectory=\r\nFilename=/home/j\xF6rg/liste.txt\r\n"));
  EXPECT_TRUE(bytes.ends_with("AttributesCol=4\r\n\r\n"));
  const LoadedSettings loaded = LoadSettings(IniPath(), ansi_);
  EXPECT_EQ(loaded.outcome, ReadOutcome::Read);
  EXPECT_TRUE(loaded.values == settings);
}

TEST_F(SettingsFileTest, SaveKeepsWhatTheFileHoldsNow) {
  folder_.WriteFile("scanroll.ini", "[Config]\r\nHidden=1\r\n");
  Settings settings = LoadSettings(IniPath(), ansi_).values;
  EXPECT_TRUE(settings.hidden);
  // Meanwhile another program adds a section of its own.
  folder_.WriteFile("scanroll.ini", "[Other]\r\nx=1\r\n[Config]\r\nHidden=1\r\n");
  settings.hidden = false;
  // The settings were loaded before [Other] appeared and know nothing of it, so the section
  // survives only if saving reads the file again first.
  ASSERT_TRUE(SaveSettings(IniPath(), settings, ansi_).ok);
  const std::string bytes = folder_.ReadFile("scanroll.ini");
  // Hidden stays where it stood and only its value changes; keys the file lacked, from Directory
  // on, follow it. An empty line now parts the sections.
  EXPECT_TRUE(bytes.starts_with("[Other]\r\nx=1\r\n\r\n[Config]\r\nHidden=0\r\nDirectory=\r\n"));
}

// A file in each encoding, saved: the mark and the encoding stay.
struct KeptEncodingCase {
  const char* name;
  // A std::string with its length, since UTF-16 text holds zero bytes at which a C string would
  // end.
  std::string bytes;   // "[Config]" "Hidden=1" in the encoding
  std::string prefix;  // how the written file begins: "[Config]" "Hidden=0"
};

// googletest finds this by argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const KeptEncodingCase& c, std::ostream* os) { *os << c.name; }

// Writes each 16-bit unit as two bytes, without a mark: "[" (005B) becomes 5B 00 in little endian
// and 00 5B in big endian. The cases put the mark in front themselves.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (const char16_t c : text) {
    const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class SettingsFileEncodingTest : public SettingsFileTest,
                                 public ::testing::WithParamInterface<KeptEncodingCase> {};

TEST_P(SettingsFileEncodingTest, SaveKeepsTheEncoding) {
  folder_.WriteFile("scanroll.ini", GetParam().bytes);
  Settings settings = LoadSettings(IniPath(), ansi_).values;
  EXPECT_TRUE(settings.hidden);
  settings.hidden = false;
  ASSERT_TRUE(SaveSettings(IniPath(), settings, ansi_).ok);
  EXPECT_TRUE(folder_.ReadFile("scanroll.ini").starts_with(GetParam().prefix));
}

// The last case has bare line feeds and expects CR LF back: the encoding is kept, the line ends
// are not.
INSTANTIATE_TEST_SUITE_P(
    Encodings, SettingsFileEncodingTest,
    ::testing::Values(
        KeptEncodingCase{"Utf8", "\xEF\xBB\xBF[Config]\r\nHidden=1\r\n",
                         "\xEF\xBB\xBF[Config]\r\nHidden=0\r\n"},
        KeptEncodingCase{"Utf16LittleEndian",
                         "\xFF\xFE" + Utf16(u"[Config]\r\nHidden=1\r\n", false),
                         "\xFF\xFE" + Utf16(u"[Config]\r\nHidden=0\r\n", false)},
        KeptEncodingCase{"Utf16BigEndian", "\xFE\xFF" + Utf16(u"[Config]\r\nHidden=1\r\n", true),
                         "\xFE\xFF" + Utf16(u"[Config]\r\nHidden=0\r\n", true)},
        KeptEncodingCase{"AnsiWithoutMark", "[Config]\nHidden=1\n", "[Config]\r\nHidden=0\r\n"}),
    [](const ::testing::TestParamInfo<KeptEncodingCase>& paramInfo) {
      // Test names may hold only letters, digits and underscores, and must differ within the
      // suite.
      return std::string(paramInfo.param.name);
    });

TEST_F(SettingsFileTest, FileThatCannotBeReadIsNotReplaced) {
  folder_.MakeFolder("scanroll.ini/inside");  // a folder where the file should be
  const LoadedSettings loaded = LoadSettings(IniPath(), ansi_);
  // Failed is kept apart from Missing: a missing file may be created by a save, an unreadable one
  // must stay as it is.
  EXPECT_EQ(loaded.outcome, ReadOutcome::Failed);
  EXPECT_FALSE(loaded.error.empty());
  EXPECT_TRUE(loaded.values == Settings());
  const SaveResult saved = SaveSettings(IniPath(), Settings(), ansi_);
  EXPECT_FALSE(saved.ok);
  // Only the head is compared, because the reason after it is the system's own text and varies.
  EXPECT_TRUE(
      saved.message.starts_with(u"Datei \"" + IniPath() + u"\" kann nicht erstellt werden. "));
  EXPECT_TRUE(std::filesystem::is_directory(folder_.Path() / "scanroll.ini" / "inside"));
}

// A file beyond the limit (a sparse one here: its zeros take no disk space)
// is neither read nor replaced at the end of the run.
TEST_F(SettingsFileTest, FileBeyondTheLimitIsNotReadNorReplaced) {
  const auto path = folder_.Path() / "scanroll.ini";
  { std::ofstream(path, std::ios::binary) << "[Config]\r\nHidden=1\r\n"; }
  // One byte over the limit. The inner block above has closed the stream by now, so its text is on
  // disk before the file grows.
  std::filesystem::resize_file(path, kMaxSettingsFileBytes + 1);
  const LoadedSettings loaded = LoadSettings(IniPath(), ansi_);
  EXPECT_EQ(loaded.outcome, ReadOutcome::TooLarge);
  EXPECT_EQ(loaded.error, u"größer als 64 MiB");
  // The file begins with a valid Hidden=1, so plain defaults show that not even its start was
  // used.
  EXPECT_TRUE(loaded.values == Settings());
  const SaveResult saved = SaveSettings(IniPath(), Settings(), ansi_);
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.message,
            u"Datei \"" + IniPath() + u"\" kann nicht erstellt werden. größer als 64 MiB");
  EXPECT_EQ(std::filesystem::file_size(path), kMaxSettingsFileBytes + 1);
}

TEST_F(SettingsFileTest, FileAtTheLimitIsRead) {
  const auto path = folder_.Path() / "scanroll.ini";
  std::string text = "[Config]\r\nHidden=1\r\n";
  // Padded with spaces to exactly the limit, which therefore still counts as allowed; the test
  // above takes one byte more.
  text.resize(kMaxSettingsFileBytes, ' ');
  { std::ofstream(path, std::ios::binary) << text; }
  const LoadedSettings loaded = LoadSettings(IniPath(), ansi_);
  EXPECT_EQ(loaded.outcome, ReadOutcome::Read);
  EXPECT_TRUE(loaded.values.hidden);
}

TEST_F(SettingsFileTest, SaveIntoMissingFolderReportsTheFile) {
  const std::u16string path = folder_.Text("gone/scanroll.ini");
  const SaveResult saved = SaveSettings(path, Settings(), ansi_);
  EXPECT_FALSE(saved.ok);
  const std::u16string head = u"Datei \"" + path + u"\" kann nicht erstellt werden. ";
  EXPECT_TRUE(saved.message.starts_with(head));
  EXPECT_GT(saved.message.size(), head.size());  // the system's reason follows
}

#ifndef _WIN32
// A settings folder that is shared (sticky, everyone may write: XDG_CONFIG_HOME
// in /tmp), where another user planted a link at the settings file: the file
// it leads to is not replaced, the save fails as any does.
TEST_F(SettingsFileTest, AnotherUsersLinkInASharedFolderIsNotReplaced) {
  // Giving a link to another user needs root, so other runs skip the test.
  if (!testsupport::CanPlantLinks()) GTEST_SKIP() << testsupport::kPlantingNeedsRoot;
  const auto shared = folder_.Path() / "tmp";
  // The target is a readable settings file outside the shared folder, so the refusal comes from
  // the link and not from the content.
  folder_.WriteFile("wichtig.txt", "[Config]\r\nHidden=1\r\n");
  ASSERT_TRUE(testsupport::MakeSharedFolder(shared));
  ASSERT_TRUE(testsupport::MakeLinkOwnedBy(folder_.At("wichtig.txt"), shared / "scanroll.ini",
                                           testsupport::kNobody));
  const std::u16string path = folder_.Text("tmp/scanroll.ini");
  const SaveResult saved = SaveSettings(path, Settings(), ansi_);
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.message, u"Datei \"" + path +
                               u"\" kann nicht erstellt werden. nicht ersetzt: eine Verknüpfung "
                               u"in einem gemeinsamen Verzeichnis, die einem anderen Benutzer "
                               u"gehört");
  EXPECT_EQ(folder_.ReadFile("wichtig.txt"), "[Config]\r\nHidden=1\r\n");
  // The link must survive as well: saving neither writes through it nor puts a new file in its
  // place.
  EXPECT_TRUE(std::filesystem::is_symlink(shared / "scanroll.ini"));
}
#endif

TEST_F(SettingsFileTest, NoPathReadsDefaultsAndWritesNothing) {
  EXPECT_EQ(LoadSettings(u"", ansi_).outcome, ReadOutcome::Missing);
  // An empty path is no error: the save reports success though there is no file to write.
  EXPECT_TRUE(SaveSettings(u"", Settings(), ansi_).ok);
}

TEST(CannotCreateMessageTest, NamesFileAndReason) {
  EXPECT_EQ(CannotCreateMessage(u"/x/scanroll.ini", u"Keine Berechtigung"),
            u"Datei \"/x/scanroll.ini\" kann nicht erstellt werden. Keine Berechtigung");
}

}  // namespace
}  // namespace scanroll::settings
