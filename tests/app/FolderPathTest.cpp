// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/lister/FolderPath.h"

namespace scanroll::lister {
namespace {

struct PathCase {
  const char* name;
  std::u16string path, cwd, expected;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class FolderPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(FolderPathTest, IsAbsoluteAndNormalised) {
  EXPECT_EQ(AbsoluteFolder(GetParam().path, GetParam().cwd), GetParam().expected);
}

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
      return std::string(paramInfo.param.name);
    });

}  // namespace
}  // namespace scanroll::lister
