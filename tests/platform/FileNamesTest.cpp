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

// Long names are decoded and encoded several units at a time where they are
// ASCII: a character of every other kind at every place within such a group,
// and at the end, is decoded as alone and keeps its bytes.
TEST(FileNamesTest, OtherCharactersAtEveryPlaceAmongAsciiKeepTheirBytes) {
  for (const std::string other : {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9", "\x7F"}) {
    for (std::size_t before = 0; before < 17; ++before) {
      for (std::size_t after : {0, 1, 3, 4, 7, 8, 9}) {
        const std::string bytes =
            std::string(before, 'a') + other + std::string(after, 'b') + other;
        const std::u16string text = std::u16string(before, u'a') + DecodeFileName(other) +
                                    std::u16string(after, u'b') + DecodeFileName(other);
        EXPECT_EQ(DecodeFileName(bytes), text) << testing::PrintToString(bytes);
        EXPECT_EQ(EncodeFileName(text), bytes) << testing::PrintToString(bytes);
      }
    }
  }
}

TEST(FileNamesTest, LoneSurrogatesThatNoNameProducesBecomeQuestionMarks) {
  EXPECT_EQ(EncodeFileName(u"a\xD800"
                           u"b"),
            "a?b");
  EXPECT_EQ(EncodeFileName(u"\xDC10"), "?");
}

}  // namespace
}  // namespace scanroll::platform
