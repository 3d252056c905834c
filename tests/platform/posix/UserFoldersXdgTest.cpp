// SPDX-License-Identifier: GPL-3.0-or-later
// The user folders by the XDG rules (Linux).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/UserFolders.h"
#include "support/TempFolder.h"

namespace scanroll::platform {
namespace {

using scanroll::testsupport::TempFolder;

struct UserDirsCase {
  const char* name;
  // The text of a user-dirs.dirs file, passed directly without a file on disk.
  std::string contents;
  // The expected folder, empty where the text has no usable assignment.
  std::u16string documents;
};

// googletest finds this by the argument's type and prints the case's name instead of the bytes of
// the struct.
void PrintTo(const UserDirsCase& c, std::ostream* os) { *os << c.name; }

class UserDirsTest : public ::testing::TestWithParam<UserDirsCase> {};

// Works on text alone: the expected folders need not exist, and $HOME stands for the home passed
// in, not for the environment's.
TEST_P(UserDirsTest, FindsDocumentsFolder) {
  EXPECT_EQ(DocumentsFolderFromUserDirs(GetParam().contents, u"/home/anna"), GetParam().documents);
}

// A value must be in closed double quotes and begin with "/" or with $HOME as a whole word, so
// $HOMEDIR does not count. A closing slash is dropped: "$HOME/" gives /home/anna. A backslash
// keeps the next character as it is, so \$c stays the text "$c" and \" does not end the value. Of
// several assignments the last one wins.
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
      return std::string(paramInfo.param.name);
    });

class UserFolderTest : public ::testing::Test {
 protected:
  // The temporary folder serves as home and the other setting stays empty, so the real user's
  // folders play no part. A test that needs xdgConfigHome sets it in its own copy.
  UserFolderEnvironment Environment() const { return {home_.Text(), {}}; }
  TempFolder home_;
};

TEST_F(UserFolderTest, ApplicationDataIsTheConfigurationFolder) {
  UserFolderEnvironment environment = Environment();
  EXPECT_EQ(UserFolderPath(UserFolder::Configuration, environment), home_.Text(".config"));
  // An absolute path replaces ~/.config and loses its closing slash. The folder need not exist for
  // that.
  environment.xdgConfigHome = u"/etc/xdg-user/";
  EXPECT_EQ(UserFolderPath(UserFolder::Configuration, environment), u"/etc/xdg-user");
  environment.xdgConfigHome = u"relative/config";  // not valid: ignored
  EXPECT_EQ(UserFolderPath(UserFolder::Configuration, environment), home_.Text(".config"));
  // Without a home there is nothing to build on, so the result is empty and not a relative
  // ".config".
  EXPECT_EQ(UserFolderPath(UserFolder::Configuration, UserFolderEnvironment{}), u"");
}

TEST_F(UserFolderTest, DocumentsFolderFromUserDirsWhereItExists) {
  home_.WriteFile(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  // The file names a folder that is missing, so the answer is home. Each call looks again, which
  // is why the same question succeeds once the folder is made.
  EXPECT_EQ(UserFolderPath(UserFolder::Documents, Environment()), home_.Text());  // not made yet
  home_.MakeFolder("Dokumente");
  EXPECT_EQ(UserFolderPath(UserFolder::Documents, Environment()), home_.Text("Dokumente"));
}

TEST_F(UserFolderTest, DocumentsFolderFollowsXdgConfigHome) {
  home_.MakeFolder("Docs");
  home_.WriteFile("elsewhere/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  UserFolderEnvironment environment = Environment();
  // The file is looked for in the configuration folder in force, while $HOME inside it still means
  // the home folder.
  environment.xdgConfigHome = home_.Text("elsewhere");
  EXPECT_EQ(UserFolderPath(UserFolder::Documents, environment), home_.Text("Docs"));
}

TEST_F(UserFolderTest, DocumentsFolderWithoutUserDirsIsHome) {
  EXPECT_EQ(UserFolderPath(UserFolder::Documents, Environment()), home_.Text());
  EXPECT_EQ(UserFolderPath(UserFolder::Documents, UserFolderEnvironment{}), u"");
}

TEST_F(UserFolderTest, DesktopFolderFromUserDirsWhereItExists) {
  // Documents stands first and its folder is never made, so the Desktop answer must come from its
  // own line.
  home_.WriteFile(
      ".config/user-dirs.dirs",
      "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  EXPECT_EQ(UserFolderPath(UserFolder::Desktop, Environment()), home_.Text());  // not made yet
  home_.MakeFolder("Schreibtisch");
  EXPECT_EQ(UserFolderPath(UserFolder::Desktop, Environment()), home_.Text("Schreibtisch"));
  // The same parsing with the variable's name as a parameter; an absolute value does not use the
  // home given.
  EXPECT_EQ(FolderFromUserDirs("XDG_DESKTOP_DIR=\"/srv/tisch\"", "XDG_DESKTOP_DIR", u"/h"),
            u"/srv/tisch");
}

}  // namespace
}  // namespace scanroll::platform
