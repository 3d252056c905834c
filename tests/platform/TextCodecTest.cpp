// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/TextCodec.h"

namespace scanroll::platform {
namespace {

// Runs tables of cases through codecs that are looked up by character-set name and checks the
// exact bytes or UTF-16 units that come out, for encoding, decoding and whole listings. Encode and
// decode cases carry an expectation for each system in an OnBoth, and the test takes the one for
// the system it is built for; where that is absent, the lookup itself must return null. Codec can
// only record a null codec, since ASSERT macros need a void function, so each caller asserts again
// before it dereferences the pointer.
std::unique_ptr<TextCodec> Codec(const std::string& name) {
  auto codec = TextCodec::ForCharset(name);
  EXPECT_NE(codec, nullptr) << name;
  return codec;
}

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// What a case expects on each system; no value where the system has no such
// character set.
template <typename T>
struct OnBoth {
  T onLinux;
  // Left empty for a set that Windows lacks, while onLinux has no such way out: each case must
  // name a result for Linux.
  std::optional<T> onWindows;
  const std::optional<T> Expected() const {
    return kWindows ? onWindows : std::optional<T>(onLinux);
  }
};

struct EncodeCase {
  const char* name;
  std::string charset;
  std::u16string text;
  OnBoth<std::string> bytes;  // Shown by its name in the test list.
  friend void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }
};

// For cases on which the systems agree: bytes fills both sides, so it is copied while charset and
// text are moved.
EncodeCase Encode(const char* name, std::string charset, std::u16string text, std::string bytes) {
  return {name, std::move(charset), std::move(text), {bytes, bytes}};
}
EncodeCase Encode(const char* name, std::string charset, std::u16string text, std::string onLinux,
                  std::optional<std::string> onWindows) {
  return {name, std::move(charset), std::move(text), {std::move(onLinux), std::move(onWindows)}};
}

class EncodeTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTest, EncodesWithoutFailingOrDroppingText) {
  const EncodeCase& c = GetParam();
  const std::optional<std::string> bytes = c.bytes.Expected();
  if (!bytes) {
    EXPECT_EQ(TextCodec::ForCharset(c.charset), nullptr);
    return;
  }
  auto codec = Codec(c.charset);
  ASSERT_NE(codec, nullptr);
  EXPECT_EQ(codec->Encode(c.text), *bytes);
  // The prefix must survive, as AppendEncoded adds to the string and does not overwrite it.
  std::string appended = "x";
  codec->AppendEncoded(c.text, appended);
  EXPECT_EQ(appended, "x" + *bytes);
}

// Two rows show how a unit's value decides: DCE9 less DC00 is E9, the byte that UTF-8 on Linux
// writes back, while D800 lies outside the escaped bytes and becomes one question mark. In
// Latin1AstralIsOneMark the text has four units but three characters, so the surrogate pair must
// be replaced as a whole and not half by half.
INSTANTIATE_TEST_SUITE_P(
    Charsets, EncodeTest,
    testing::Values(Encode("Utf8Plain", "UTF-8", u"readme.txt", "readme.txt"),
                    Encode("Utf8Umlauts", "UTF-8", u"\u00C4rger \u20AC",
                           "\xC3\x84rger \xE2\x82\xAC"),
                    Encode("Utf8Astral", "UTF-8", u"\U0001F600", "\xF0\x9F\x98\x80"),
                    // A file-name byte that was not UTF-8 goes back out as that byte.
                    Encode("Utf8EscapedByte", "UTF-8", u"caf\xDCE9", "caf\xE9",
                           // Windows names are UTF-16: a lone surrogate is no escaped byte there.
                           "caf?"),
                    Encode("Utf8LoneSurrogate", "UTF-8", u"a\xD800z", "a?z"),
                    Encode("Latin1Umlauts", "ISO-8859-1", u"\u00C4rger \u00DF", "\xC4rger \xDF"),
                    Encode("Latin1Transliterates", "ISO-8859-1", u"5 \u20AC", "5 EUR",
                           // Windows' best fit has no spelling-out.
                           "5 ?"),
                    Encode("Latin1NoFit", "ISO-8859-1", u"\u65E5\u672C.txt", "??.txt"),
                    Encode("Latin1AstralIsOneMark", "ISO-8859-1", u"a\U0001F600b", "a?b"),
                    Encode("Latin1EscapedByte", "ISO-8859-1", u"caf\xDCE9", "caf?"),
                    Encode("Latin1LoneHighSurrogateAtEnd", "ISO-8859-1", u"ab\xD83D", "ab?"),
                    Encode("Cp1252Euro", "CP1252", u"\u20AC \u00E4", "\x80 \xE4"),
                    // A stateful set must end in its initial shift state.
                    Encode("Iso2022JpResetsShiftState", "ISO-2022-JP", u"\u65E5a",
                           "\x1B$BF|\x1B(Ba", std::nullopt),
                    Encode("Empty", "ISO-8859-1", u"", "")),
    [](const testing::TestParamInfo<EncodeCase>& paramInfo) { return paramInfo.param.name; });

struct DecodeCase {
  const char* name;
  std::string charset;
  std::string bytes;
  OnBoth<std::u16string> text;  // Shown by its name in the test list.
  friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

DecodeCase Decode(const char* name, std::string charset, std::string bytes, std::u16string text) {
  return {name, std::move(charset), std::move(bytes), {text, text}};
}
DecodeCase Decode(const char* name, std::string charset, std::string bytes, std::u16string onLinux,
                  std::optional<std::u16string> onWindows) {
  return {name, std::move(charset), std::move(bytes), {std::move(onLinux), std::move(onWindows)}};
}

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesAndReplacesWhatIsInvalid) {
  const DecodeCase& c = GetParam();
  const std::optional<std::u16string> text = c.text.Expected();
  if (!text) {
    EXPECT_EQ(TextCodec::ForCharset(c.charset), nullptr);
    return;
  }
  auto codec = Codec(c.charset);
  ASSERT_NE(codec, nullptr);
  EXPECT_EQ(codec->Decode(c.bytes), *text);
}

// The number of U+FFFD is part of the result. E2 82 is the valid start of a longer sequence, so
// Linux gives one mark for both bytes; ED cannot be followed by A0, so ED A0 80 gives one mark for
// each of its three bytes. A byte order mark is text to Decode and stays as U+FEFF, so a caller
// who does not want it has to take it off.
INSTANTIATE_TEST_SUITE_P(
    Charsets, DecodeTest,
    testing::Values(Decode("Utf8Valid", "UTF-8", "\xC3\x84rger \xF0\x9F\x98\x80",
                           u"\u00C4rger \U0001F600"),
                    Decode("Utf8InvalidByte", "UTF-8", "caf\xE9!", u"caf\uFFFD!"),
                    Decode("Utf8Truncated", "UTF-8", "a\xE2\x82", u"a\uFFFD", u"a\uFFFD\uFFFD"),
                    Decode("Utf8EncodedSurrogate", "UTF-8", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"),
                    Decode("Utf8Bom", "UTF-8", "\xEF\xBB\xBFx", u"\uFEFFx"),
                    Decode("Latin1", "ISO-8859-1", "\xC4rger \xDF", u"\u00C4rger \u00DF"),
                    Decode("AsciiHighByte", "ANSI_X3.4-1968", "a\x80z", u"a\uFFFDz"),
                    // Windows gives a cut-off character the code page's own
                    // default character, the katakana middle dot.
                    Decode("ShiftJisTruncated", "SHIFT_JIS", "a\x93", u"a\uFFFD", u"a\u30FB"),
                    Decode("Empty", "ISO-8859-1", "", u"")),
    [](const testing::TestParamInfo<DecodeCase>& paramInfo) { return paramInfo.param.name; });

TEST(TextCodecTest, KnowsUtf8UnderItsSpellingsAndRefusesUnknownSets) {
  for (const char* name : {"UTF-8", "utf8", "Utf-8", "UTF_8"}) {
    auto codec = TextCodec::ForCharset(name);
    ASSERT_NE(codec, nullptr) << name;
    EXPECT_TRUE(codec->IsUtf8()) << name;
    EXPECT_EQ(codec->Name(), "UTF-8");
  }
  auto latin1 = Codec("ISO-8859-1");
  ASSERT_NE(latin1, nullptr);
  EXPECT_FALSE(latin1->IsUtf8());
  EXPECT_EQ(latin1->Name(), "ISO-8859-1");
  EXPECT_EQ(TextCodec::ForCharset("NO-SUCH-CHARSET"), nullptr);
  EXPECT_EQ(TextCodec::ForCharset(""), nullptr);
}

TEST(TextCodecTest, TransliterationMayMakeTheTextLonger) {
  auto codec = Codec("ISO-8859-1");
  ASSERT_NE(codec, nullptr);
  // Where each euro sign becomes three letters, 5000 units grow to 15000 bytes, so an output
  // buffer measured by the length of the input would run full.
  std::u16string euros(5000, u'\u20AC');
  std::string expected;
  // Windows' best fit writes one mark where nothing fits, never a spelling.
  for (int i = 0; i < 5000; ++i) expected += kWindows ? "?" : "EUR";
  EXPECT_EQ(codec->Encode(euros), expected);
}

TEST(TextCodecTest, LongTextRoundTripsThroughAnIconvSet) {
  auto codec = Codec("ISO-8859-15");
  ASSERT_NE(codec, nullptr);
  std::u16string text;
  // The set has one byte for each of these three characters, so 150000 units must give 150000
  // bytes, and nothing is replaced that would spoil the way back.
  for (int i = 0; i < 50000; ++i) text += u"\u00E4\u20AC\u00DF";
  const std::string bytes = codec->Encode(text);
  EXPECT_EQ(bytes.size(), text.size());
  EXPECT_EQ(codec->Decode(bytes), text);
}

struct ListingCase {
  const char* name;
  std::vector<std::u16string> lines;
  std::string charset;
  LineEnd lineEnd;
  // A wish that only UTF-8 grants: EmptyLatin1 sets it and still expects no bytes.
  bool bom;
  std::string bytes;  // Shown by its name in the test list.
  friend void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.name; }
};

class EncodeListingTest : public testing::TestWithParam<ListingCase> {};

TEST_P(EncodeListingTest, EndsEveryLineAndMarksOnlyUtf8) {
  const ListingCase& c = GetParam();
  auto codec = Codec(c.charset);
  ASSERT_NE(codec, nullptr);
  EXPECT_EQ(EncodeListing(c.lines, *codec, c.lineEnd, c.bom), c.bytes);
}

// Line ends close lines and do not separate them: ThreeLinesLf turns three lines, the middle one
// empty, into three line feeds, and an empty listing has none. The mark does not depend on there
// being lines.
INSTANTIATE_TEST_SUITE_P(
    Listings, EncodeListingTest,
    testing::Values(
        ListingCase{"EmptyUtf8WithBom", {}, "UTF-8", LineEnd::CrLf, true, "\xEF\xBB\xBF"},
        ListingCase{"EmptyUtf8WithoutBom", {}, "UTF-8", LineEnd::CrLf, false, ""},
        ListingCase{"EmptyLatin1", {}, "ISO-8859-1", LineEnd::CrLf, true, ""},
        ListingCase{"ThreeLinesCrLf",
                    {u"==> /x", u"", u"  \u00E4.txt"},
                    "UTF-8",
                    LineEnd::CrLf,
                    true,
                    "\xEF\xBB\xBF==> /x\r\n\r\n  \xC3\xA4.txt\r\n"},
        ListingCase{"ThreeLinesLf", {u"a", u"", u"b"}, "UTF-8", LineEnd::Lf, false, "a\n\nb\n"},
        ListingCase{"Latin1HasNoBom",
                    {u"\u00E4", u"\u65E5"},
                    "ISO-8859-1",
                    LineEnd::CrLf,
                    true,
                    "\xE4\r\n?\r\n"}),
    [](const testing::TestParamInfo<ListingCase>& paramInfo) { return paramInfo.param.name; });

TEST(EncodeListingTest, ManyLinesComeOutWholeAndInOrder) {
  std::vector<std::u16string> lines;
  std::string expected = "\xEF\xBB\xBF";
  for (int i = 0; i < 30000; ++i) {
    // The surrogate pair in each line would show a text cut between its halves, and the letters,
    // which repeat after 26 lines, would show neighbouring lines that changed places.
    lines.push_back(u"line \U0001F600 " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
    expected += "line \xF0\x9F\x98\x80 " + std::string(1, static_cast<char>('a' + i % 26)) + "\r\n";
  }
  auto utf8 = Codec("UTF-8");
  ASSERT_NE(utf8, nullptr);
  // Leaving out the last two arguments tests their defaults as well, CR LF and a mark.
  EXPECT_EQ(EncodeListing(lines, *utf8), expected);

  auto latin1 = Codec("ISO-8859-1");
  ASSERT_NE(latin1, nullptr);
  const std::string bytes = EncodeListing(lines, *latin1, LineEnd::Lf);
  // Nine bytes a line: five for "line ", one mark for the whole surrogate pair, a blank, the
  // letter and the line feed. The last two lines therefore take 18 bytes.
  EXPECT_EQ(bytes.size(), 30000u * 9);
  // 29998 % 26 and 29999 % 26 are 20 and 21.
  EXPECT_EQ(bytes.substr(bytes.size() - 18), "line ? u\nline ? v\n");
}

}  // namespace
}  // namespace scanroll::platform
