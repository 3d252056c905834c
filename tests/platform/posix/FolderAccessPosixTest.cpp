// SPDX-License-Identifier: GPL-3.0-or-later
// Folder and file checks: what only POSIX has (names that are not UTF-8,
// access rights seen by an unprivileged user, execute bits through links).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/FileNames.h"
#include "platform/FolderAccess.h"
#include "support/FolderFixture.h"
#include "support/Unprivileged.h"

namespace scanroll::platform {
namespace {

namespace fs = std::filesystem;

class FolderAccessPosixTest : public testsupport::FolderFixture {
 protected:
  void SetUp() override {
    // Others may look in, so that a test run without privileges can too.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  }

  // Runs `check` as an unprivileged user: root may enter every folder.
  static bool AsUnprivileged(const std::function<bool()>& check) {
    return testsupport::RunUnprivileged([&] { return check() ? 0 : 1; }) == 0;
  }
};

TEST_F(FolderAccessPosixTest, FolderWithANameThatIsNotUtf8) {
  const fs::path odd = dir_ / "caf\xE9";
  fs::create_directory(odd);
  EXPECT_TRUE(CanReadFolder(U16(odd)));
}

TEST_F(FolderAccessPosixTest, FolderWithoutReadOrEnterRightsFails) {
  const fs::path noRead = dir_ / "no-read";
  const fs::path noEnter = dir_ / "no-enter";
  fs::create_directory(noRead);
  fs::create_directory(noEnter);
  fs::permissions(noRead, fs::perms::others_exec);
  fs::permissions(noEnter, fs::perms::others_read);
  EXPECT_TRUE(AsUnprivileged([&] { return !CanReadFolder(U16(noRead)); }));
  EXPECT_TRUE(AsUnprivileged([&] { return !CanReadFolder(U16(noEnter)); }));
  EXPECT_TRUE(AsUnprivileged([&] { return CanReadFolder(U16(dir_)); }));
}

TEST_F(FolderAccessPosixTest, ExecuteBitOfAnyoneCountsAlsoThroughALink) {
  using P = fs::perms;
  EXPECT_TRUE(HasExecuteBit(U16(Make("owner", P::owner_read | P::owner_exec))));
  EXPECT_TRUE(HasExecuteBit(U16(Make("group", P::owner_read | P::group_exec))));
  EXPECT_TRUE(HasExecuteBit(U16(Make("others", P::owner_read | P::others_exec))));
  EXPECT_FALSE(HasExecuteBit(U16(Make("plain", P::owner_read | P::owner_write))));
  EXPECT_FALSE(HasExecuteBit(U16(dir_)));  // folders carry "x" to be entered
  fs::create_symlink("owner", dir_ / "link");
  EXPECT_TRUE(HasExecuteBit(U16(dir_ / "link")));
}

}  // namespace
}  // namespace scanroll::platform
