// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "util/PathUtils.h"

namespace scanroll::util {
namespace {

// A path written with "/" in the system's own form: "\\" on Windows.
std::u16string N(std::u16string_view path) {
  // The copy is needed because a view cannot be changed. Where the delimiter is "/" already, the
  // text comes back as it was.
  std::u16string out(path);
  for (char16_t& c : out) {
    if (c == u'/') c = kPathDelimiter;
  }
  return out;
}

#ifdef _WIN32
// A constant instead of #ifdef blocks in the tests keeps the expectations for both systems
// compiled everywhere, with the choice made by a plain conditional.
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

TEST(FolderWithDelimiterTest, AppendsOneDelimiterUnlessThereIsOne) {
  EXPECT_EQ(FolderWithDelimiter(u""), u"");
  EXPECT_EQ(FolderWithDelimiter(N(u"/")), N(u"/"));
  EXPECT_EQ(FolderWithDelimiter(N(u"/x")), N(u"/x/"));
  EXPECT_EQ(FolderWithDelimiter(N(u"/x/")), N(u"/x/"));
  // The other system's delimiter is an ordinary character.
  EXPECT_EQ(FolderWithDelimiter(u"/x\\"), kWindows ? u"/x\\" : u"/x\\/");
  EXPECT_EQ(FolderWithDelimiter(u"C:\\x/"), kWindows ? u"C:\\x/\\" : u"C:\\x/");
  EXPECT_EQ(FolderWithDelimiter(u"C:\\"), kWindows ? u"C:\\" : u"C:\\/");
}

// Inputs as written; where the systems differ, both results.
struct ExtCase {
  // The path is passed to the function exactly as stored, so a case that should follow the
  // system's delimiter has to be built with SameExt.
  const char* name;
  std::u16string path;
  std::u16string onLinux, onWindows;
  friend void PrintTo(const ExtCase& c, std::ostream* os) { *os << c.name; }
};

// A case that is the same on both systems, its paths in the system's form.
ExtCase SameExt(const char* name, std::u16string_view path, std::u16string_view result) {
  return {name, N(path), N(result), N(result)};
}

class RemoveExtensionTest : public testing::TestWithParam<ExtCase> {};

// Only the last dot of the last component counts, so "archive.tar.gz" loses just ".gz". A leading
// dot counts as well: ".profile" becomes empty and "/dir/.hidden" becomes "/dir/".
TEST_P(RemoveExtensionTest, RemovesOnlyTheLastComponentsExtension) {
  EXPECT_EQ(RemoveExtension(GetParam().path), kWindows ? GetParam().onWindows : GetParam().onLinux);
}

// What the last component is depends on the delimiter. On Linux "C:\\data.old\\readme" holds no
// "/", so it is one single name and is cut at its only dot, leaving "C:\\data". On Windows the dot
// belongs to a folder and nothing is removed.
INSTANTIATE_TEST_SUITE_P(
    Names, RemoveExtensionTest,
    testing::Values(SameExt("TwoExtensions", u"archive.tar.gz", u"archive.tar"),
                    SameExt("TrailingDot", u"name.", u"name"), SameExt("DotFile", u".profile", u""),
                    SameExt("DotFileInFolder", u"/dir/.hidden", u"/dir/"),
                    SameExt("DotInFolderOnly", u"/data.old/readme", u"/data.old/readme"),
                    SameExt("NoExtension", u"scanroll", u"scanroll"),
                    SameExt("ProgramFile", u"/usr/bin/scanroll.exe", u"/usr/bin/scanroll"),
                    SameExt("Empty", u"", u""),
                    ExtCase{"DriveFolderWithDot", u"C:\\data.old\\readme", u"C:\\data",
                            u"C:\\data.old\\readme"},
                    ExtCase{"SlashOnWindowsIsOrdinary", u"C:\\x/data.old/readme",
                            u"C:\\x/data.old/readme", u"C:\\x/data"}),
    [](const testing::TestParamInfo<ExtCase>& paramInfo) { return paramInfo.param.name; });

// As with ExtCase, the inputs are used as stored and only the result is picked by system.
struct JoinCase {
  const char* name;
  std::u16string dir, file, ext;
  std::u16string onLinux, onWindows;
  friend void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }
};

JoinCase SameJoin(const char* name, std::u16string_view dir, std::u16string_view file,
                  std::u16string_view ext, std::u16string_view result) {
  // The extension is only converted to a string, not passed through N, as it holds no delimiter.
  return {name, N(dir), N(file), std::u16string(ext), N(result), N(result)};
}

class JoinFileNameTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinFileNameTest, JoinsFolderNameAndDefaultExtension) {
  const JoinCase& c = GetParam();
  EXPECT_EQ(JoinFileName(c.dir, c.file, c.ext), kWindows ? c.onWindows : c.onLinux);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, JoinFileNameTest,
    testing::Values(SameJoin("AddsExtension", u"/x", u"a", u"txt", u"/x/a.txt"),
                    SameJoin("FolderWithDelimiterAndDottedExt", u"/x/", u"a", u".ini", u"/x/a.ini"),
                    SameJoin("NameHasExtension", u"/x", u"a.b", u"txt", u"/x/a.b"),
                    SameJoin("SearchPattern", u"/x", u"*", u"*", u"/x/*.*"),
                    SameJoin("NoDefaultExtension", u"/x", u"sub", u"", u"/x/sub"),
                    SameJoin("AbsoluteName", u"/x", u"/y/a", u"txt", u"/y/a.txt"),
                    SameJoin("EmptyDir", u"", u"a", u"ini", u"a.ini"),
                    SameJoin("DotInFolderPart", u"/x", u"sub.d/a", u"txt", u"/x/sub.d/a"),
                    SameJoin("AbsoluteNoExtension", u"/x", u"/y", u"", u"/y"),
                    SameJoin("RootDir", u"/", u"etc", u"", u"/etc"),
                    SameJoin("LoneDotExtension", u"/x", u"a", u".", u"/x/a"),
                    // ":" means nothing special on Linux; on Windows it names a drive.
                    JoinCase{"Colon", u"/x", u"D:a", u"txt", u"/x/D:a.txt", u"D:a.txt"},
                    JoinCase{"OtherDrive", u"C:\\x", u"D:\\y\\a", u"txt", u"C:\\x/D:\\y\\a.txt",
                             u"D:\\y\\a.txt"},
                    JoinCase{"DriveRoot", u"C:\\", u"a", u"ini", u"C:\\/a.ini", u"C:\\a.ini"},
                    JoinCase{"ShareRoot", u"\\\\server\\share\\", u"a", u"",
                             u"\\\\server\\share\\/a", u"\\\\server\\share\\a"}),
    [](const testing::TestParamInfo<JoinCase>& paramInfo) { return paramInfo.param.name; });

// The second argument is a set of characters, not a prefix: "_~" turns away names that start with
// either one, while "old_" passes because only the first character is compared. An empty name has
// no first character and is accepted, and three dots are an ordinary name.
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
