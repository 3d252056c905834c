// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "settings/IniEncoding.h"
#include "support/TestCodecs.h"

namespace scanroll::settings {
namespace {

using namespace std::string_literals;
using testsupport::Latin1Codec;
using testsupport::Utf8Codec;

// "k=jö€" as the file holds it in each encoding ("€" cannot be held in ISO 8859-1).
struct EncodingCase {
  const char* name;
  // Chooses the codec that plays the system's ANSI encoding: UTF-8 if true, otherwise ISO 8859-1.
  // It matters for reading only where the bytes have no mark.
  bool utf8Locale;
  std::string bytes;
  std::u16string text;
  IniEncoding encoding;
  // Differs from the bytes read where the mark is added or an incomplete unit is dropped.
  std::string written;  // the bytes written back
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class IniEncodingTest : public ::testing::TestWithParam<EncodingCase> {
 protected:
  // Returns a reference to a member of the fixture, so the codec lives as long as the test that
  // uses it.
  const platform::TextCodec& Ansi() const {
    if (GetParam().utf8Locale) return utf8_;
    return latin1_;
  }

 private:
  Latin1Codec latin1_;
  Utf8Codec utf8_;
};

TEST_P(IniEncodingTest, DecodesAndTellsTheEncoding) {
  const DecodedIniText decoded = DecodeIniBytes(GetParam().bytes, Ansi());
  EXPECT_EQ(decoded.text, GetParam().text);
  EXPECT_EQ(decoded.encoding, GetParam().encoding);
}

// Passes on the encoding that decoding reported, as a caller must do to keep a file in its form.
TEST_P(IniEncodingTest, WritesBackInTheEncodingFound) {
  const DecodedIniText decoded = DecodeIniBytes(GetParam().bytes, Ansi());
  EXPECT_EQ(EncodeIniText(decoded.text, decoded.encoding, Ansi()), GetParam().written);
}

// Strings with zero bytes need the s suffix; a plain literal would end at the first zero when
// turned into a std::string. The mark decides the encoding and is not part of the text. In UTF-8
// an invalid byte becomes U+DC00 plus its value, so E9 is held as U+DCE9 and written back as E9.
// In UTF-16 an odd last byte is half a unit and is lost, while a lone surrogate is kept. EF BB
// without BF is no mark and is read as two ANSI characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniEncodingTest,
    ::testing::Values(
        EncodingCase{"Utf8Bom", false, "\xEF\xBB\xBFk=j\xC3\xB6\xE2\x82\xAC", u"k=j\u00F6\u20AC",
                     IniEncoding::Utf8, "\xEF\xBB\xBFk=j\xC3\xB6\xE2\x82\xAC"},
        EncodingCase{"Utf16LittleEndian", false, "\xFF\xFEk\0=\0j\0\xF6\0\xAC\x20"s,
                     u"k=j\u00F6\u20AC", IniEncoding::Utf16Le, "\xFF\xFEk\0=\0j\0\xF6\0\xAC\x20"s},
        EncodingCase{"Utf16BigEndian", false, "\xFE\xFF\0k\0=\0j\0\xF6\x20\xAC"s,
                     u"k=j\u00F6\u20AC", IniEncoding::Utf16Be, "\xFE\xFF\0k\0=\0j\0\xF6\x20\xAC"s},
        EncodingCase{"AnsiLatin1", false, "k=j\xF6", u"k=j\u00F6", IniEncoding::Ansi, "k=j\xF6"},
        // A UTF-8 locale is the Unicode code page: written with the mark.
        EncodingCase{"AnsiUtf8GetsTheMark", true, "k=j\xC3\xB6", u"k=j\u00F6", IniEncoding::Ansi,
                     "\xEF\xBB\xBFk=j\xC3\xB6"},
        // Bytes of another encoding (a folder name, say) survive a UTF-8 file.
        EncodingCase{"Utf8InvalidBytesKept", false, "\xEF\xBB\xBFk=/caf\xE9/\xFF",
                     u"k=/caf\xDCE9/\xDCFF", IniEncoding::Utf8, "\xEF\xBB\xBFk=/caf\xE9/\xFF"},
        EncodingCase{"Utf16OddByteDropped", false, "\xFF\xFEk\0="s, u"k", IniEncoding::Utf16Le,
                     "\xFF\xFEk\0"s},
        EncodingCase{"Utf16LoneSurrogateKept", false, "\xFF\xFE\x00\xD8"s, u"\xD800",
                     IniEncoding::Utf16Le, "\xFF\xFE\x00\xD8"s},
        EncodingCase{"LoneUtf8Bom", false, "\xEF\xBB\xBF", u"", IniEncoding::Utf8, "\xEF\xBB\xBF"},
        EncodingCase{"LoneUtf16Bom", false, "\xFE\xFF", u"", IniEncoding::Utf16Be, "\xFE\xFF"},
        EncodingCase{"PartialBomIsAnsi", false, "\xEF\xBB", u"\u00EF\u00BB", IniEncoding::Ansi,
                     "\xEF\xBB"},
        EncodingCase{"NoBytes", false, "", u"", IniEncoding::Ansi, ""}),
    [](const ::testing::TestParamInfo<EncodingCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

TEST(IniEncodingAnsiTest, CharacterOutsideTheSetIsSubstituted) {
  // Only the ANSI form loses characters here: ISO 8859-1 has no "€", so "?" takes its place and
  // the rest of the line is kept.
  EXPECT_EQ(EncodeIniText(u"k=\u20AC", IniEncoding::Ansi, Latin1Codec()), "k=?");
}

}  // namespace
}  // namespace scanroll::settings
