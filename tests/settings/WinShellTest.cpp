/*
 * Checks how the documents and configuration folders are derived from a home folder, an XDG
 * setting and the text of user-dirs.dirs. The table-driven half gives the parser plain strings and
 * a fixed home path, so it touches no files. The fixture half builds real files below a temporary
 * home and passes that home in explicitly, so the results do not depend on the account that runs
 * the tests. In both halves an empty result means that no folder was found.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/TempFolder.h"
#include "util/WinShell.h"

namespace scanroll::WinShell {
namespace {

using scanroll::testsupport::TempFolder;

struct UserDirsCase {
  const char* Name;
  std::string Contents;
  std::u16string Documents;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failure would print the raw bytes of the case.
void PrintTo(const UserDirsCase& c, std::ostream* os) { *os << c.Name; }

class UserDirsTest : public ::testing::TestWithParam<UserDirsCase> {};

TEST_P(UserDirsTest, FindsDocumentsFolder) {
  EXPECT_EQ(DocumentsDirFromUserDirs(GetParam().Contents, u"/home/anna"), GetParam().Documents);
}

// The results have no trailing slash: "/srv/docs/" gives "/srv/docs" and "$HOME/" gives the home
// itself. Several cases also leave out the final newline, so the last line must count without one.
// "$HOMEDIR/x" guards against matching "$HOME" as a mere prefix.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDirsTest,
    ::testing::Values(
        UserDirsCase{"BelowHome", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
                     u"/home/anna/Dokumente"},
        UserDirsCase{"Absolute", "XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", u"/srv/docs"},
        UserDirsCase{"HomeItself", "XDG_DOCUMENTS_DIR=\"$HOME/\"", u"/home/anna"},
        UserDirsCase{"AmongOthers",
                     "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                     "  XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n",
                     u"/home/anna/Docs"},
        UserDirsCase{"LastAssignmentWins",
                     "XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n",
                     u"/home/anna/b"},
        UserDirsCase{"Escapes", "XDG_DOCUMENTS_DIR=\"$HOME/a \\\"b\\\" \\$c\"",
                     u"/home/anna/a \"b\" $c"},
        UserDirsCase{"Utf8Name", "XDG_DOCUMENTS_DIR=\"$HOME/B\xC3\xBCro\"",
                     u"/home/anna/B\u00FCro"},
        UserDirsCase{"CommentedOut", "# XDG_DOCUMENTS_DIR=\"$HOME/x\"\n", u""},
        UserDirsCase{"Unquoted", "XDG_DOCUMENTS_DIR=$HOME/x\n", u""},
        UserDirsCase{"Unterminated", "XDG_DOCUMENTS_DIR=\"$HOME/x\n", u""},
        UserDirsCase{"RelativeIgnored", "XDG_DOCUMENTS_DIR=\"Documents\"\n", u""},
        UserDirsCase{"OtherVariableAfterHome", "XDG_DOCUMENTS_DIR=\"$HOMEDIR/x\"\n", u""},
        UserDirsCase{"Empty", "", u""}),
    [](const ::testing::TestParamInfo<UserDirsCase>& paramInfo) {
      // GoogleTest accepts only letters, digits and underscores here, and each name must be
      // unique.
      return std::string(paramInfo.param.Name);
    });

class ShellFolderTest : public ::testing::Test {
 protected:
  // Only the home is filled in; a test that needs XdgConfigHome sets it on its own copy.
  ShellEnvironment Environment() const { return {home_.Text(), {}}; }
  // GoogleTest builds a new fixture for each test, so every test starts with an empty home.
  TempFolder home_;
};

TEST_F(ShellFolderTest, ApplicationDataIsTheConfigurationFolder) {
  ShellEnvironment environment = Environment();
  EXPECT_EQ(GetShellFolderPath(CSIDL_APPDATA, environment), home_.Text(".config"));
  // This folder is not created by the test: the setting is taken as it stands, less its trailing
  // slash.
  environment.XdgConfigHome = u"/etc/xdg-user/";
  EXPECT_EQ(GetShellFolderPath(CSIDL_APPDATA, environment), u"/etc/xdg-user");
  environment.XdgConfigHome = u"relative/config";  // not valid: ignored
  EXPECT_EQ(GetShellFolderPath(CSIDL_APPDATA, environment), home_.Text(".config"));
  EXPECT_EQ(GetShellFolderPath(CSIDL_APPDATA, ShellEnvironment{}), u"");
}

TEST_F(ShellFolderTest, DocumentsFolderFromUserDirsWhereItExists) {
  home_.WriteFile(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  // The file already names Dokumente, but a folder that does not exist gives way to the home. The
  // same call after MakeFolder must see the change, so the answer may not be kept between calls.
  EXPECT_EQ(GetShellFolderPath(CSIDL_PERSONAL, Environment()), home_.Text());  // not made yet
  home_.MakeFolder("Dokumente");
  EXPECT_EQ(GetShellFolderPath(CSIDL_PERSONAL, Environment()), home_.Text("Dokumente"));
}

TEST_F(ShellFolderTest, DocumentsFolderFollowsXdgConfigHome) {
  home_.MakeFolder("Docs");
  // The home has no .config/user-dirs.dirs here, so the answer can only come from this file. $HOME
  // in it still stands for the home, not for the moved configuration folder.
  home_.WriteFile("elsewhere/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  ShellEnvironment environment = Environment();
  environment.XdgConfigHome = home_.Text("elsewhere");
  EXPECT_EQ(GetShellFolderPath(CSIDL_PERSONAL, environment), home_.Text("Docs"));
}

TEST_F(ShellFolderTest, DocumentsFolderWithoutUserDirsIsHome) {
  EXPECT_EQ(GetShellFolderPath(CSIDL_PERSONAL, Environment()), home_.Text());
  EXPECT_EQ(GetShellFolderPath(CSIDL_PERSONAL, ShellEnvironment{}), u"");
}

TEST_F(ShellFolderTest, OtherFolderNumbersAreUnknown) {
  EXPECT_EQ(GetShellFolderPath(0, Environment()), u"");
  EXPECT_EQ(GetShellFolderPath(28, Environment()), u"");
}

TEST_F(ShellFolderTest, FolderServices) {
  // This plain file serves twice: as a path that exists but is no folder, and as a parent below
  // which no folder can be made.
  home_.WriteFile("file", "x");
  EXPECT_TRUE(IsExistingFolder(home_.Text()));
  EXPECT_FALSE(IsExistingFolder(home_.Text("file")));
  EXPECT_FALSE(IsExistingFolder(home_.Text("missing")));
  EXPECT_FALSE(IsExistingFolder(u""));
  EXPECT_TRUE(ForceDirectories(home_.Text("a/b/c")));
  EXPECT_TRUE(IsExistingFolder(home_.Text("a/b/c")));
  // True means that the folder is there afterwards, not that this call made it.
  EXPECT_TRUE(ForceDirectories(home_.Text("a/b/c")));  // already there
  EXPECT_FALSE(ForceDirectories(home_.Text("file/sub")));
  EXPECT_FALSE(ForceDirectories(u""));
}

}  // namespace
}  // namespace scanroll::WinShell
