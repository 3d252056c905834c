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
#include "support/TempTree.h"

namespace scanroll::platform {
namespace {

namespace fs = std::filesystem;

class FolderAccessPosixTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = tree_.Path();
    // Others may look in, so that a test run without privileges can too.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  }

  static std::u16string U16(const fs::path& p) { return DecodeFileName(p.string()); }
  fs::path Make(const std::string& name, fs::perms perms) const {
    const fs::path p = dir_ / name;
    std::ofstream(p) << "x";
    fs::permissions(p, perms);
    return p;
  }

  // Runs `check` as an unprivileged user: root may enter every folder.
  static bool AsUnprivileged(const std::function<bool()>& check) {
    if (geteuid() != 0) return check();
    const pid_t child = fork();
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
      _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  testsupport::TempTree tree_;
  fs::path dir_;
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
