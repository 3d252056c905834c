// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "util/PathUtils.h"

namespace scanroll::util {
namespace {

TEST(DirWithDelimiterTest, AppendsOneDelimiterUnlessThereIsOne) {
  EXPECT_EQ(DirWithDelimiter(u""), u"");
  EXPECT_EQ(DirWithDelimiter(u"/"), u"/");
  EXPECT_EQ(DirWithDelimiter(u"/x"), u"/x/");
  EXPECT_EQ(DirWithDelimiter(u"/x/"), u"/x/");
  // A backslash is an ordinary character on Linux.
  EXPECT_EQ(DirWithDelimiter(u"/x\\"), u"/x\\/");
}

struct ExtCase {
  const char* name;
  std::u16string path;
  std::u16string result;  // Shown by its name in the test list.
  friend void PrintTo(const ExtCase& c, std::ostream* os) { *os << c.name; }
};

class RemoveExtensionTest : public testing::TestWithParam<ExtCase> {};

TEST_P(RemoveExtensionTest, RemovesOnlyTheLastComponentsExtension) {
  EXPECT_EQ(RemoveExtension(GetParam().path), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RemoveExtensionTest,
    testing::Values(ExtCase{"TwoExtensions", u"archive.tar.gz", u"archive.tar"},
                    ExtCase{"TrailingDot", u"name.", u"name"}, ExtCase{"DotFile", u".profile", u""},
                    ExtCase{"DotFileInFolder", u"/dir/.hidden", u"/dir/"},
                    ExtCase{"DotInFolderOnly", u"/data.old/readme", u"/data.old/readme"},
                    ExtCase{"NoExtension", u"scanroll", u"scanroll"},
                    ExtCase{"ProgramFile", u"/usr/bin/scanroll.exe", u"/usr/bin/scanroll"},
                    ExtCase{"Empty", u"", u""}),
    [](const testing::TestParamInfo<ExtCase>& paramInfo) { return paramInfo.param.name; });

struct JoinCase {
  const char* name;
  std::u16string dir, file, ext;
  std::u16string result;  // Shown by its name in the test list.
  friend void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }
};

class JoinFileNameTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinFileNameTest, JoinsFolderNameAndDefaultExtension) {
  const JoinCase& c = GetParam();
  EXPECT_EQ(JoinFileName(c.dir, c.file, c.ext), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, JoinFileNameTest,
    testing::Values(JoinCase{"AddsExtension", u"/x", u"a", u"txt", u"/x/a.txt"},
                    JoinCase{"DirWithDelimiterAndDottedExt", u"/x/", u"a", u".ini", u"/x/a.ini"},
                    JoinCase{"NameHasExtension", u"/x", u"a.b", u"txt", u"/x/a.b"},
                    JoinCase{"SearchPattern", u"/x", u"*", u"*", u"/x/*.*"},
                    JoinCase{"NoDefaultExtension", u"/x", u"sub", u"", u"/x/sub"},
                    JoinCase{"AbsoluteName", u"/x", u"/y/a", u"txt", u"/y/a.txt"},
                    JoinCase{"EmptyDir", u"", u"a", u"ini", u"a.ini"},
                    JoinCase{"DotInFolderPart", u"/x", u"sub.d/a", u"txt", u"/x/sub.d/a"},
                    JoinCase{"AbsoluteNoExtension", u"/x", u"/y", u"", u"/y"},
                    JoinCase{"RootDir", u"/", u"etc", u"", u"/etc"},
                    // ":" means nothing special on Linux.
                    JoinCase{"ColonIsOrdinary", u"/x", u"D:a", u"txt", u"/x/D:a.txt"},
                    JoinCase{"LoneDotExtension", u"/x", u"a", u".", u"/x/a"}),
    [](const testing::TestParamInfo<JoinCase>& paramInfo) { return paramInfo.param.name; });

TEST(NotDotEntryTest, RejectsOnlyDotEntriesAndExcludedFirstCharacters) {
  EXPECT_FALSE(NotDotEntry(u"."));
  EXPECT_FALSE(NotDotEntry(u".."));
  EXPECT_TRUE(NotDotEntry(u"..."));
  EXPECT_TRUE(NotDotEntry(u".git"));
  EXPECT_TRUE(NotDotEntry(u""));
  EXPECT_TRUE(NotDotEntry(u"sub"));
  EXPECT_FALSE(NotDotEntry(u"_old", u"_~"));
  EXPECT_FALSE(NotDotEntry(u"~tmp", u"_~"));
  EXPECT_TRUE(NotDotEntry(u"old_", u"_~"));
  EXPECT_TRUE(NotDotEntry(u"", u"_"));
}

}  // namespace
}  // namespace scanroll::util
