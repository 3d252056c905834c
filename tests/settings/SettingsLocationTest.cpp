// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "settings/SettingsLocation.h"
#include "support/TempFolder.h"
#include "support/TestUserFolders.h"

namespace scanroll::settings {
namespace {

using scanroll::testsupport::TempFolder;

// Program files as each system names them.
#ifdef _WIN32
constexpr std::u16string_view kProgram = u"C:\\Programme\\scanroll.exe";
// The folder has a dot too, so the extension must be looked for in the file name alone and not in
// the whole path.
constexpr std::u16string_view kDottedProgram = u"C:\\x.d\\Scan.Tool.exe";
#else
constexpr std::u16string_view kProgram = u"/usr/bin/scanroll";
constexpr std::u16string_view kDottedProgram = u"/opt/x.d/Scan.Tool.exe";
#endif

// Checks which folder and file LocateSettingsFile picks for a given program path and set of user
// folders. The fixture points the user folders into a temporary home, so the tests never touch the
// real configuration. The preferred place is a tools folder below the configuration folder; when
// that cannot be used the choice falls back to the home folder itself, and without known folders
// to no file at all.
class SettingsLocationTest : public ::testing::Test {
 protected:
  platform::UserFolderEnvironment Environment() const { return testsupport::UserFoldersIn(home_); }
  TempFolder home_;
};

TEST_F(SettingsLocationTest, FileInTheToolsFolderOfTheConfigurationFolder) {
  const SettingsLocation location = LocateSettingsFile(kProgram, Environment());
  EXPECT_EQ(location.programName, u"scanroll");
  EXPECT_EQ(location.settingsFolder, home_.Text(".config/Tovarin-Tools"));
  EXPECT_EQ(location.settingsFile, home_.Text(".config/Tovarin-Tools/scanroll.ini"));
  // Locating the file also makes the missing folders by default, so a later save finds them.
  EXPECT_TRUE(std::filesystem::is_directory(home_.Path() / ".config" / "Tovarin-Tools"));
}

TEST_F(SettingsLocationTest, ProgramNameLosesOnlyItsLastExtension) {
  const SettingsLocation location = LocateSettingsFile(kDottedProgram, Environment());
  EXPECT_EQ(location.programName, u"Scan.Tool");
  // A name with a dot gets no extension of its own.
  EXPECT_EQ(location.settingsFile, home_.Text(".config/Tovarin-Tools/Scan.Tool"));
}

TEST_F(SettingsLocationTest, FolderThatCannotBeMadeLeadsToTheDocumentsFolder) {
  home_.WriteFile("not-a-folder", "x");
  platform::UserFolderEnvironment environment = Environment();
  // A plain file now stands where the configuration folder should be, so no folder can be created
  // below it.
  testsupport::MoveConfigurationFolder(environment, home_.Text("not-a-folder"));
  const SettingsLocation location = LocateSettingsFile(kProgram, environment);
  EXPECT_EQ(location.settingsFolder, home_.Text());
  EXPECT_EQ(location.settingsFile, home_.Text("scanroll.ini"));
}

// Looking without creating has two outcomes: while the tools folder is missing the fallback path
// is returned and nothing appears on disk, and once the folder exists the same call returns the
// path inside it.
TEST_F(SettingsLocationTest, ReadOnlyMakesNoFolder) {
  const SettingsLocation missing =
      LocateSettingsFile(kProgram, Environment(), FolderCreation::ReadOnly);
  EXPECT_FALSE(std::filesystem::exists(home_.Path() / ".config"));
  EXPECT_EQ(missing.settingsFile, home_.Text("scanroll.ini"));

  home_.MakeFolder(".config/Tovarin-Tools");
  const SettingsLocation present =
      LocateSettingsFile(kProgram, Environment(), FolderCreation::ReadOnly);
  EXPECT_EQ(present.settingsFile, home_.Text(".config/Tovarin-Tools/scanroll.ini"));
}

TEST_F(SettingsLocationTest, NoKnownFolderMeansNoFile) {
  // An empty environment names no folders; the program name still comes out, since it depends only
  // on the program path.
  const SettingsLocation location = LocateSettingsFile(kProgram, {});
  EXPECT_EQ(location.programName, u"scanroll");
  EXPECT_EQ(location.settingsFolder, u"");
  EXPECT_EQ(location.settingsFile, u"");
}

}  // namespace
}  // namespace scanroll::settings
