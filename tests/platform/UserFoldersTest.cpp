// SPDX-License-Identifier: GPL-3.0-or-later
// The user folders as the running system names them (the XDG rules in
// detail: posix/UserFoldersXdgTest.cpp).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/UserFolders.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace scanroll::platform {
namespace {

struct SystemFolderCase {
  const char* name;
  UserFolder folder;
  // Linux, with HOME in a temporary folder: the path below that home.
  const char* belowHome;
  // Windows: how the known folder's path ends. Wine's profile layout
  // (C:\users\<user>\...): Windows lets a user move these folders anywhere.
  std::u16string_view wineEnding;
};

void PrintTo(const SystemFolderCase& c, std::ostream* os) { *os << c.name; }

class SystemUserFolderTest : public testing::TestWithParam<SystemFolderCase> {};

TEST_P(SystemUserFolderTest, IsWhereTheSystemKeepsIt) {
  const SystemFolderCase& c = GetParam();
#ifdef _WIN32
  const std::u16string path = UserFolderPath(c.folder);
  EXPECT_TRUE(path.ends_with(c.wineEnding)) << std::string(path.begin(), path.end());
  EXPECT_EQ(path.substr(1, 2), u":\\");
  EXPECT_EQ(UserFolderPath(c.folder, UserFolderEnvironment::FromProcess()), path);
#else
  const testsupport::TempFolder home;
  const testsupport::ScopedEnvironmentVariable homeVariable("HOME", home.Path().c_str());
  const testsupport::ScopedEnvironmentVariable config("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(UserFolderPath(c.folder), home.Text(c.belowHome));
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SystemUserFolderTest,
    testing::Values(SystemFolderCase{"Configuration", UserFolder::Configuration, ".config",
                                     u"\\AppData\\Roaming"},
                    SystemFolderCase{"Documents", UserFolder::Documents, "", u"\\Documents"},
                    SystemFolderCase{"Desktop", UserFolder::Desktop, "", u"\\Desktop"}),
    [](const testing::TestParamInfo<SystemFolderCase>& paramInfo) { return paramInfo.param.name; });

TEST(UserFolderValueTest, ValuesOutsideTheEnumerationAreUnknown) {
  const UserFolderEnvironment environment = UserFolderEnvironment::FromProcess();
  EXPECT_EQ(UserFolderPath(static_cast<UserFolder>(-1), environment), u"");
  EXPECT_EQ(UserFolderPath(static_cast<UserFolder>(28), environment), u"");
}

}  // namespace
}  // namespace scanroll::platform
