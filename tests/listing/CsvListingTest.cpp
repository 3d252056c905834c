// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "listing/CsvListing.h"
#include "platform/Collator.h"
#include "platform/FileNames.h"
#include "support/ScopedTimeZone.h"

namespace scanroll::listing {
namespace {

// Checks the CSV output from a single field up to whole listings. AppendCsvField quotes and
// prefixes one value, CsvSeparatorFor and CsvFileOptions derive the file's format from regional
// settings, and WriteCsvListing turns an EntryList into bytes that it hands to a callback piece by
// piece. The listing tests fill the fixture's list, collect the pieces and compare them with exact
// bytes. The last two repeat the work with four jobs, which must not change a byte.
struct FieldCase {
  const char* name;
  std::u16string value;
  char separator;
  // The expected UTF-8 bytes. A value holding the separator, a quote, CR or LF is put in quotes,
  // with inner quotes doubled. One that starts with =, +, -, @, tab or CR gets an apostrophe in
  // front, so that a spreadsheet does not take it for a formula. The apostrophe goes inside the
  // quotes where both apply.
  std::string field;
  friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }
};

class CsvFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(CsvFieldTest, QuotesAndPrefixesAsSpreadsheetsNeed) {
  std::string out;
  AppendCsvField(out, GetParam().value, GetParam().separator);
  EXPECT_EQ(out, GetParam().field);
}

// A surrogate without its partner cannot be written as UTF-8 and becomes U+FFFD, the bytes EF BF
// BD; a proper pair becomes one character of four bytes.
INSTANTIATE_TEST_SUITE_P(
    Fields, CsvFieldTest,
    testing::Values(
        FieldCase{"Plain", u"bericht.txt", ';', "bericht.txt"}, FieldCase{"Empty", u"", ';', ""},
        FieldCase{"Umlaut", u"M\u00E4rz.txt", ';', "M\xC3\xA4rz.txt"},
        FieldCase{"OwnSeparatorIsQuoted", u"a;b", ';', "\"a;b\""},
        FieldCase{"OtherSeparatorIsNot", u"a,b", ';', "a,b"},
        FieldCase{"CommaSeparator", u"a,b", ',', "\"a,b\""},
        FieldCase{"QuotesDoubled", u"sag \"hallo\"", ';', "\"sag \"\"hallo\"\"\""},
        FieldCase{"LineBreakQuoted", u"neu\nzeile", ';', "\"neu\nzeile\""},
        FieldCase{"CarriageReturnQuoted", u"a\rb", ';', "\"a\rb\""},
        FieldCase{"FormulaEquals", u"=1+2", ';', "'=1+2"},
        FieldCase{"FormulaPlus", u"+49 30", ';', "'+49 30"},
        FieldCase{"FormulaMinus", u"-rf", ';', "'-rf"},
        FieldCase{"FormulaAt", u"@SUMME(A1)", ';', "'@SUMME(A1)"},
        FieldCase{"FormulaTab", u"\tx", ';', "'\tx"},
        FieldCase{"FormulaCarriageReturnIsPrefixedAndQuoted", u"\rx", ';', "\"'\rx\""},
        FieldCase{"PrefixInsideTheQuotes", u"=HYPERLINK(\"x\";\"y\")", ';',
                  "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\""},
        FieldCase{"FormulaSignsLaterAreLeft", u"a=b-c", ';', "a=b-c"},
        FieldCase{"AttributeLetters", u"-a--", ';', "'-a--"},
        FieldCase{"BytesNotUtf8BecomeReplacement", u"caf\xDCE9", ';', "caf\xEF\xBF\xBD"},
        FieldCase{"SurrogatePairIsOneCharacter", u"\U0001F600", ';', "\xF0\x9F\x98\x80"},
        // Found only after text already written: the field is written again, quoted.
        FieldCase{"QuoteAfterUmlautAndPair", u"M\u00E4rz \U0001F600 \"x\"", ';',
                  "\"M\xC3\xA4rz \xF0\x9F\x98\x80 \"\"x\"\"\""},
        FieldCase{"SeparatorLastAfterAPrefix", u"-x\u00E4;", ';', "\"'-x\xC3\xA4;\""},
        FieldCase{"QuotedBytesNotUtf8", u"\xDCE9\"\xDCFF", ';',
                  "\"\xEF\xBF\xBD\"\"\xEF\xBF\xBD\""}),
    [](const testing::TestParamInfo<FieldCase>& paramInfo) { return paramInfo.param.name; });

TEST(CsvSeparatorTest, SemicolonWhereTheDecimalSeparatorIsAComma) {
  platform::RegionalFormats formats = platform::RegionalFormats::German();
  EXPECT_EQ(CsvSeparatorFor(formats), ';');
  EXPECT_EQ(CsvFileOptions(formats).separator, ';');
  // Only the decimal separator is changed, which shows that the choice hangs on it: a comma inside
  // numbers rules out the comma between fields, and anything else allows it.
  formats.decimalSeparator = u'.';
  EXPECT_EQ(CsvSeparatorFor(formats), ',');
  formats.decimalSeparator = u'\u066B';  // Arabic decimal separator
  EXPECT_EQ(CsvSeparatorFor(formats), ',');
  EXPECT_TRUE(CsvFileOptions(formats).bom);
  EXPECT_EQ(CsvFileOptions(formats).lineEnd, platform::LineEnd::CrLf);
}

// The value is 07:30:05 in UTC; Berlin is two hours ahead in summer.
constexpr std::int64_t kJulyMorning = 1720942205;  // 2024-07-14 09:30:05 in Berlin

// Makes a file's details, with the time in seconds since 1970 in UTC. Zero is therefore a real
// date, shown as 01:00:00 on 1970-01-01 in Berlin.
FileDetails Record(std::u16string name, std::int64_t size, std::uint32_t attr,
                   std::int64_t seconds) {
  return FileDetails{std::move(name), size, attr, platform::FileTime{seconds, 0}};
}

// The time zone and the collator are fixed here because expected dates and row order would
// otherwise depend on the machine running the test.
class CsvListingTest : public testing::Test {
 protected:
  CsvListingTest() : list_(platform::Collator::ForLocale("de_DE")) {}

  void Fill() {
    // Entries are added with the pointer AddFolder returns, and through it each row gets its
    // folder column.
    const ListedFolder* d = list_.AddFolder(u"/daten", 1, 0);
    const ListedFolder* alt = list_.AddFolder(u"/daten/alt;neu", 2, 1);
    list_.Add(u"/daten bericht.txt", d,
              Record(u"bericht.txt", 1234, kArchiveAttribute, kJulyMorning));
    // Added after bericht.txt but expected before it: rows come out sorted, not in the order of
    // adding.
    list_.Add(u"/daten =cmd", d, Record(u"=cmd", 0, kReadOnlyAttribute, 0));
    // The year no longer fits four digits, so the date field is expected to be empty. The
    // semicolon in the folder's name makes that field need quotes.
    list_.Add(u"/daten/alt;neu x", alt, Record(u"x", 5, 0, 253402300800));  // year 10000
  }
  std::string Csv(const LayoutOptions& options, const CsvOptions& csv, int jobs = 1) {
    std::string bytes;
    int pieces = 0;
    // Returning true asks for the next piece. The writer's own result is true when no piece was
    // refused.
    EXPECT_TRUE(WriteCsvListing(list_, options, csv, jobs, [&](std::string_view piece) {
      bytes += piece;
      ++pieces;
      return true;
    }));
    // Even an empty list gives a piece, since the header is written regardless.
    EXPECT_GE(pieces, 1);
    return bytes;
  }
  static LayoutOptions AllColumns() {
    LayoutOptions o;
    o.size.shown = o.date.shown = o.attributes.shown = true;
    o.totals = true;  // never rows
    return o;
  }

  testsupport::ScopedTimeZone zone_{"Europe/Berlin"};
  EntryList list_;
};

TEST_F(CsvListingTest, OneRowPerFileWithRawValues) {
  Fill();
  // Sizes are plain digits without grouping. The attributes "-a--" and "----" start with a minus
  // and get the apostrophe, "r---" does not. The literal is split before the "e" of the heading
  // because "e" is a hex digit and would otherwise be read as part of the escape \x9F.
  EXPECT_EQ(Csv(AllColumns(), CsvOptions{}),
            "\xEF\xBB\xBF"
            "Verzeichnis;Name;Gr\xC3\xB6\xC3\x9F"
            "e;Ge\xC3\xA4ndert;Attribute\r\n"
            "/daten;'=cmd;0;1970-01-01 01:00:00;r---\r\n"
            "/daten;bericht.txt;1234;2024-07-14 09:30:05;'-a--\r\n"
            "\"/daten/alt;neu\";x;5;;'----\r\n");
}

// Names are written from their own bytes where those can stand as they are:
// every kind of name gives the field that its text gives.
TEST_F(CsvListingTest, NamesAreTheFieldsOfTheirText) {
  // The later names hold lone surrogates whose low bytes form broken UTF-8: C0 AF is an overlong
  // form, ED A0 80 an encoded surrogate, and F0 9F 98 a four-byte character cut short.
  const std::u16string names[] = {u"plain.txt",
                                  u"M\u00E4rz \u00DF.txt",
                                  u"\U0001F600",
                                  u"=cmd",
                                  u"-rf",
                                  u"+1",
                                  u"@x",
                                  u"\tx",
                                  u"a;b",
                                  u"a,b",
                                  u"sag \"hi\"",
                                  u"neu\nzeile",
                                  u"a\rb",
                                  u"\x01ctl\x7F",
                                  u"caf\xDCE9",
                                  u"\xDCC0\xDCAF",
                                  u"\xDCED\xDCA0\xDC80",
                                  u"x\xDCF0\xDC9F\xDC98"};
  const ListedFolder* d = list_.AddFolder(u"/d", 1, 0);
  for (const std::u16string& name : names) list_.Add(u"/d " + name, d, Record(name, 1, 0, 0));
  LayoutOptions o;
  const std::string csv = Csv(o, CsvOptions{';', platform::LineEnd::Lf, false});
  for (const std::u16string& name : names) {
    std::string row = "/d;";
    // AppendCsvField adds to what the string already holds, so the folder and separator in front
    // stay.
    AppendCsvField(row, name, ';');
    row += '\n';
    // The line feeds on both sides tie the match to a whole row, so a name that is only part of
    // another field cannot pass. The header line supplies the one before the first row. Position
    // is not checked, as the list sorts the names.
    EXPECT_NE(csv.find("\n" + row), std::string::npos) << testing::PrintToString(row);
  }
}

TEST_F(CsvListingTest, OnlyTheColumnsSwitchedOnAndTheFolderAndNameAlways) {
  Fill();
  LayoutOptions o;
  // Has no effect on CSV: the Name column is still expected below.
  o.name.shown = false;
  o.date.shown = true;
  // With a comma as separator the folder "/daten/alt;neu" needs no quotes. Its file has no
  // printable date, so the row ends in the separator.
  EXPECT_EQ(Csv(o, CsvOptions{',', platform::LineEnd::Lf, false}),
            "Verzeichnis,Name,Ge\xC3\xA4ndert\n"
            "/daten,'=cmd,1970-01-01 01:00:00\n"
            "/daten,bericht.txt,2024-07-14 09:30:05\n"
            "/daten/alt;neu,x,\n");
}

TEST_F(CsvListingTest, FoldersOnlyGivesOneRowPerFolder) {
  list_.Add(u"/d", list_.AddFolder(u"/d", 1, 0), FileDetails{});
  list_.Add(u"/d/-x", list_.AddFolder(u"/d/-x", 2, 1), FileDetails{});
  LayoutOptions o = AllColumns();
  // Leaves just the folder column, although AllColumns switched the others on. "/d/-x" gets no
  // apostrophe because the field starts with a slash.
  o.foldersOnly = true;
  EXPECT_EQ(Csv(o, CsvOptions{}), "\xEF\xBB\xBFVerzeichnis\r\n/d\r\n/d/-x\r\n");
}

TEST_F(CsvListingTest, AnEmptyListingIsTheHeaderAlone) {
  EXPECT_EQ(Csv(AllColumns(), CsvOptions{';', platform::LineEnd::CrLf, false}),
            "Verzeichnis;Name;Gr\xC3\xB6\xC3\x9F"
            "e;Ge\xC3\xA4ndert;Attribute\r\n");
}

TEST_F(CsvListingTest, FoldersAcrossChunksOnSeveralThreadsGiveTheSameBytes) {
  // Folders whose rows straddle the chunks that threads make: each row
  // still carries its own folder.
  for (int f = 0; f < 7; ++f) {
    // Folder f has f quotes in its name, so the length of the folder field differs from folder to
    // folder.
    const std::u16string path =
        u"/d/\u00C4rger " + std::u16string(static_cast<std::size_t>(f), u'"');
    const ListedFolder* folder = list_.AddFolder(path, f + 1, 1);
    // The folders hold 1500, 2200 and so on up to 5700 files, 25200 rows in all.
    for (int i = 0; i < 1500 + 700 * f; ++i) {
      const std::u16string name = u"n" + platform::DecodeFileName(std::to_string(i));
      list_.Add(path + u" " + name, folder, Record(name, i, 0, kJulyMorning));
    }
  }
  const std::string one = Csv(AllColumns(), CsvOptions{});
  EXPECT_EQ(Csv(AllColumns(), CsvOptions{}, 4), one);
  // Folder 2 ends in two quotes. Doubled they are four, and the closing quote makes five before
  // the semicolon.
  EXPECT_NE(one.find("\"/d/\xC3\x84rger \"\"\"\"\";n999;999;"), std::string::npos);
}

TEST_F(CsvListingTest, ManyRowsOnSeveralThreadsGiveTheSameBytes) {
  const ListedFolder* d = list_.AddFolder(u"/d", 1, 0);
  for (int i = 0; i < 10000; ++i) {
    // The letter carries i % 26 and the number of y's i / 26, so together they give i back and no
    // name repeats. Lengths vary widely, up to 384 y's, which makes rows of uneven size.
    const std::u16string name = u"datei " + std::u16string(static_cast<std::size_t>(i % 13), u'x') +
                                static_cast<char16_t>(u'a' + i % 26) +
                                std::u16string(static_cast<std::size_t>(i / 26), u'y');
    list_.Add(u"/d " + name, d, Record(name, i, 0, kJulyMorning + i));
  }
  const std::string one = Csv(AllColumns(), CsvOptions{});
  EXPECT_EQ(Csv(AllColumns(), CsvOptions{}, 4), one);
  int pieces = 0;
  // A callback that returns false ends the writing: the result is false, and no further piece may
  // arrive, even with four jobs making rows ahead.
  EXPECT_FALSE(WriteCsvListing(list_, AllColumns(), CsvOptions{}, 4, [&](std::string_view) {
    ++pieces;
    return false;
  }));
  EXPECT_EQ(pieces, 1);
}

}  // namespace
}  // namespace scanroll::listing
