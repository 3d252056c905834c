#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParseCommandLine.h"
#include "app/lister/ListerOptions.h"
#include "app/lister/StoredOptions.h"
#include "support/TempFolder.h"

namespace scanroll::lister {
namespace {

using scanroll::testsupport::TempFolder;

TEST(OptionsFromSettingsTest, EveryStoredOptionIsTaken) {
  TempFolder folder;
  settings::Settings stored;
  stored.Directory = folder.Text();
  stored.Filename = u"/nicht/die/ausgabe.txt";
  stored.Filter = u"Texte (*.txt)|*.txt|Bilder|*.jpg;*.png";
  stored.FilterIndex = 1;
  stored.Hidden = stored.System = true;
  stored.Subdirectories = false;
  stored.SubDirLevels = 3;
  stored.OnlyDirectories = true;
  stored.IndentDirectories = false;
  stored.SizeMode = 2;
  stored.NameCol = {false, 30};
  stored.SizeCol = {true, 12};
  stored.TimeStampCol = {true, 19};
  stored.AttributesCol = {true, 5};

  const ListerOptions o = OptionsFromSettings(stored);
  EXPECT_EQ(o.Folder, folder.Text());
  EXPECT_EQ(o.Mask, u"*.jpg;*.png");
  EXPECT_FALSE(o.Subdirectories);
  EXPECT_TRUE(o.OnlyDirectories);
  EXPECT_TRUE(o.TreeWalk());
  EXPECT_EQ(o.Levels, 3);
  EXPECT_TRUE(o.Hidden);
  EXPECT_TRUE(o.System);
  EXPECT_FALSE(o.Layout.Indent);
  EXPECT_EQ(o.Layout.SizeItem, 2);
  EXPECT_FALSE(o.Layout.Name.Shown);
  EXPECT_EQ(o.Layout.Name.Width, 30);
  EXPECT_TRUE(o.Layout.Size.Shown);
  EXPECT_EQ(o.Layout.Size.Width, 12);
  EXPECT_TRUE(o.Layout.Date.Shown);
  EXPECT_EQ(o.Layout.Date.Width, 19);
  EXPECT_TRUE(o.Layout.Attributes.Shown);
  EXPECT_EQ(o.Layout.Attributes.Width, 5);
  EXPECT_FALSE(o.Output.has_value());
  EXPECT_TRUE(o.Selected.empty());
}

TEST(OptionsFromSettingsTest, DefaultsAreTheListersDefaults) {
  const ListerOptions fromDefaults = OptionsFromSettings({});
  const ListerOptions defaults;
  EXPECT_EQ(fromDefaults.Folder, defaults.Folder);
  EXPECT_EQ(fromDefaults.Mask, defaults.Mask);
  EXPECT_EQ(fromDefaults.Subdirectories, defaults.Subdirectories);
  EXPECT_EQ(fromDefaults.Levels, defaults.Levels);
  EXPECT_EQ(fromDefaults.Layout.Name.Shown, defaults.Layout.Name.Shown);
  EXPECT_EQ(fromDefaults.Layout.Name.Width, defaults.Layout.Name.Width);
  EXPECT_EQ(fromDefaults.Layout.SizeItem, defaults.Layout.SizeItem);
}

TEST(OptionsFromSettingsTest, FolderThatIsGoneIsPassedOver) {
  TempFolder folder;
  settings::Settings stored;
  stored.Directory = folder.Text("fehlt");
  EXPECT_FALSE(OptionsFromSettings(stored).Folder.has_value());
  folder.WriteFile("datei", "x");
  stored.Directory = folder.Text("datei");
  EXPECT_FALSE(OptionsFromSettings(stored).Folder.has_value());
}

TEST(OptionsFromSettingsTest, FilterWithoutItemsListsEverything) {
  settings::Settings stored;
  stored.Filter = u"*.txt";
  EXPECT_EQ(OptionsFromSettings(stored).Mask, u"*.*");
}

class LoadStoredOptionsTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(LoadStoredOptionsTest, NamedFileIsRead) {
  folder_.WriteFile("eigene.ini", "[Config]\r\nSizeCol=-12\r\nSubdirectories=0\r\n");
  const StoredOptions stored = LoadStoredOptions(folder_.Text("eigene.ini"), u"");
  ASSERT_TRUE(stored.Ok);
  EXPECT_TRUE(stored.Options.Layout.Size.Shown);
  EXPECT_EQ(stored.Options.Layout.Size.Width, 12);
  EXPECT_FALSE(stored.Options.Subdirectories);
}

TEST_F(LoadStoredOptionsTest, NamedFileWinsOverTheDefaultFile) {
  folder_.WriteFile("eigene.ini", "[Config]\r\nHidden=1\r\n");
  folder_.WriteFile("scanroll.ini", "[Config]\r\nSystem=1\r\n");
  const StoredOptions stored =
      LoadStoredOptions(folder_.Text("eigene.ini"), folder_.Text("scanroll.ini"));
  ASSERT_TRUE(stored.Ok);
  EXPECT_TRUE(stored.Options.Hidden);
  EXPECT_FALSE(stored.Options.System);
}

TEST_F(LoadStoredOptionsTest, NamedFileThatCannotBeReadIsAnError) {
  const std::u16string missing = folder_.Text("fehlt.ini");
  const StoredOptions gone = LoadStoredOptions(missing, u"");
  EXPECT_FALSE(gone.Ok);
  EXPECT_TRUE(gone.Error.starts_with(u"Einstellungsdatei \"" + missing +
                                     u"\" kann nicht gelesen werden: "));
  EXPECT_FALSE(LoadStoredOptions(folder_.Text(), u"").Ok);  // a folder
}

TEST_F(LoadStoredOptionsTest, DefaultFileMissingOrUnreadableGivesDefaults) {
  for (const std::u16string& file :
       {folder_.Text("scanroll.ini"), folder_.Text(), std::u16string()}) {
    const StoredOptions stored = LoadStoredOptions(std::nullopt, file);
    EXPECT_TRUE(stored.Ok);
    EXPECT_EQ(stored.Options.Mask, u"*.*");
    EXPECT_TRUE(stored.Options.Subdirectories);
  }
}

TEST_F(LoadStoredOptionsTest, DefaultFileIsRead) {
  folder_.WriteFile("scanroll.ini", "[Config]\r\nFilter=Texte|*.txt\r\n");
  const StoredOptions stored = LoadStoredOptions(std::nullopt, folder_.Text("scanroll.ini"));
  ASSERT_TRUE(stored.Ok);
  EXPECT_EQ(stored.Options.Mask, u"*.txt");
}

TEST(SettingsOptionTest, AsksForTheWindowsFileOrANamedOne) {
  EXPECT_FALSE(Parse({}).options.UseSettings);
  const ParseResult window = Parse({"--settings"});
  ASSERT_EQ(window.action, Action::Run);
  EXPECT_TRUE(window.options.UseSettings);
  EXPECT_FALSE(window.options.SettingsFile.has_value());
  const ParseResult named = Parse({"--settings=/x/eigene.ini", "ordner"});
  ASSERT_EQ(named.action, Action::Run);
  EXPECT_TRUE(named.options.UseSettings);
  EXPECT_EQ(named.options.SettingsFile, u"/x/eigene.ini");
  EXPECT_EQ(named.options.Folder, u"ordner");
  // The file goes with the option itself; a separate word is the folder.
  EXPECT_EQ(Parse({"--settings", "eigene.ini"}).options.Folder, u"eigene.ini");
}

TEST(SettingsOptionTest, EmptyFileNameIsRefused) {
  const ParseResult r = Parse({"--settings="});
  EXPECT_EQ(r.action, Action::Fail);
  EXPECT_EQ(r.error, "leerer Dateiname für --settings");
}

TEST(SettingsOptionTest, OptionsGivenOverrideStoredOnes) {
  ListerOptions stored;
  stored.Hidden = stored.System = stored.OnlyDirectories = true;
  stored.Mask = u"*.txt";
  stored.Layout.Size = {true, 12};
  const ParseResult r =
      Parse({"--settings", "--no-hidden", "--no-system", "--no-only-dirs", "--no-size"}, stored);
  ASSERT_EQ(r.action, Action::Run) << r.error;
  EXPECT_FALSE(r.options.Hidden);
  EXPECT_FALSE(r.options.System);
  EXPECT_FALSE(r.options.OnlyDirectories);
  EXPECT_FALSE(r.options.Layout.Size.Shown);
  EXPECT_EQ(r.options.Layout.Size.Width, 12);  // the stored width stays
  EXPECT_EQ(r.options.Mask, u"*.txt");         // not given: as stored
}

}  // namespace
}  // namespace scanroll::lister
