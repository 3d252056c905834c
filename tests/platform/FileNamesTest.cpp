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
                    NameCase{"\xFF\xFE", u"\xDCFF\xDCFE"},
                    // Two-byte forms at their bounds, and a lead byte before ASCII.
                    NameCase{"\xC2\x80\xDF\xBF", u"\u0080\u07FF"}, NameCase{"\xC3(", u"\xDCC3("},
                    NameCase{"\xC1\xBF", u"\xDCC1\xDCBF"}),
    [](const testing::TestParamInfo<NameCase>& paramInfo) {
      return "case" + std::to_string(paramInfo.index);
    });

// Long names are decoded and encoded up to sixteen units at a time where they
// are ASCII: a character of every other kind at every place within such a
// group, and at the end, is decoded as alone and keeps its bytes. The others
// lie at the bounds of what those steps tell apart (U+0080, U+0100, U+8000,
// U+FFFF, surrogates, escaped bytes).
TEST(FileNamesTest, OtherCharactersAtEveryPlaceAmongAsciiKeepTheirBytes) {
  for (const std::string other : {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9", "\x7F",
                                  "\xC2\x80", "\xC4\x80", "\xE8\x80\x80", "\xEF\xBF\xBF", "\xFF"}) {
    for (std::size_t before = 0; before < 35; ++before) {
      for (std::size_t after : {0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 31, 32, 33}) {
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

// A name as the listing shows it: decoded as always, with every control
// character as "?" (what the shown text of the decoded name is), found
// at every place of the steps that look at sixteen and at eight bytes.
TEST(FileNamesTest, ShownNamesHaveEveryControlCharacterAsQuestionMark) {
  const auto shown = [](std::u16string text) {
    for (char16_t& c : text) {
      if (c < 0x20 || c == 0x7F) c = u'?';
    }
    return text;
  };
  const auto decodeShown = [](const std::string& bytes) {
    std::u16string text(bytes.size(), u'\0');
    text.resize(DecodeShownFileNameInto(bytes, text.data()));
    return text;
  };
  for (const std::string control : {"\n", "\x01", "\x1F", "\x7F", "\t\r"}) {
    for (const std::string other : {"", "\xC3\xA4", "\xE9", " ~", "\x80"}) {
      for (std::size_t before = 0; before < 35; ++before) {
        for (std::size_t after : {0, 1, 7, 8, 9, 16, 17}) {
          const std::string bytes = std::string(before, 'a') + control + other +
                                    std::string(after, 'b') + control + other;
          EXPECT_EQ(decodeShown(bytes), shown(DecodeFileName(bytes)))
              << testing::PrintToString(bytes);
        }
      }
    }
  }
  EXPECT_EQ(decodeShown("\x1b[31mrot\xC3\xA4 \x20\x7E"), u"?[31mrot\u00E4  ~");
}

// The bytes of a shown name written without decoding it: what encoding its
// shown text gives, and that text's length, for every kind of sequence
// (valid, cut short, overlong, an encoded surrogate, four bytes) at every
// place among ASCII and control characters.
TEST(FileNamesTest, ShownBytesAreTheEncodedShownText) {
  for (const std::string other :
       {"\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9", "\xC3", "\xC0\xAF", "\xED\xA0\x80",
        "\xF0\x9F\x98", "\n", "\x7F", "\x1F"}) {
    for (std::size_t before = 0; before < 35; ++before) {
      for (std::size_t after : {0, 1, 7, 8, 9, 16, 17}) {
        const std::string bytes =
            std::string(before, 'a') + other + std::string(after, 'b') + other + "\t";
        std::u16string text(bytes.size(), u'\0');
        text.resize(DecodeShownFileNameInto(bytes, text.data()));
        std::string written(bytes.size(), '\0');
        std::size_t units = 0;
        written.resize(static_cast<std::size_t>(WriteShownFileName(bytes, written.data(), units) -
                                                written.data()));
        EXPECT_EQ(written, EncodeFileName(text)) << testing::PrintToString(bytes);
        EXPECT_EQ(units, text.size()) << testing::PrintToString(bytes);
      }
    }
  }
}

// Long texts are encoded a piece at a time: a surrogate pair at every place
// around the end of a piece stays one character.
TEST(FileNamesTest, LongTextsKeepEveryPairWhole) {
  for (std::size_t before = 1000; before < 1040; ++before) {
    const std::u16string text = std::u16string(before, u'a') + u"\U0001F600" + u"\u00E4" +
                                std::u16string(2100 - before, u'b');
    const std::string bytes =
        std::string(before, 'a') + "\xF0\x9F\x98\x80\xC3\xA4" + std::string(2100 - before, 'b');
    std::string out = "x";
    AppendEncodedFileName(text, out);
    EXPECT_EQ(out, "x" + bytes) << before;
    EXPECT_EQ(DecodeFileName(bytes), text) << before;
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
