// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/FileNames.h"
#include "platform/FolderAccess.h"
#include "support/TempFolder.h"
#include "support/TempTree.h"

namespace scanroll::platform {
namespace {

namespace fs = std::filesystem;

class FolderAccessTest : public testing::Test {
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

TEST_F(FolderAccessTest, ReadsAnOrdinaryFolder) {
  std::u16string reason = u"untouched";
  EXPECT_TRUE(CanReadFolder(U16(dir_), &reason));
  EXPECT_EQ(reason, u"untouched");
}

TEST_F(FolderAccessTest, FolderWithANameThatIsNotUtf8) {
  const fs::path odd = dir_ / "caf\xE9";
  fs::create_directory(odd);
  EXPECT_TRUE(CanReadFolder(U16(odd)));
}

TEST_F(FolderAccessTest, MissingFolderAndFileGiveTheSystemsReason) {
  const fs::path file = Make("plain.txt", fs::perms::owner_read | fs::perms::owner_write);
  for (const fs::path& p : {dir_ / "missing", file}) {
    std::u16string reason;
    EXPECT_FALSE(CanReadFolder(U16(p), &reason)) << p;
    EXPECT_FALSE(reason.empty()) << p;
  }
  EXPECT_FALSE(CanReadFolder(U16(dir_ / "missing")));  // the reason is optional
  std::u16string reason;
  EXPECT_FALSE(CanReadFolder(u"", &reason));  // not the working folder
  EXPECT_FALSE(reason.empty());
}

TEST_F(FolderAccessTest, FolderDeeperThanAPathMayBeLongIsRead) {
  const std::string name(200, 'd');
  constexpr int kDepth = 30;
  tree_.DeepChain("", kDepth, name);
  fs::path deep = dir_;
  for (int i = 0; i < kDepth; ++i) deep /= name;
  ASSERT_GT(deep.native().size(), static_cast<std::size_t>(PATH_MAX));
  std::u16string reason;
  EXPECT_TRUE(CanReadFolder(U16(deep), &reason)) << std::string(reason.begin(), reason.end());
}

TEST_F(FolderAccessTest, FolderWithoutReadOrEnterRightsFails) {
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

TEST_F(FolderAccessTest, ExecuteBitOfAnyoneCounts) {
  using P = fs::perms;
  EXPECT_TRUE(HasExecuteBit(U16(Make("owner", P::owner_read | P::owner_exec))));
  EXPECT_TRUE(HasExecuteBit(U16(Make("group", P::owner_read | P::group_exec))));
  EXPECT_TRUE(HasExecuteBit(U16(Make("others", P::owner_read | P::others_exec))));
  EXPECT_FALSE(HasExecuteBit(U16(Make("plain", P::owner_read | P::owner_write))));
  EXPECT_FALSE(HasExecuteBit(U16(dir_)));  // folders carry "x" to be entered
  EXPECT_FALSE(HasExecuteBit(U16(dir_ / "missing")));
  fs::create_symlink("owner", dir_ / "link");
  EXPECT_TRUE(HasExecuteBit(U16(dir_ / "link")));
}

TEST(FolderServicesTest, ExistingFolderAndCreatingOne) {
  const testsupport::TempFolder home;
  home.WriteFile("file", "x");
  EXPECT_TRUE(IsExistingFolder(home.Text()));
  EXPECT_FALSE(IsExistingFolder(home.Text("file")));
  EXPECT_FALSE(IsExistingFolder(home.Text("missing")));
  EXPECT_FALSE(IsExistingFolder(u""));
  EXPECT_TRUE(CreateFolderAndParents(home.Text("a/b/c")));
  EXPECT_TRUE(IsExistingFolder(home.Text("a/b/c")));
  EXPECT_TRUE(CreateFolderAndParents(home.Text("a/b/c")));  // already there
  EXPECT_FALSE(CreateFolderAndParents(home.Text("file/sub")));
  EXPECT_FALSE(CreateFolderAndParents(u""));
}

}  // namespace
}  // namespace scanroll::platform
