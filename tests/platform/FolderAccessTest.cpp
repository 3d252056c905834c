// SPDX-License-Identifier: GPL-3.0-or-later
// Folder and file checks on both systems; what only POSIX has is in
// posix/FolderAccessPosixTest.cpp.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/FolderAccess.h"
#include "platform/NativePath.h"
#include "support/FolderFixture.h"
#include "support/TempFolder.h"
#include "support/TempTree.h"

namespace scanroll::platform {
namespace {

namespace fs = std::filesystem;
using FolderAccessTest = testsupport::FolderFixture;
using testsupport::kPathSeparator;

// Runs CanReadFolder, HasExecuteBit, IsExistingFolder and CreateFolderAndParents against real
// files and folders. The fixture's tests place their entries below dir_ and hand the paths over
// through U16; the last test does without the fixture and works in a TempFolder of its own. What
// counts as a program differs by system, so one table holds both answers and the build picks the
// one to compare.
TEST_F(FolderAccessTest, ReadsAnOrdinaryFolder) {
  // Preset to a text no system message has: an empty string could not tell "not written" from
  // "cleared".
  std::u16string reason = u"untouched";
  EXPECT_TRUE(CanReadFolder(U16(dir_), &reason));
  EXPECT_EQ(reason, u"untouched");
}

TEST_F(FolderAccessTest, MissingFolderAndFileGiveTheSystemsReason) {
  // The file exists and its owner may read it, so the refusal can only come from its not being a
  // folder.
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
  // 200 characters stay below the usual limit of 255 for a single name, so only the length of the
  // whole path is put to the test.
  const std::string name(200, 'd');
  // Linux: beyond PATH_MAX (4,096 bytes). Windows: beyond MAX_PATH (260
  // units; PATH_MAX there), and within the host's 4,096 bytes, which are
  // Wine's limit (Wine only: Windows takes 32,767 units).
#ifdef _WIN32
  constexpr int kDepth = 5;
#else
  // 30 levels of a separator and 200 characters add 6,030 to the path, beyond 4,096; the 5 levels
  // on Windows add 1,005, beyond 260 and still within 4,096.
  constexpr int kDepth = 30;
#endif
  tree_.DeepChain("", kDepth, name);
  std::u16string deep = U16(dir_);
  for (int i = 0; i < kDepth; ++i)
    deep += kPathSeparator + std::u16string(name.begin(), name.end());
  // Without this check a chain too short for the limit would let the test pass without testing
  // anything.
  ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));
  std::u16string reason;
  EXPECT_TRUE(CanReadFolder(deep, &reason)) << std::string(reason.begin(), reason.end());
}

// One file and the answer each system must give for it. The name becomes part of the test's name,
// so it has to be unique and made of letters, digits or underscores.
struct ProgramCase {
  const char* name;
  const char* file;
  fs::perms perms;
  bool onLinux;    // by the execute bits
  bool onWindows;  // by the extension: .exe, .com, .bat, .pif
};

// GoogleTest finds this by the argument's type; without it, a failing row would be shown as raw
// bytes.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter: TestWithParam would bring in a second testing::Test
// beside the fixture's.
class ProgramFileTest : public FolderAccessTest, public testing::WithParamInterface<ProgramCase> {};

TEST_P(ProgramFileTest, IsAProgramByTheSystemsRule) {
  const ProgramCase& c = GetParam();
  const fs::path file = Make(c.file, c.perms);
#ifdef _WIN32
  EXPECT_EQ(HasExecuteBit(U16(file)), c.onWindows);
#else
  EXPECT_EQ(HasExecuteBit(U16(file)), c.onLinux);
#endif
}

using P = fs::perms;
// No execute bit at all, so in the rows that use it only the file's name can make a program.
constexpr P kPlain = P::owner_read | P::owner_write;
// One execute bit is enough, whoever it is for: "group" counts although its owner may not execute
// it. Capitals in the extension make no difference, and only the last extension counts, so
// "skript.cmd.txt" is no program on either system.
INSTANTIATE_TEST_SUITE_P(
    Files, ProgramFileTest,
    testing::Values(ProgramCase{"OwnerBit", "owner", P::owner_read | P::owner_exec, true, false},
                    ProgramCase{"GroupBit", "group", P::owner_read | P::group_exec, true, false},
                    ProgramCase{"OthersBit", "others", P::owner_read | P::others_exec, true, false},
                    ProgramCase{"NoBit", "plain", kPlain, false, false},
                    ProgramCase{"Exe", "werkzeug.exe", kPlain, false, true},
                    ProgramCase{"ComInCapitals", "START.COM", kPlain, false, true},
                    ProgramCase{"Batch", "lauf.Bat", kPlain, false, true},
                    ProgramCase{"Pif", "alt.pif", kPlain, false, true},
                    ProgramCase{"OtherExtension", "skript.cmd.txt", kPlain, false, false},
                    ProgramCase{"ExeWithBits", "beides.exe", P::owner_all, true, true}),
    [](const testing::TestParamInfo<ProgramCase>& paramInfo) { return paramInfo.param.name; });

TEST_F(FolderAccessTest, FoldersAndMissingFilesAreNoPrograms) {
  EXPECT_FALSE(HasExecuteBit(U16(dir_)));  // folders carry "x" to be entered
  EXPECT_FALSE(HasExecuteBit(U16(dir_ / "missing.exe")));
  // A folder with a program's extension: the name alone must not decide.
  fs::create_directory(dir_ / "ordner.exe");
  EXPECT_FALSE(HasExecuteBit(U16(dir_ / "ordner.exe")));
}

TEST(FolderServicesTest, ExistingFolderAndCreatingOne) {
  const testsupport::TempFolder home;
  home.WriteFile("file", "x");
  EXPECT_TRUE(IsExistingFolder(home.Text()));
  EXPECT_FALSE(IsExistingFolder(home.Text("file")));
  EXPECT_FALSE(IsExistingFolder(home.Text("missing")));
  EXPECT_FALSE(IsExistingFolder(u""));
  // None of the three levels exists yet; one call has to make them all.
  EXPECT_TRUE(CreateFolderAndParents(home.Text("a/b/c")));
  EXPECT_TRUE(IsExistingFolder(home.Text("a/b/c")));
  // True means that the folder is there afterwards, not that this call made it.
  EXPECT_TRUE(CreateFolderAndParents(home.Text("a/b/c")));  // already there
  // "file" is a regular file, so nothing can be created below it.
  EXPECT_FALSE(CreateFolderAndParents(home.Text("file/sub")));
  EXPECT_FALSE(CreateFolderAndParents(u""));
}

}  // namespace
}  // namespace scanroll::platform
