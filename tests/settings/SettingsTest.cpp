// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "settings/IniEncoding.h"
#include "settings/Settings.h"
#include "support/FreshSettingsFile.h"
#include "support/TestCodecs.h"

namespace scanroll::settings {
namespace {

using listing::SizeMode;

// Checks that a settings model and section Config of an ini text turn into each other as expected.
// Reading is driven by a table that pairs config lines with the change they make to a default
// model, and whole models are compared, so a key that touches the wrong field fails too. Writing
// goes from a model through WriteSettings into an IniFile, whose text is compared directly, as
// encoded bytes, or by reading it back. Two PrintTo overloads make failures readable, and the last
// tests call ColumnValue and StoredMask directly on small values.
void PrintColumn(const char* name, const StoredColumn& c, std::ostream* os) {
  *os << " " << name << "=" << (c.shown ? "shown/" : "hidden/") << c.width;
}

}  // namespace

// Readable failure messages for whole models.
void PrintTo(const Settings& s, std::ostream* os) {
  // Each UTF-16 unit outside ASCII prints as one "?", so two texts that differ only in such
  // letters look alike in a failure message. The comparison itself works on the models and is not
  // affected.
  const auto text = [](const std::u16string& t) {
    std::string out;
    for (const char16_t c : t) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
  };
  *os << "{Directory=" << text(s.folder) << " Filename=" << text(s.filename)
      << " Filter=" << text(s.filter) << " FilterIndex=" << s.filterIndex << " Hidden=" << s.hidden
      << " System=" << s.system << " Subdirectories=" << s.subfolders
      << " SubDirLevels=" << s.depthLimit.value_or(kNoDepthLimit)
      << " OnlyDirectories=" << s.foldersOnly << " IndentDirectories=" << s.indentFolders
      << " SizeMode=" << static_cast<int>(s.sizeMode);
  // The labels here are the ini keys, not the field names: dateColumn, for one, is stored as
  // TimeStampCol.
  PrintColumn("NameCol", s.nameColumn, os);
  PrintColumn("SizeCol", s.sizeColumn, os);
  PrintColumn("TimeStampCol", s.dateColumn, os);
  PrintColumn("AttributesCol", s.attributesColumn, os);
  *os << " Totals=" << s.totals << " TotalsWithSubfolders=" << s.totalsWithSubfolders
      << " GitIgnore=" << s.gitIgnore << " OneFileSystem=" << s.oneFileSystem << "}";
}

namespace {

// The lines of section Config, and how the model read from them differs from
// the defaults.
struct KeyCase {
  // Also becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // Goes right after the section header. Several keys are parted by CR LF; the last line may go
  // without one.
  std::u16string configLines;
  // Applied to a default model. Null means that the lines must leave every default in place.
  std::function<void(Settings&)> expected;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so this one must stand in the unnamed
// namespace together with KeyCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// The instantiated suite runs under the prefix "Keys/", so the plain TEST cases that use the same
// suite name below are separate and do not use this fixture.
class SettingsReadTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SettingsReadTest, ReadsKey) {
  Settings expected;
  // An empty std::function throws when called, hence the check for the cases with nullptr.
  if (GetParam().expected) GetParam().expected(expected);
  EXPECT_EQ(ReadSettings(IniFile(u"[Config]\r\n" + GetParam().configLines)), expected);
}

// Numbers that can be read but lie outside their range move to its nearest end: SubDirLevels=20000
// gives 9999 and SizeMode=7 gives Decimal. Text that is no number, or one too large to hold,
// leaves the default instead, as "0x", "-" and the twenty nines do.
INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsReadTest,
    ::testing::Values(KeyCase{"NoKeysGiveDefaults", u"", nullptr},
                      KeyCase{"Directory", u"Directory=/data/Fotos",
                              [](Settings& s) { s.folder = u"/data/Fotos"; }},
                      KeyCase{"NetworkDirectoryDropped", u"Directory=\\\\server\\share\\x",
                              nullptr},
                      KeyCase{"BackslashesElsewhereKept", u"Directory=/a\\\\b",
                              [](Settings& s) { s.folder = u"/a\\\\b"; }},
                      KeyCase{"Filename", u"Filename=/home/u/liste.txt",
                              [](Settings& s) { s.filename = u"/home/u/liste.txt"; }},
                      KeyCase{"EmptyFilterIsNotTheDefault", u"Filter=",
                              [](Settings& s) { s.filter = u""; }},
                      KeyCase{"FilterIndexWithinItems", u"Filter=A|a|B|b|C|c\r\nFilterIndex=2",
                              [](Settings& s) {
                                s.filter = u"A|a|B|b|C|c";
                                // The index counts name and mask pairs from zero, so 2 is the last
                                // valid one for A|a, B|b, C|c; the cases with 5 and -2 fall back
                                // to the default index.
                                s.filterIndex = 2;
                              }},
                      KeyCase{"FilterIndexBeyondItems", u"Filter=A|a|B|b|C|c\r\nFilterIndex=5",
                              [](Settings& s) { s.filter = u"A|a|B|b|C|c"; }},
                      KeyCase{"FilterIndexNegative", u"Filter=A|a|B|b|C|c\r\nFilterIndex=-2",
                              [](Settings& s) { s.filter = u"A|a|B|b|C|c"; }},
                      KeyCase{"FilterIndexCheckedAgainstDefaultFilter", u"FilterIndex=1", nullptr},
                      KeyCase{"FilterIndexBeforeFilterInFile", u"FilterIndex=1\r\nFilter=A|a|B|b",
                              [](Settings& s) {
                                s.filter = u"A|a|B|b";
                                // The index can only be checked once the filter is known,
                                // whichever comes first in the file. Checked against the default
                                // filter, which has a single item, 1 would be dropped.
                                s.filterIndex = 1;
                              }},
                      KeyCase{"FilterIndexUnreadable", u"Filter=A|a|B|b\r\nFilterIndex=one",
                              [](Settings& s) { s.filter = u"A|a|B|b"; }},
                      KeyCase{"HiddenTwoIsTrue", u"Hidden=2", [](Settings& s) { s.hidden = true; }},
                      KeyCase{"HiddenHexIsTrue", u"Hidden=0x1",
                              [](Settings& s) { s.hidden = true; }},
                      KeyCase{"HiddenWordTrueIsDefault", u"Hidden=true", nullptr},
                      KeyCase{"HiddenWordYesIsDefault", u"Hidden=yes", nullptr},
                      KeyCase{"SystemOne", u"System=1", [](Settings& s) { s.system = true; }},
                      KeyCase{"SubdirectoriesOff", u"Subdirectories=0",
                              [](Settings& s) { s.subfolders = false; }},
                      KeyCase{"SubdirectoriesEmptyIsDefault", u"Subdirectories=", nullptr},
                      KeyCase{"SubDirLevels", u"SubDirLevels=3",
                              [](Settings& s) { s.depthLimit = 3; }},
                      KeyCase{"SubDirLevelsZero", u"SubDirLevels=0",
                              [](Settings& s) { s.depthLimit = 0; }},
                      KeyCase{"SubDirLevelsAboveRange", u"SubDirLevels=20000",
                              [](Settings& s) { s.depthLimit = 9999; }},
                      KeyCase{"SubDirLevelsBelowRange", u"SubDirLevels=-5", nullptr},
                      KeyCase{"SubDirLevelsHex", u"SubDirLevels=$10",
                              [](Settings& s) { s.depthLimit = 16; }},
                      KeyCase{"SubDirLevelsZeroXAlone", u"SubDirLevels=0x", nullptr},
                      KeyCase{"SubDirLevelsOverflow", u"SubDirLevels=99999999999999999999",
                              nullptr},
                      KeyCase{"OnlyDirectories", u"OnlyDirectories=1",
                              [](Settings& s) { s.foldersOnly = true; }},
                      KeyCase{"IndentDirectoriesOff", u"IndentDirectories=0",
                              [](Settings& s) { s.indentFolders = false; }},
                      KeyCase{"SizeModeBytes", u"SizeMode=0",
                              [](Settings& s) { s.sizeMode = SizeMode::Bytes; }},
                      KeyCase{"SizeModeAboveRange", u"SizeMode=7",
                              [](Settings& s) { s.sizeMode = SizeMode::Decimal; }},
                      KeyCase{"SizeModeBelowRange", u"SizeMode=-5",
                              [](Settings& s) { s.sizeMode = SizeMode::NoneChosen; }},
                      KeyCase{"SizeModeSignAlone", u"SizeMode=-", nullptr},
                      KeyCase{"NameColZeroHiddenWidthOne", u"NameCol=0",
                              [](Settings& s) {
                                // A column is stored as one number: its sign tells whether it is
                                // shown (negative) and its size is the width. Zero has no sign and
                                // no usable width, so it reads as hidden with the smallest width,
                                // 1.
                                s.nameColumn = {false, 1};
                              }},
                      KeyCase{"SizeColFarNegative", u"SizeCol=-150",
                              [](Settings& s) {
                                // Negative means shown, and the width 150 is cut to the largest,
                                // 99.
                                s.sizeColumn = {true, 99};
                              }},
                      KeyCase{"TimeStampColShown", u"TimeStampCol=-19",
                              [](Settings& s) { s.dateColumn = {true, 19}; }},
                      KeyCase{"AttributesColSmallestInteger", u"AttributesCol=-2147483648",
                              [](Settings& s) {
                                // The smallest 32-bit integer has no positive counterpart in that
                                // type, so a plain negation would overflow before the width could
                                // be cut to 99.
                                s.attributesColumn = {true, 99};
                              }},
                      KeyCase{"NameColUnreadable", u"NameCol=wide", nullptr},
                      KeyCase{"Totals", u"Totals=1", [](Settings& s) { s.totals = true; }},
                      KeyCase{"TotalsWithSubfolders", u"TotalsWithSubfolders=1",
                              [](Settings& s) { s.totalsWithSubfolders = true; }},
                      KeyCase{"GitIgnore", u"GitIgnore=1", [](Settings& s) { s.gitIgnore = true; }},
                      KeyCase{"OneFileSystem", u"OneFileSystem=1",
                              [](Settings& s) { s.oneFileSystem = true; }},
                      KeyCase{"TotalsAsAWordIsTheDefault", u"Totals=yes", nullptr},
                      KeyCase{"KeysInOtherLetterCase", u"hidden=1\r\nSUBDIRLEVELS=4",
                              [](Settings& s) {
                                s.hidden = true;
                                s.depthLimit = 4;
                              }},
                      KeyCase{"FirstOfRepeatedKeysWins", u"SizeMode=0\r\nSizeMode=2",
                              [](Settings& s) { s.sizeMode = SizeMode::Bytes; }},
                      KeyCase{"BlanksAroundEquals", u"  Filter =  Texte | *.txt  \r\n",
                              [](Settings& s) { s.filter = u"Texte | *.txt"; }}),
    [](const ::testing::TestParamInfo<KeyCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

// Hidden=1 stands in another section, and System=1 in a second section whose name differs only in
// case. Neither counts: the first Config section is the one read, even when it is empty.
TEST(SettingsReadTest, OtherSectionsAreNotRead) {
  EXPECT_EQ(ReadSettings(IniFile(u"[Other]\r\nHidden=1\r\n[Config]\r\n[config]\r\nSystem=1\r\n")),
            Settings());
}

// WalksTree must hold when either option is on. Here OnlyDirectories alone is enough, both off
// gives false, and the defaults give true.
TEST(SettingsReadTest, OnlyDirectoriesSetsTheFolderTreeMode) {
  const Settings s =
      ReadSettings(IniFile(u"[Config]\r\nSubdirectories=0\r\nOnlyDirectories=1\r\n"));
  EXPECT_FALSE(s.subfolders);  // both as stored, for the window's two boxes
  EXPECT_TRUE(s.foldersOnly);
  EXPECT_TRUE(s.WalksTree());
  EXPECT_FALSE(ReadSettings(IniFile(u"[Config]\r\nSubdirectories=0\r\n")).WalksTree());
  EXPECT_TRUE(Settings().WalksTree());
}

// The expected bytes come from the shared data file with its placeholder replaced by /tmp, so the
// environment variable SCANROLL_TEST_DATA must be set, or FreshSettingsFile throws.
TEST(SettingsWriteTest, FreshFileHoldsEveryKeyInOrder) {
  Settings settings;
  settings.folder = u"/tmp";
  IniFile ini;
  WriteSettings(settings, ini);
  EXPECT_EQ(EncodeIniText(ini.Text(), IniEncoding::Ansi, testsupport::Latin1Codec()),
            testsupport::FreshSettingsFile("/tmp"));
}

TEST(SettingsWriteTest, RewriteKeepsForeignSectionsAndKeysInOrder) {
  IniFile ini(
      u"written by hand\r\n"
      u"[Other]\r\n"
      u"; a comment\r\n"
      u"Colour = blue\r\n"
      u"\r\n"
      u"[config]\r\n"
      u"SIZEMODE=2\r\n"
      u"Foreign=kept\r\n"
      u"  hidden  =  2 \r\n"
      u"[Last]\r\n"
      u"x=1");
  Settings settings = ReadSettings(ini);
  EXPECT_TRUE(settings.hidden);
  EXPECT_EQ(settings.sizeMode, SizeMode::Decimal);
  settings.folder = u"/data";
  WriteSettings(settings, ini);
  // Known keys keep their place but take the writer's spelling and value: SIZEMODE becomes
  // SizeMode, and hidden = 2, read as true, becomes Hidden=1. Missing keys follow after the
  // section's last line. The section name stays [config], while the line before the first section
  // and the comment line are gone. NameCol=-20 is a shown column of width 20, SizeCol=10 a hidden
  // one of width 10.
  EXPECT_EQ(ini.Text(),
            u"[Other]\r\n"
            u"Colour=blue\r\n"
            u"\r\n"
            u"[config]\r\n"
            u"SizeMode=2\r\n"
            u"Foreign=kept\r\n"
            u"Hidden=1\r\n"
            u"Directory=/data\r\n"
            u"Filename=\r\n"
            u"Filter=alle (*.*)|*.*\r\n"
            u"FilterIndex=0\r\n"
            u"System=0\r\n"
            u"Subdirectories=1\r\n"
            u"SubDirLevels=-1\r\n"
            u"OnlyDirectories=0\r\n"
            u"IndentDirectories=1\r\n"
            u"NameCol=-20\r\n"
            u"SizeCol=10\r\n"
            u"TimeStampCol=16\r\n"
            u"AttributesCol=4\r\n"
            u"\r\n"
            u"[Last]\r\n"
            u"x=1\r\n"
            u"\r\n");
}

TEST(SettingsWriteTest, ReadBackGivesTheSameModel) {
  Settings settings;
  settings.folder = u"/home/j\u00F6rg/Bilder";
  settings.filename = u"/home/j\u00F6rg/liste.txt";
  settings.filter = u"Texte (*.txt)|*.txt|alle (*.*)|*.*";
  // Valid only because the filter above has two items; with a single one the index would read back
  // as 0 and the models would differ.
  settings.filterIndex = 1;
  settings.hidden = settings.system = true;
  settings.subfolders = false;
  settings.depthLimit = 9999;
  settings.foldersOnly = true;
  settings.indentFolders = false;
  settings.sizeMode = SizeMode::NoneChosen;
  settings.nameColumn = {false, 1};
  settings.sizeColumn = {true, 99};
  settings.dateColumn = {true, 16};
  settings.attributesColumn = {false, 7};
  settings.totals = true;
  IniFile ini;
  WriteSettings(settings, ini);
  // Parses the text into a new IniFile, so that the values must survive as text and not merely
  // inside the object that was written to.
  EXPECT_EQ(ReadSettings(IniFile(ini.Text())), settings);
}

// A folder name may hold a line break on Linux; it must not become keys.
TEST(SettingsWriteTest, DirectoryWithLineBreakAddsNoKeys) {
  Settings settings;
  // Written as it is, this would add a line Hidden=1 to the section and then open a section Other,
  // which would take in the keys written after Directory.
  settings.folder = u"/tmp/x\nHidden=1\n[Other]";
  IniFile ini;
  WriteSettings(settings, ini);
  const IniFile reread(ini.Text());
  // The folder must come back as the default, not shortened to /tmp/x.
  EXPECT_TRUE(ReadSettings(reread) == Settings());
  EXPECT_FALSE(reread.ValueExists(u"Other", u"Hidden"));
}

// A file written with the newer options off, as every file was before there
// were such options, stays byte for byte as it was
// (FreshFileHoldsEveryKeyInOrder); once a key is in the file it follows the
// option.
TEST(SettingsWriteTest, NewerKeysAreWrittenWhenOnOrAlreadyThere) {
  // Pointers to members let one loop run the same steps for each option beside its key.
  const std::pair<const char*, bool Settings::*> keys[] = {
      {"Totals", &Settings::totals},
      {"TotalsWithSubfolders", &Settings::totalsWithSubfolders},
      {"GitIgnore", &Settings::gitIgnore},
      {"OneFileSystem", &Settings::oneFileSystem}};
  for (const auto& [key, member] : keys) {
    SCOPED_TRACE(key);
    // Widens the key unit by unit, which is right for ASCII names only.
    const std::u16string name(key, key + std::char_traits<char>::length(key));
    Settings settings;
    settings.folder = u"/tmp";
    settings.*member = true;
    IniFile ini;
    WriteSettings(settings, ini);
    // The text ends with the last key's CR LF and then an empty line, another CR LF. Inserting two
    // bytes before the end therefore puts "Totals=1" between them.
    std::string expected = testsupport::FreshSettingsFile("/tmp");
    // The last key, before the empty line.
    expected.insert(expected.size() - 2, std::string(key) + "=1\r\n");
    EXPECT_EQ(EncodeIniText(ini.Text(), IniEncoding::Ansi, testsupport::Latin1Codec()), expected);
    settings.*member = false;
    // Writes into the same ini, which now holds the key: switching the option off must store 0,
    // not leave the old 1 or remove the key.
    WriteSettings(settings, ini);
    EXPECT_EQ(ini.ReadValue(kSection, name), u"0");

    // The same for a key that the writer did not put there. It stays ahead of Hidden, where it was
    // found; the missing keys follow, so only the start of the text is compared.
    IniFile handWritten(u"[Config]\r\n" + name + u"=1\r\nHidden=1\r\n");
    WriteSettings(Settings(), handWritten);
    EXPECT_TRUE(handWritten.Text().starts_with(u"[Config]\r\n" + name + u"=0\r\nHidden=0\r\n"));
  }
}

TEST(SettingsWriteTest, ColumnWidthOutsideTheRangeKeepsItsShownFlag) {
  // The width is raised to 1 before the sign is applied. A shown column of width 0 would otherwise
  // be stored as 0, which reads back as hidden.
  EXPECT_EQ(ColumnValue({true, 0}), -1);
  EXPECT_EQ(ColumnValue({false, 120}), 99);
}

// An item's mask is the second part of its pair: index 1 in Texte|*.txt|Bilder|*.jpg;*.png picks
// the fourth part, with its list of patterns left whole.
TEST(SettingsMaskTest, MaskOfTheStoredItem) {
  Settings settings;
  EXPECT_EQ(StoredMask(settings), u"*.*");
  settings.filter = u"Texte|*.txt|Bilder|*.jpg;*.png";
  settings.filterIndex = 1;
  EXPECT_EQ(StoredMask(settings), u"*.jpg;*.png");
  settings.filter = u"*.txt";  // no items: the filter box's mask is "*.*"
  settings.filterIndex = 0;
  EXPECT_EQ(StoredMask(settings), u"*.*");
  // One item whose mask is empty, still at index 0. It gives the empty mask, unlike a filter
  // without items, which gives "*.*".
  settings.filter = u"Leer|";
  EXPECT_EQ(StoredMask(settings), u"");
}

}  // namespace
}  // namespace scanroll::settings
