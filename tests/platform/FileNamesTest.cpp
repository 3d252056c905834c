// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/FileNames.h"

namespace scanroll::platform {
namespace {

struct NameCase {
  std::string bytes;
  std::u16string text;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << "bytes " << testing::PrintToString(c.bytes);
}

class FileNamesTest : public testing::TestWithParam<NameCase> {};

TEST_P(FileNamesTest, DecodesAndEncodesBackToTheSameBytes) {
  const NameCase& c = GetParam();
  EXPECT_EQ(DecodeFileName(c.bytes), c.text);
  EXPECT_EQ(EncodeFileName(c.text), c.bytes);
  // Appended after other bytes, with ASCII on both sides: the same bytes.
  std::string appended = "x";
  AppendEncodedFileName(u"ab" + c.text + u"cd", appended);
  EXPECT_EQ(appended, "xab" + c.bytes + "cd");
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileNamesTest,
    testing::Values(NameCase{"", u""}, NameCase{"readme.txt", u"readme.txt"},
                    NameCase{"\xC3\xA4rger \xE2\x82\xAC", u"\u00E4rger \u20AC"},
                    NameCase{"\xF0\x9F\x98\x80.png", u"\U0001F600.png"},
                    // Latin-1 bytes that are not UTF-8 become escaped surrogates.
                    NameCase{"caf\xE9", u"caf\xDCE9"},
                    // A truncated sequence, an overlong form and an encoded surrogate.
                    NameCase{"a\xC3", u"a\xDCC3"}, NameCase{"\xC0\xAF", u"\xDCC0\xDCAF"},
                    NameCase{"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
                    NameCase{"\xFF\xFE", u"\xDCFF\xDCFE"}),
    [](const testing::TestParamInfo<NameCase>& paramInfo) {
      return "case" + std::to_string(paramInfo.index);
    });

TEST(FileNamesTest, LoneSurrogatesThatNoNameProducesBecomeQuestionMarks) {
  EXPECT_EQ(EncodeFileName(u"a\xD800"
                           u"b"),
            "a?b");
  EXPECT_EQ(EncodeFileName(u"\xDC10"), "?");
}

}  // namespace
}  // namespace scanroll::platform
