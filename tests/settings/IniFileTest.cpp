// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "settings/IniFile.h"

namespace scanroll::settings {
namespace {

using namespace std::string_literals;

// A file's text and the text it is written back as.
struct NormaliseCase {
  const char* name;
  // The file's text after decoding, with whatever line ends and blanks it has.
  std::u16string text;
  std::u16string written;
};

void PrintTo(const NormaliseCase& c, std::ostream* os) { *os << c.name; }

class IniFileNormaliseTest : public ::testing::TestWithParam<NormaliseCase> {};

// Parses and writes without a change in between, so the differences come from normalising alone.
TEST_P(IniFileNormaliseTest, WritesBackNormalised) {
  EXPECT_EQ(IniFile(GetParam().text).Text(), GetParam().written);
}

// Writing must settle after one pass; otherwise a file would change at each save even if no
// setting did.
TEST_P(IniFileNormaliseTest, NormalisedTextReadsTheSame) {
  const std::u16string once = IniFile(GetParam().text).Text();
  EXPECT_EQ(IniFile(once).Text(), once);
}

// Each section is written with CR LF line ends and one empty line after it, so "[A]" alone becomes
// "[A]", a line end and an empty line. Blanks and control characters are trimmed at both ends of
// lines, names, keys and values, but a no-break space is not. Only the first "=" splits: "k = a =
// b" has the key "k" and the value "a = b". A lone "[" or "]" is no section header; it is kept as
// a plain line inside a section and dropped before the first one.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileNormaliseTest,
    ::testing::Values(
        NormaliseCase{"Empty", u"", u""},
        NormaliseCase{"OneKey", u"[A]\r\nk=v\r\n", u"[A]\r\nk=v\r\n\r\n"},
        NormaliseCase{"EmptySection", u"[A]", u"[A]\r\n\r\n"},
        NormaliseCase{"AllLineEnds", u"[A]\nk=v\rl=w\r\nm=x\n\rn=y",
                      u"[A]\r\nk=v\r\nl=w\r\nm=x\r\nn=y\r\n\r\n"},
        NormaliseCase{"TrimmedLinesKeysValues", u"  [ A ]  \r\n\t k  =  v w \x01\r\n",
                      u"[A]\r\nk=v w\r\n\r\n"},
        NormaliseCase{"CommentsAndEmptyLinesDropped", u"[A]\r\n; note\r\n\r\n  ;x\r\nk=v\r\n\r\n",
                      u"[A]\r\nk=v\r\n\r\n"},
        NormaliseCase{"TextBeforeFirstSectionDropped", u"k=v\r\njunk\r\n[A]\r\n", u"[A]\r\n\r\n"},
        NormaliseCase{"LineWithoutEqualsKept", u"[A]\r\n  junk  line \r\n",
                      u"[A]\r\njunk  line\r\n\r\n"},
        NormaliseCase{"FirstEqualsSplits", u"[A]\r\nk = a = b\r\n", u"[A]\r\nk=a = b\r\n\r\n"},
        NormaliseCase{"EqualsAlone", u"[A]\r\n=\r\n", u"[A]\r\n=\r\n\r\n"},
        NormaliseCase{"BracketAlone", u"[", u""},
        NormaliseCase{"BracketAloneInSection", u"[A]\r\n[\r\n", u"[A]\r\n[\r\n\r\n"},
        NormaliseCase{"ClosingBracketAlone", u"[A]\r\n]\r\n", u"[A]\r\n]\r\n\r\n"},
        NormaliseCase{"EmptySectionName", u"[]\r\nk=v", u"[]\r\nk=v\r\n\r\n"},
        NormaliseCase{"BracketsInName", u"[[A]]\r\n", u"[[A]]\r\n\r\n"},
        NormaliseCase{"RepeatedSectionBothKept", u"[A]\r\nk=1\r\n[a]\r\nk=2\r\n",
                      u"[A]\r\nk=1\r\n\r\n[a]\r\nk=2\r\n\r\n"},
        NormaliseCase{"NulInsideKeptAtEndTrimmed", u"[A]\r\nk=a\0b\0"s, u"[A]\r\nk=a\0b\r\n\r\n"s},
        NormaliseCase{"NoBreakSpaceNotTrimmed", u"[A]\r\nk=\u00A0v\u00A0\r\n",
                      u"[A]\r\nk=\u00A0v\u00A0\r\n\r\n"}),
    [](const ::testing::TestParamInfo<NormaliseCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

TEST(IniFileReadTest, SectionsAndKeysIgnoreCase) {
  const IniFile ini(u"[config]\r\nHIDDEN=1\r\n[\u00C4nderung]\r\n\u00FCber=x\r\n");
  // Case is ignored beyond ASCII too: "Ä" matches "ä" and "Ü" matches "ü".
  EXPECT_EQ(ini.ReadValue(u"Config", u"Hidden"), u"1");
  EXPECT_EQ(ini.ReadValue(u"\u00E4NDERUNG", u"\u00DCBER"), u"x");
}

// Repeated sections are not merged. The second [a] is hidden as a whole, so even its key "only",
// which the first lacks, is not found.
TEST(IniFileReadTest, FirstSectionAndFirstKeyWin) {
  const IniFile ini(u"[A]\r\nk=1\r\nK=2\r\n[a]\r\nk=3\r\nonly=4\r\n");
  EXPECT_EQ(ini.ReadValue(u"A", u"k"), u"1");
  EXPECT_FALSE(ini.ValueExists(u"A", u"only"));
}

TEST(IniFileReadTest, EmptyValueIsNotMissing) {
  const IniFile ini(u"[A]\r\nempty=\r\nword\r\n");
  // The default is for a missing key or section; a key with nothing after "=" gives the empty
  // text.
  EXPECT_EQ(ini.ReadString(u"A", u"empty", u"default"), u"");
  EXPECT_EQ(ini.ReadString(u"A", u"missing", u"default"), u"default");
  EXPECT_EQ(ini.ReadString(u"B", u"empty", u"default"), u"default");
  // A line without "=" is no key.
  EXPECT_FALSE(ini.ValueExists(u"A", u"word"));
}

// "$" marks a hexadecimal number, so $10 is 16. The whole value must be a number: "12px" gives the
// default, not 12. Booleans are read as numbers, with anything but 0 as true, so the word "true"
// is no boolean and gives whichever default is passed.
TEST(IniFileReadTest, IntegersAndBooleans) {
  const IniFile ini(
      u"[A]\r\nn=-12\r\nhex=$10\r\nbad=12px\r\nempty=\r\nyes=2\r\nno=0\r\nword=true\r\n");
  EXPECT_EQ(ini.ReadInteger(u"A", u"n", 5), -12);
  EXPECT_EQ(ini.ReadInteger(u"A", u"hex", 5), 16);
  EXPECT_EQ(ini.ReadInteger(u"A", u"bad", 5), 5);
  EXPECT_EQ(ini.ReadInteger(u"A", u"empty", 5), 5);
  EXPECT_EQ(ini.ReadInteger(u"A", u"missing", 5), 5);
  EXPECT_TRUE(ini.ReadBool(u"A", u"yes", false));
  EXPECT_FALSE(ini.ReadBool(u"A", u"no", true));
  EXPECT_TRUE(ini.ReadBool(u"A", u"word", true));
  EXPECT_FALSE(ini.ReadBool(u"A", u"word", false));
  EXPECT_FALSE(ini.ReadBool(u"A", u"empty", false));
}

// The line is replaced where it stands, with the key spelled as the caller wrote it and the blanks
// gone. The section header keeps its old spelling.
TEST(IniFileWriteTest, ExistingKeyKeepsItsLineInTheNewLetterCase) {
  IniFile ini(u"[config]\r\nfoo=1\r\n hidden = 1 \r\nbar=2\r\n");
  ini.WriteBool(u"Config", u"Hidden", false);
  EXPECT_EQ(ini.Text(), u"[config]\r\nfoo=1\r\nHidden=0\r\nbar=2\r\n\r\n");
}

TEST(IniFileWriteTest, NewKeyGoesToTheEndOfItsSection) {
  IniFile ini(u"[A]\r\na=1\r\n[B]\r\nb=2\r\n");
  // "a" finds [A], so no second section is made, and the key goes before the empty line that ends
  // the section. An empty value is written as "d=", which reads back as present.
  ini.WriteString(u"a", u"c", u"3");
  ini.WriteString(u"A", u"d", u"");
  EXPECT_EQ(ini.Text(), u"[A]\r\na=1\r\nc=3\r\nd=\r\n\r\n[B]\r\nb=2\r\n\r\n");
}

TEST(IniFileWriteTest, MissingSectionIsAppended) {
  IniFile ini(u"[A]\r\na=1\r\n");
  // The new section takes the caller's spelling and follows the existing ones.
  ini.WriteInteger(u"Config", u"n", -1);
  EXPECT_EQ(ini.Text(), u"[A]\r\na=1\r\n\r\n[Config]\r\nn=-1\r\n\r\n");
}

TEST(IniFileWriteTest, FirstOfRepeatedSectionsAndKeysIsWritten) {
  IniFile ini(u"[A]\r\nk=1\r\nk=2\r\n[A]\r\nk=3\r\n");
  // Writes to the same line that reading finds; changing a later one would leave the old value in
  // force.
  ini.WriteString(u"A", u"k", u"x");
  EXPECT_EQ(ini.Text(), u"[A]\r\nk=x\r\nk=2\r\n\r\n[A]\r\nk=3\r\n\r\n");
}

TEST(IniFileWriteTest, LineWithoutEqualsIsNotReplaced) {
  IniFile ini(u"[A]\r\nk\r\n");
  // A line "k" is no key for writing either, so it stays and a real key is added after it.
  ini.WriteString(u"A", u"k", u"1");
  EXPECT_EQ(ini.Text(), u"[A]\r\nk\r\nk=1\r\n\r\n");
}

// A line break would let a value (a folder name, say) add lines of its own:
// keys that win over the real ones, or a section.
TEST(IniFileWriteTest, ValueWithLineBreakIsRefusedAndTheOldLineKept) {
  IniFile ini(u"[A]\r\nDirectory=/old\r\n");
  // Covers LF, CR and CR LF. Written out, the first value would read back as Directory=/x and a
  // separate key Hidden=1. A break at the very end is refused as well, not trimmed.
  for (const std::u16string value : {u"/x\nHidden=1", u"/x\r[B]", u"/x\r\n"}) {
    EXPECT_FALSE(ini.WriteString(u"A", u"Directory", value));
  }
  // A refused write must not leave traces: section C does not exist yet, and the text below shows
  // that no empty [C] was added.
  EXPECT_FALSE(ini.WriteString(u"C", u"Directory", u"/x\n"));
  EXPECT_EQ(ini.Text(), u"[A]\r\nDirectory=/old\r\n\r\n");
}

}  // namespace
}  // namespace scanroll::settings
