// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParseCommandLine.h"
#include "app/lister/ListerOptions.h"
#include "app/lister/StoredOptions.h"
#include "support/TempFolder.h"

namespace scanroll::lister {
namespace {

using testsupport::Parse;
using testsupport::TempFolder;

// Checks the way from saved settings to the options the lister runs with. OptionsFromSettings
// turns a Settings value into ListerOptions. LoadStoredOptions does the same from an ini file,
// either a named one, which must be readable, or a default one, which may be absent. Parse then
// lays command-line options over stored ones passed to it. The files and folders the tests need
// are made in a TempFolder.
TEST(OptionsFromSettingsTest, EveryStoredOptionIsTaken) {
  // The folder has to exist on disk, since OptionsFromSettings drops one that it cannot find as a
  // folder.
  TempFolder folder;
  settings::Settings stored;
  stored.folder = folder.Text();
  stored.filename = u"/nicht/die/ausgabe.txt";
  stored.filter = u"Texte (*.txt)|*.txt|Bilder|*.jpg;*.png";
  // The index counts from zero over description and mask pairs: 0 would be "Texte (*.txt)" with
  // *.txt, 1 is "Bilder" with *.jpg;*.png.
  stored.filterIndex = 1;
  stored.hidden = stored.system = true;
  stored.subfolders = false;
  stored.depthLimit = 3;
  stored.foldersOnly = true;
  stored.indentFolders = false;
  stored.sizeMode = listing::SizeMode::Decimal;
  stored.nameColumn = {false, 30};
  stored.sizeColumn = {true, 12};
  stored.dateColumn = {true, 19};
  stored.attributesColumn = {true, 5};
  stored.totals = true;
  stored.totalsWithSubfolders = true;
  stored.gitIgnore = true;
  stored.oneFileSystem = true;

  const ListerOptions o = OptionsFromSettings(stored);
  EXPECT_EQ(o.folder, folder.Text());
  EXPECT_EQ(o.mask, u"*.jpg;*.png");
  EXPECT_FALSE(o.subfolders);
  EXPECT_TRUE(o.foldersOnly);
  // The tree must be walked although subfolders is false: a listing of folders only still has to
  // find them.
  EXPECT_TRUE(o.WalksTree());
  EXPECT_EQ(o.depthLimit, 3);
  EXPECT_TRUE(o.hidden);
  EXPECT_TRUE(o.system);
  EXPECT_FALSE(o.layout.indentFolders);
  EXPECT_EQ(o.layout.sizeMode, listing::SizeMode::Decimal);
  EXPECT_FALSE(o.layout.name.shown);
  EXPECT_EQ(o.layout.name.width, 30);
  EXPECT_TRUE(o.layout.size.shown);
  EXPECT_EQ(o.layout.size.width, 12);
  EXPECT_TRUE(o.layout.date.shown);
  EXPECT_EQ(o.layout.date.width, 19);
  EXPECT_TRUE(o.layout.attributes.shown);
  EXPECT_EQ(o.layout.attributes.width, 5);
  EXPECT_TRUE(o.layout.totals);
  EXPECT_TRUE(o.layout.totalsWithSubfolders);
  EXPECT_TRUE(o.gitIgnore);
  EXPECT_TRUE(o.oneFileSystem);
  // The settings do hold a filename, but it must not become the output.
  EXPECT_FALSE(o.output.has_value());
  EXPECT_TRUE(o.selected.empty());
}

TEST(OptionsFromSettingsTest, DefaultsAreTheListersDefaults) {
  // Settings and ListerOptions each bring their own defaults. Changing one side alone for a field
  // compared below makes this test fail.
  const ListerOptions fromDefaults = OptionsFromSettings({});
  const ListerOptions defaults;
  EXPECT_EQ(fromDefaults.folder, defaults.folder);
  EXPECT_EQ(fromDefaults.mask, defaults.mask);
  EXPECT_EQ(fromDefaults.subfolders, defaults.subfolders);
  EXPECT_EQ(fromDefaults.depthLimit, defaults.depthLimit);
  EXPECT_EQ(fromDefaults.layout.name.shown, defaults.layout.name.shown);
  EXPECT_EQ(fromDefaults.layout.name.width, defaults.layout.name.width);
  EXPECT_EQ(fromDefaults.layout.sizeMode, defaults.layout.sizeMode);
  EXPECT_EQ(fromDefaults.layout.totals, defaults.layout.totals);
  EXPECT_EQ(fromDefaults.gitIgnore, defaults.gitIgnore);
  EXPECT_EQ(fromDefaults.oneFileSystem, defaults.oneFileSystem);
}

TEST(OptionsFromSettingsTest, FolderThatIsGoneIsPassedOver) {
  TempFolder folder;
  settings::Settings stored;
  stored.folder = folder.Text("fehlt");
  EXPECT_FALSE(OptionsFromSettings(stored).folder.has_value());
  // Something now exists at the path, but it is a file, so existence alone must not be enough.
  folder.WriteFile("datei", "x");
  stored.folder = folder.Text("datei");
  EXPECT_FALSE(OptionsFromSettings(stored).folder.has_value());
}

TEST(OptionsFromSettingsTest, FilterWithoutItemsListsEverything) {
  settings::Settings stored;
  // Without a separator the text holds no pair of description and mask, so there is no item to
  // choose and the mask falls back to *.* instead of *.txt.
  stored.filter = u"*.txt";
  EXPECT_EQ(OptionsFromSettings(stored).mask, u"*.*");
}

// googletest builds a new fixture object for each test, so the ini files one test writes are not
// there for the next.
class LoadStoredOptionsTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(LoadStoredOptionsTest, NamedFileIsRead) {
  // A negative column number still gives a shown column, with 12 and not -12 as its width.
  folder_.WriteFile("eigene.ini", "[Config]\r\nSizeCol=-12\r\nSubdirectories=0\r\n");
  const StoredOptions stored = LoadStoredOptions(folder_.Text("eigene.ini"), u"");
  ASSERT_TRUE(stored.ok);
  EXPECT_TRUE(stored.options.layout.size.shown);
  EXPECT_EQ(stored.options.layout.size.width, 12);
  EXPECT_FALSE(stored.options.subfolders);
}

TEST_F(LoadStoredOptionsTest, NamedFileWinsOverTheDefaultFile) {
  folder_.WriteFile("eigene.ini", "[Config]\r\nHidden=1\r\n");
  // The two files set different keys on purpose: if they were merged, system would come out true
  // as well.
  folder_.WriteFile("scanroll.ini", "[Config]\r\nSystem=1\r\n");
  const StoredOptions stored =
      LoadStoredOptions(folder_.Text("eigene.ini"), folder_.Text("scanroll.ini"));
  ASSERT_TRUE(stored.ok);
  EXPECT_TRUE(stored.options.hidden);
  EXPECT_FALSE(stored.options.system);
}

TEST_F(LoadStoredOptionsTest, NamedFileThatCannotBeReadIsAnError) {
  const std::u16string missing = folder_.Text("fehlt.ini");
  const StoredOptions gone = LoadStoredOptions(missing, u"");
  EXPECT_FALSE(gone.ok);
  // Only the start of the message is compared, up to the colon; the reason after it is left open.
  EXPECT_TRUE(gone.error.starts_with(u"Einstellungsdatei \"" + missing +
                                     u"\" kann nicht gelesen werden: "));
  EXPECT_FALSE(LoadStoredOptions(folder_.Text(), u"").ok);  // a folder
}

TEST_F(LoadStoredOptionsTest, DefaultFileMissingOrUnreadableGivesDefaults) {
  // A missing file, a folder in place of a file and an empty path. Each is harmless here, whereas
  // a missing file or a folder named by the user is an error in the test above.
  for (const std::u16string& file :
       {folder_.Text("scanroll.ini"), folder_.Text(), std::u16string()}) {
    const StoredOptions stored = LoadStoredOptions(std::nullopt, file);
    EXPECT_TRUE(stored.ok);
    EXPECT_EQ(stored.options.mask, u"*.*");
    EXPECT_TRUE(stored.options.subfolders);
  }
}

TEST_F(LoadStoredOptionsTest, DefaultFileIsRead) {
  // No filter index is given, and the mask of the only item is taken.
  folder_.WriteFile("scanroll.ini", "[Config]\r\nFilter=Texte|*.txt\r\n");
  const StoredOptions stored = LoadStoredOptions(std::nullopt, folder_.Text("scanroll.ini"));
  ASSERT_TRUE(stored.ok);
  EXPECT_EQ(stored.options.mask, u"*.txt");
}

TEST(SettingsOptionTest, AsksForTheWindowsFileOrANamedOne) {
  EXPECT_FALSE(Parse({}).options.useSettings);
  // Without "=" the option only switches the settings on; settingsFile stays empty, which leaves
  // the choice of file to the caller.
  const ParseResult window = Parse({"--settings"});
  ASSERT_EQ(window.action, Action::Run);
  EXPECT_TRUE(window.options.useSettings);
  EXPECT_FALSE(window.options.settingsFile.has_value());
  const ParseResult named = Parse({"--settings=/x/eigene.ini", "ordner"});
  ASSERT_EQ(named.action, Action::Run);
  EXPECT_TRUE(named.options.useSettings);
  EXPECT_EQ(named.options.settingsFile, u"/x/eigene.ini");
  EXPECT_EQ(named.options.folder, u"ordner");
  // The file goes with the option itself; a separate word is the folder.
  EXPECT_EQ(Parse({"--settings", "eigene.ini"}).options.folder, u"eigene.ini");
}

TEST(SettingsOptionTest, EmptyFileNameIsRefused) {
  // An "=" with nothing after it is refused and not read as the bare --settings.
  const ParseResult r = Parse({"--settings="});
  EXPECT_EQ(r.action, Action::Fail);
  EXPECT_EQ(r.error, "leerer Dateiname für --settings");
}

TEST(SettingsOptionTest, OptionsGivenOverrideStoredOnes) {
  // Parse takes these as its starting values, so only what the arguments name may change.
  // Everything switched on here is switched off again by a --no- option, apart from the mask,
  // which no argument mentions.
  ListerOptions stored;
  stored.hidden = stored.system = stored.foldersOnly = true;
  stored.mask = u"*.txt";
  stored.layout.size = {true, 12};
  stored.layout.totals = true;
  const ParseResult r = Parse(
      {"--settings", "--no-hidden", "--no-system", "--no-only-dirs", "--no-size", "--no-totals"},
      stored);
  ASSERT_EQ(r.action, Action::Run) << r.error;
  EXPECT_FALSE(r.options.hidden);
  EXPECT_FALSE(r.options.system);
  EXPECT_FALSE(r.options.foldersOnly);
  EXPECT_FALSE(r.options.layout.size.shown);
  EXPECT_FALSE(r.options.layout.totals);
  EXPECT_EQ(r.options.layout.size.width, 12);  // the stored width stays
  EXPECT_EQ(r.options.mask, u"*.txt");         // not given: as stored
}

}  // namespace
}  // namespace scanroll::lister
