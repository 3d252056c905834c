// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/lister/FolderPath.h"

namespace scanroll::lister {
namespace {

// One row of the table: `path` as given, `cwd` as the folder it is relative to, and the wanted
// result. `name` becomes part of the test's name, so it has to be unique and made of letters and
// digits.
struct PathCase {
  const char* name;
  std::u16string path, cwd, expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name when a
// test fails, in place of the raw bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class FolderPathTest : public testing::TestWithParam<PathCase> {};

// The current folder is an argument, so each case brings its own and the working folder of the
// test process plays no part.
TEST_P(FolderPathTest, IsAbsoluteAndNormalised) {
  EXPECT_EQ(AbsoluteFolder(GetParam().path, GetParam().cwd), GetParam().expected);
}

// The rules are the system's: "/" the one root and delimiter on Linux; on
// Windows drive roots, shares, "\\" (or "/") between the parts and "\\" in the
// result.
#ifndef _WIN32
INSTANTIATE_TEST_SUITE_P(
    Paths, FolderPathTest,
    testing::Values(PathCase{"Dot", u".", u"/home/anna", u"/home/anna"},
                    PathCase{"Relative", u"daten/alt", u"/home/anna", u"/home/anna/daten/alt"},
                    PathCase{"RelativeWithDotsAndSlashes", u"./daten//./alt/", u"/home/anna",
                             u"/home/anna/daten/alt"},
                    PathCase{"ParentStaysAsWritten", u"../bob", u"/home/anna",
                             u"/home/anna/../bob"},
                    PathCase{"Absolute", u"/tmp/x", u"/home/anna", u"/tmp/x"},
                    PathCase{"AbsoluteWithTrailingSlashes", u"//tmp//x//", u"/home", u"/tmp/x"},
                    PathCase{"Root", u"/", u"/home/anna", u"/"},
                    PathCase{"RootSpelledOddly", u"/./", u"/home", u"/"},
                    PathCase{"RelativeAtTheRoot", u"etc", u"/", u"/etc"},
                    PathCase{"DotAtTheRoot", u".", u"/", u"/"},
                    PathCase{"BlanksAndDotsInNames", u" a. /..b", u"/x", u"/x/ a. /..b"}),
    [](const testing::TestParamInfo<PathCase>& paramInfo) {
      // Without this function the tests would be numbered 0, 1, 2 instead of carrying the names of
      // their cases.
      return std::string(paramInfo.param.name);
    });
#else
// Drive letters are compared without regard to case: "c:daten" with the current folder "C:\Users"
// continues there, while "D:daten" names another drive and starts at that drive's root. Roots keep
// their trailing delimiter and other folders lose it. A path beginning with "\\?\" loses only its
// trailing delimiter, and its "." part stays.
INSTANTIATE_TEST_SUITE_P(
    Paths, FolderPathTest,
    testing::Values(
        PathCase{"Dot", u".", u"C:\\Users\\anna", u"C:\\Users\\anna"},
        PathCase{"Relative", u"daten/alt", u"C:\\Users\\anna", u"C:\\Users\\anna\\daten\\alt"},
        PathCase{"RelativeWithDotsAndDelimiters", u".\\daten\\\\.\\alt\\", u"C:\\Users",
                 u"C:\\Users\\daten\\alt"},
        PathCase{"ParentStaysAsWritten", u"..\\bob", u"C:\\Users\\anna",
                 u"C:\\Users\\anna\\..\\bob"},
        PathCase{"Absolute", u"D:\\x\\", u"C:\\Users", u"D:\\x"},
        PathCase{"SlashesOfAnAbsolutePath", u"d:/x//y", u"C:\\Users", u"d:\\x\\y"},
        PathCase{"DriveRoot", u"D:\\", u"C:\\Users", u"D:\\"},
        PathCase{"RootOfTheCurrentDrive", u"\\daten", u"E:\\Users\\anna", u"E:\\daten"},
        PathCase{"DriveRelativeOnTheCurrentDrive", u"c:daten", u"C:\\Users", u"C:\\Users\\daten"},
        PathCase{"DriveRelativeOnAnotherDrive", u"D:daten", u"C:\\Users", u"D:\\daten"},
        PathCase{"RelativeAtTheDriveRoot", u"daten", u"C:\\", u"C:\\daten"},
        PathCase{"Share", u"\\\\server\\share\\daten\\", u"C:\\Users", u"\\\\server\\share\\daten"},
        PathCase{"ShareRoot", u"\\\\server\\share", u"C:\\Users", u"\\\\server\\share\\"},
        PathCase{"RelativeOnAShare", u"daten", u"\\\\server\\share\\a",
                 u"\\\\server\\share\\a\\daten"},
        PathCase{"LiteralPathAsWritten", u"\\\\?\\C:\\a\\.\\b\\", u"C:\\Users",
                 u"\\\\?\\C:\\a\\.\\b"}),
    [](const testing::TestParamInfo<PathCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });
#endif
}  // namespace
}  // namespace scanroll::lister
