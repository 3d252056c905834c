// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "listing/ListingLayout.h"
#include "listing/NumberUtils.h"
#include "platform/Collator.h"
#include "platform/TextCodec.h"
#include "support/ScopedTimeZone.h"

namespace scanroll::listing {
namespace {

// Berlin time for the whole suite: the expected time stamps are German wall-clock times.
class BerlinTime : public testing::Environment {
 public:
  // The zone is set here and not in a constructor, because the environment object is built during
  // static initialisation, while GoogleTest calls SetUp just before the first test. The optional
  // stays empty until then.
  void SetUp() override { zone_.emplace("Europe/Berlin"); }

 private:
  std::optional<testsupport::ScopedTimeZone> zone_;
};
// The constant exists to make the registration run before main. GoogleTest takes ownership of the
// environment and deletes it, so nothing here may delete it.
const testing::Environment* const kBerlin = testing::AddGlobalTestEnvironment(new BerlinTime);

constexpr std::int64_t kChristmasEvening = 1703437509;  // 24.12.2023 18:05:09
// This is 23:00:00 UTC on the day before, so it is midnight only in Berlin. The date-only cases
// depend on the zone being set.
constexpr std::int64_t kNewYearMidnight = 1704063600;   // 01.01.2024 00:00:00
constexpr std::int64_t kMarchMorning = 1584261000;      // 15.03.2020 09:30:00

// Nanoseconds default to zero, which the midnight cases need: a time stamp drops its clock time
// only when the instant is exactly midnight.
FileDetails Record(std::u16string_view name, std::int64_t size, std::uint32_t attr,
                   std::int64_t seconds, std::int32_t nanoseconds = 0) {
  return FileDetails{name, size, attr, platform::FileTime{seconds, nanoseconds}};
}

// The columns of the example listing: name 20, size in bytes 10, time stamp 21, attributes 5.
LayoutOptions ExampleColumns() {
  // Name, size and date are padded to their width less two and then get one blank: a name width of
  // 20 gives 18 columns and a blank. Attributes are padded to their full width with no blank after
  // them, so width 5 gives " -a--".
  LayoutOptions o;
  o.indentFolders = true;
  o.name = {true, 20};
  o.size = {true, 10};
  o.sizeMode = SizeMode::Bytes;
  o.date = {true, 21};
  o.attributes = {true, 5};
  return o;
}

struct EntryCase {
  const char* name;
  LayoutOptions options;
  FileDetails record;
  std::u16string line;
  friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }
};

// Takes the options by value, so each case changes its own copy. The parameter is a plain function
// pointer, which the lambdas convert to because they capture nothing.
LayoutOptions With(LayoutOptions o, void (*change)(LayoutOptions&)) {
  change(o);
  return o;
}

class FormatEntryTest : public testing::TestWithParam<EntryCase> {};

// Runs one entry through the formatter without any list, so these lines have the two leading
// blanks of a file line but no folder indent.
TEST_P(FormatEntryTest, LaysOutTheFieldsAtTheirWidths) {
  const EntryCase& c = GetParam();
  platform::LocalTimeConverter clock;
  LayoutContext context{platform::RegionalFormats::German(), &clock};
  EXPECT_EQ(FormatEntry(c.record, c.options, context), c.line);
}

// 1234 bytes serves all size modes: "1.234" in bytes, 1234 / 1024 = 1.205 shown as "1,21 KiB", and
// 1234 / 1000 shown as "1,23 kB".
const FileDetails kBericht = Record(u"bericht.txt", 1234, kArchiveAttribute, kChristmasEvening);

INSTANTIATE_TEST_SUITE_P(
    Columns, FormatEntryTest,
    testing::Values(
        EntryCase{"ExampleLine", ExampleColumns(), kBericht,
                  u"  bericht.txt           1.234 24.12.2023 18:05:09  -a--"},
        EntryCase{
            "MidnightShowsDateOnly", ExampleColumns(),
            Record(u"liste.csv", 12, kReadOnlyAttribute | kArchiveAttribute, kNewYearMidnight),
            u"  liste.csv                12          01.01.2024  ra--"},
        // With width 20 a date alone fills 19 columns while date and time take 20.
        EntryCase{"MidnightWidth20",
                  With(ExampleColumns(), [](LayoutOptions& o) { o.date.width = 20; }),
                  Record(u"liste.csv", 12, 0, kNewYearMidnight),
                  u"  liste.csv                12         01.01.2024  ----"},
        EntryCase{"FullTimeWidth20",
                  With(ExampleColumns(), [](LayoutOptions& o) { o.date.width = 20; }),
                  Record(u"bericht.txt", 12, 0, kChristmasEvening),
                  u"  bericht.txt              12 24.12.2023 18:05:09  ----"},
        EntryCase{"MillisecondsAreNotMidnight",
                  With(ExampleColumns(), [](LayoutOptions& o) { o.date.width = 1; }),
                  Record(u"a", 0, 0, kNewYearMidnight, 1'000'000),
                  u"  a                         0 01.01.2024 00:00:00  ----"},
        EntryCase{"AllFieldsOff",
                  With(ExampleColumns(),
                       [](LayoutOptions& o) {
                         // The two leading blanks belong to the line and not to the name field, so
                         // they remain when all four fields are off.
                         o.name.shown = o.size.shown = o.date.shown = o.attributes.shown = false;
                       }),
                  kBericht, u"  "},
        EntryCase{
            "LongNamePushesTheRest", ExampleColumns(),
            Record(u"ein_sehr_langer_dateiname.txt", 1234, kArchiveAttribute, kChristmasEvening),
            u"  ein_sehr_langer_dateiname.txt    1.234 24.12.2023 18:05:09  -a--"},
        EntryCase{"NameWidth1",
                  With(ExampleColumns(),
                       [](LayoutOptions& o) {
                         // Width less two is below zero here, so nothing is padded. The name is
                         // not cut either; it keeps its full length and its closing blank.
                         o.name.width = 1;
                         o.size.shown = o.date.shown = o.attributes.shown = false;
                       }),
                  kBericht, u"  bericht.txt "},
        EntryCase{"NameWidth2",
                  With(ExampleColumns(),
                       [](LayoutOptions& o) {
                         // Width less two is exactly zero, the border case, and gives the same
                         // line as width 1.
                         o.name.width = 2;
                         o.size.shown = o.date.shown = o.attributes.shown = false;
                       }),
                  kBericht, u"  bericht.txt "},
        EntryCase{
            "AttributeWidth4",
            With(ExampleColumns(),
                 [](LayoutOptions& o) {
                   o.name.shown = o.size.shown = o.date.shown = false;
                   // Four columns hold the four letters without padding, and their order is fixed:
                   // read-only, archive, hidden, system.
                   o.attributes.width = 4;
                 }),
            Record(u"x", 0,
                   kReadOnlyAttribute | kArchiveAttribute | kHiddenAttribute | kSystemAttribute, 0),
            u"  rahs"},
        EntryCase{"AttributeWidth1",
                  With(ExampleColumns(),
                       [](LayoutOptions& o) {
                         o.name.shown = o.size.shown = o.date.shown = false;
                         // The four letters are written in full even at width 1. The folder
                         // attribute has no letter, so only "h" appears.
                         o.attributes.width = 1;
                       }),
                  Record(u"x", 0, kHiddenAttribute | kFolderAttribute, 0), u"  --h-"},
        EntryCase{"SizeBinary",
                  With(ExampleColumns(),
                       [](LayoutOptions& o) {
                         // "1,21 KiB" has eight characters and fills the eight columns of width 10
                         // exactly; only the closing blank follows. The decimal form is one
                         // character shorter and gets one blank in front.
                         o.sizeMode = SizeMode::Binary;
                         o.name.shown = o.date.shown = o.attributes.shown = false;
                       }),
                  kBericht, u"  1,21 KiB "},
        EntryCase{"SizeDecimal",
                  With(ExampleColumns(),
                       [](LayoutOptions& o) {
                         o.sizeMode = SizeMode::Decimal;
                         o.name.shown = o.date.shown = o.attributes.shown = false;
                       }),
                  kBericht, u"   1,23 kB "},
        EntryCase{"SizeNoChoiceIsBinary",
                  With(ExampleColumns(),
                       [](LayoutOptions& o) {
                         // A size mode with no choice made must give the same line as the binary
                         // case above, not an empty field.
                         o.sizeMode = SizeMode::NoneChosen;
                         o.name.shown = o.date.shown = o.attributes.shown = false;
                       }),
                  kBericht, u"  1,21 KiB "},
        EntryCase{
            "UnconvertibleTimeIsTheZeroDate",
            With(ExampleColumns(), [](LayoutOptions& o) { o.name.shown = o.size.shown = false; }),
            Record(u"x", 0, 0, 253402300800), u"           30.12.1899  ----"},
        EntryCase{"WidthsAbove99CountAs99",
                  With(ExampleColumns(),
                       [](LayoutOptions& o) {
                         // 250 is taken as 99, so the name field has 97 columns and a blank: "x",
                         // 96 blanks of padding and the closing one, 97 blanks in all.
                         o.name.width = 250;
                         o.size.shown = o.date.shown = o.attributes.shown = false;
                       }),
                  Record(u"x", 0, 0, 0), u"  x" + std::u16string(97, u' ')},
        EntryCase{"WidthsBelow1CountAs1",
                  With(ExampleColumns(),
                       [](LayoutOptions& o) {
                         o.name.width = 0;
                         // Zero and negative widths are raised to 1, which pads nothing. "x", "5"
                         // and "----" are then parted only by the blank that closes the name and
                         // the size.
                         o.size.width = -7;
                         o.date.shown = false;
                         o.attributes.width = 0;
                       }),
                  Record(u"x", 5, 0, 0), u"  x 5 ----"}),
    [](const testing::TestParamInfo<EntryCase>& paramInfo) { return paramInfo.param.name; });

TEST(FormatEntryTest, WithoutAClockEveryDateIsTheZeroDate) {
  // A null clock is allowed: the date field then shows the same 30.12.1899 as a time that cannot
  // be converted, padded to 19 columns as usual.
  LayoutContext context{platform::RegionalFormats::German(), nullptr};
  LayoutOptions o = ExampleColumns();
  o.name.shown = o.size.shown = o.attributes.shown = false;
  EXPECT_EQ(FormatEntry(kBericht, o, context), u"           30.12.1899 ");
}

// The fields after the name go into one buffer, padded in place; patterns
// that only strftime can write, and fields at their widest, the same.
struct FormatsCase {
  const char* name;
  std::u16string date, time;
  // Selects the Windows picture syntax ("dd.MM.yyyy") for both patterns; otherwise they are read
  // as percent patterns.
  bool windows;
  int width;  // of the size, time-stamp and attribute fields
  std::int64_t size;
  std::u16string line;
  friend void PrintTo(const FormatsCase& c, std::ostream* os) { *os << c.name; }
};

class FieldsByFormatsTest : public testing::TestWithParam<FormatsCase> {};

TEST_P(FieldsByFormatsTest, PadsEveryFieldAfterTheName) {
  const FormatsCase& c = GetParam();
  platform::RegionalFormats formats = platform::RegionalFormats::German();
  // Only the patterns and the AM/PM texts are replaced. The digit grouping stays German, so the
  // English case differs in its time stamp but not in how it would group a size.
  formats.shortDateFormat = c.date;
  formats.longTimeFormat = c.time;
  formats.amText = u"AM";
  formats.pmText = u"PM";
  if (c.windows) formats.pictureSyntax = platform::PictureSyntax::Windows;
  platform::LocalTimeConverter clock;
  LayoutContext context{formats, &clock};
  LayoutOptions o = ExampleColumns();
  o.name.shown = false;
  o.size.width = o.date.width = o.attributes.width = c.width;
  const FileDetails file = Record(u"x", c.size, kArchiveAttribute, kChristmasEvening);
  EXPECT_EQ(FormatEntry(file, o, context), c.line);
  std::u16string stamp;
  // The time stamp asked for on its own must be the text that stands in the line, without the
  // field's padding. The blank added for the search is the one that closes the date field.
  EntryFormatter(o, context).AppendTimeStamp(stamp, file.lastWriteTime);
  EXPECT_NE(c.line.find(stamp + u' '), std::u16string::npos) << "time stamp alone";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FieldsByFormatsTest,
    testing::Values(FormatsCase{"German", u"%d.%m.%Y", u"%H:%M:%S", false, 12, -1234,
                                u"      -1.234 24.12.2023 18:05:09         -a--"},
                    FormatsCase{"English", u"%m/%d/%Y", u"%I:%M:%S %p", false, 12, 0,
                                u"           0 12/24/2023 06:05:09 PM         -a--"},
                    FormatsCase{"Pictures", u"dd.MM.yyyy", u"HH:mm:ss", true, 3, 1234567,
                                u"  1.234.567 24.12.2023 18:05:09 -a--"},
                    // The week of the year, which the C library's strftime
                    // writes everywhere (Windows' has no ISO year).
                    FormatsCase{"ByStrftime", u"%d.%m. (%U)", u"%H:%M:%S", false, 3, 5,
                                u"  5 24.12. (52) 18:05:09 -a--"},
                    FormatsCase{"Widest", u"%d.%m.%Y", u"%H:%M:%S", false, 99, 5,
                                u"  " + std::u16string(96, u' ') + u"5 " +
                                    std::u16string(78, u' ') + u"24.12.2023 18:05:09 " +
                                    std::u16string(95, u' ') + u"-a--"}),
    [](const testing::TestParamInfo<FormatsCase>& paramInfo) { return paramInfo.param.name; });

using Lines = std::vector<std::u16string>;

// An entry list in a fixed collation, filled the way the scan fills it.
class ListingLinesTest : public testing::Test {
 protected:
  // The collation is named instead of taken from the environment, since the order of the lines
  // depends on it.
  ListingLinesTest() : list_(platform::Collator::ForLocale("de_DE")) {}

  // The group number tells folders apart and the depth sets the indent, one blank per level. Group
  // 0 is a special case: its files are listed without header and indent.
  const ListedFolder* Folder(std::u16string path, GroupNumber group, Depth depth) {
    return list_.AddFolder(std::move(path), group, depth);
  }
  // A folder-tree entry: key = folder path, blank, file name.
  void AddFile(const ListedFolder* folder, FileDetails info) {
    // The key decides where the entry is sorted, and it is built before the record is moved into
    // the list. ASSERT_TRUE leaves only this helper on failure, which is why the helper returns
    // void.
    const std::u16string key = folder->path + u" " + std::u16string(info.name);
    ASSERT_TRUE(list_.Add(key, folder, std::move(info)));
  }
  // A folders-only entry: key = the folder path, empty record.
  void AddFolderOnly(std::u16string path, GroupNumber group, Depth depth) {
    // The path is passed on by copy, because it is needed again as the key in the next line.
    const ListedFolder* folder = Folder(path, group, depth);
    ASSERT_TRUE(list_.Add(path, folder, FileDetails{}));
  }

  Lines LaidOut(const LayoutOptions& options) {
    LayoutContext context{platform::RegionalFormats::German(), &clock_};
    return LayOutListing(list_, options, context);
  }

  // Built with the fixture, so after the Berlin environment has been set up. Each call to the
  // layout helpers makes a new context but uses this one clock.
  platform::LocalTimeConverter clock_;
  EntryList list_;
};

TEST_F(ListingLinesTest, TheExampleListingComesOutByteForByte) {
  // The folders and files are added out of order on purpose: the subfolder's file comes first, and
  // "liste.csv" before "bericht.txt". The expected order therefore comes from the keys alone. The
  // byte order mark and the CRLF line ends come from the encoding step, not from the layout.
  const ListedFolder* daten = Folder(u"/tmp/x/Daten", 1, 0);
  const ListedFolder* alt = Folder(u"/tmp/x/Daten/Alt", 2, 1);
  AddFile(alt, Record(u"alt.doc", 524288, kArchiveAttribute | kHiddenAttribute, kMarchMorning));
  AddFile(daten,
          Record(u"liste.csv", 12, kReadOnlyAttribute | kArchiveAttribute, kNewYearMidnight));
  AddFile(daten, Record(u"bericht.txt", 1234, kArchiveAttribute, kChristmasEvening));

  const auto utf8 = platform::TextCodec::ForCharset("UTF-8");
  EXPECT_EQ(platform::EncodeListing(LaidOut(ExampleColumns()), *utf8),
            "\xEF\xBB\xBF"
            "==> /tmp/x/Daten\r\n"
            "  bericht.txt           1.234 24.12.2023 18:05:09  -a--\r\n"
            "  liste.csv                12          01.01.2024  ra--\r\n"
            "\r\n"
            " ==> /tmp/x/Daten/Alt\r\n"
            "   alt.doc             524.288 15.03.2020 09:30:00  -ah-\r\n");
}

TEST_F(ListingLinesTest, AnEmptyListGivesNoLines) {
  EXPECT_THAT(LaidOut(ExampleColumns()), testing::IsEmpty());
}

TEST_F(ListingLinesTest, WithAllFieldsOffAFileLineIsTheIndentAndTwoBlanks) {
  AddFile(Folder(u"/d/sub", 2, 1), Record(u"a", 1, 0, 0));
  LayoutOptions o;
  o.name.shown = o.size.shown = o.date.shown = o.attributes.shown = false;
  // The folder's depth of 1 gives one blank, and the file line adds its own two, which makes
  // three.
  EXPECT_EQ(LaidOut(o), (Lines{u" ==> /d/sub", u"   "}));
}

TEST_F(ListingLinesTest, WithoutIndentationNoLineIsShifted) {
  AddFile(Folder(u"/d", 1, 0), Record(u"a", 0, 0, 0));
  AddFile(Folder(u"/d/x/y", 2, 2), Record(u"b", 0, 0, 0));
  LayoutOptions o;
  o.indentFolders = false;
  o.name.width = 1;
  // The blank line stands between two folders and not after the last one. Depth 2 moves both the
  // header and its file by two blanks in the second run, while the file keeps its two blanks
  // relative to the header.
  EXPECT_EQ(LaidOut(o), (Lines{u"==> /d", u"  a ", u"", u"==> /d/x/y", u"  b "}));
  o.indentFolders = true;
  EXPECT_EQ(LaidOut(o), (Lines{u"==> /d", u"  a ", u"", u"  ==> /d/x/y", u"    b "}));
}

TEST_F(ListingLinesTest, FoldersOnlyGivesHeadersWithoutBlankLines) {
  AddFolderOnly(u"/d", 1, 0);
  AddFolderOnly(u"/d/x", 2, 1);
  AddFolderOnly(u"/d/x/y", 3, 2);
  LayoutOptions o;
  o.foldersOnly = true;
  EXPECT_EQ(LaidOut(o), (Lines{u"==> /d", u" ==> /d/x", u"  ==> /d/x/y"}));
}

TEST_F(ListingLinesTest, NamedFilesGetNoHeaderAndNoIndent) {
  // Group 0 marks files named one by one. The depth of 1 has no effect on their lines, and with
  // folders only there is nothing to write, since they have no header.
  const ListedFolder* folder = Folder(u"/d", 0, 1);
  ASSERT_TRUE(list_.Add(u"b.txt", folder, Record(u"b.txt", 0, 0, 0)));
  ASSERT_TRUE(list_.Add(u"a.txt", folder, Record(u"a.txt", 0, 0, 0)));
  LayoutOptions o;
  o.name.width = 1;
  EXPECT_EQ(LaidOut(o), (Lines{u"  a.txt ", u"  b.txt "}));
  o.foldersOnly = true;
  EXPECT_THAT(LaidOut(o), testing::IsEmpty());
}

// Sibling folders "A" and "A B": the keys "/F/A x" and "/F/A B y" interleave,
// so each run of a folder's entries gets a header of its own.
TEST_F(ListingLinesTest, AFolderWhoseEntriesAreSplitGetsAHeaderPerRun) {
  const ListedFolder* a = Folder(u"/F/A", 2, 1);
  const ListedFolder* ab = Folder(u"/F/A B", 3, 1);
  // Sorted, the keys read "/F/A a", "/F/A B m", "/F/A z": "B" falls between "a" and "z", so the
  // entry of "A B" splits the two files of "A".
  AddFile(a, Record(u"a", 0, 0, 0));
  AddFile(a, Record(u"z", 0, 0, 0));
  AddFile(ab, Record(u"m", 0, 0, 0));
  LayoutOptions o;
  o.name.width = 1;
  EXPECT_EQ(LaidOut(o), (Lines{u" ==> /F/A", u"   a ", u"", u" ==> /F/A B", u"   m ", u"",
                               u" ==> /F/A", u"   z "}));
}

// A line break in a file or folder name must not split the listing's lines.
TEST_F(ListingLinesTest, ControlCharactersInNamesShowAsQuestionMarks) {
  const ListedFolder* d = Folder(u"/d/neu\nzeile", 1, 0);
  AddFile(d, Record(u"a\r\n==> /etc\tb\x7F", 0, 0, 0));
  LayoutOptions o;
  o.name.width = 1;
  EXPECT_EQ(LaidOut(o), (Lines{u"==> /d/neu?zeile",
                               u"  a?"
                               u"?==> /etc?b? "}));
}

// The lines handed one by one are the lines of the whole listing; a sink that says stop
// gets no further line, not even the blank line before the next header.
TEST_F(ListingLinesTest, TheLineSinkGetsTheListingLinesAndCanStopTheWalk) {
  const ListedFolder* d = Folder(u"/d", 1, 0);
  const ListedFolder* x = Folder(u"/d/x", 2, 1);
  AddFile(d, Record(u"a", 0, 0, 0));
  AddFile(x, Record(u"b", 0, 0, 0));
  LayoutOptions o;
  o.name.width = 1;
  const Lines all = LaidOut(o);
  ASSERT_EQ(all.size(), 5u);
  // Stops after each possible line and once beyond the end. With five lines, stopAt 5 delivers all
  // of them but still counts as incomplete, because the sink said stop on the last one; only
  // stopAt 6 lets the walk report completion.
  for (std::size_t stopAt = 1; stopAt <= all.size() + 1; ++stopAt) {
    SCOPED_TRACE(stopAt);
    LayoutContext context{platform::RegionalFormats::German(), &clock_};
    Lines got;
    const bool complete = LayOutListing(list_, o, context, [&](std::u16string_view line, LineKind) {
      got.emplace_back(line);
      return got.size() < stopAt;
    });
    EXPECT_EQ(complete, stopAt > all.size());
    // The sink has already taken the line on which it says stop, so stopAt lines are expected, or
    // all of them if there are fewer.
    EXPECT_EQ(got, Lines(all.begin(),
                         all.begin() + static_cast<std::ptrdiff_t>(std::min(stopAt, all.size()))));
  }
}

// ---- Line kinds and folder totals ----

using KindedLines = std::vector<std::pair<std::u16string, LineKind>>;

class ListingTotalsLinesTest : public ListingLinesTest {
 protected:
  // Collects text and kind together through the line sink, so a test can check the kind without
  // deriving it from the text.
  KindedLines LaidOutWithKinds(const LayoutOptions& options) {
    LayoutContext context{platform::RegionalFormats::German(), &clock_};
    KindedLines lines;
    LayOutListing(list_, options, context, [&](std::u16string_view line, LineKind kind) {
      lines.emplace_back(line, kind);
      return true;
    });
    return lines;
  }
  static LayoutOptions NamesAndTotals() {
    LayoutOptions o;
    // Name width 1 turns padding off, so each file line is its indent, the name and one blank.
    // Size, date and attributes stay off by default.
    o.name.width = 1;
    o.totals = true;
    return o;
  }
  // /d: a (100 B), b (200 B); /d/x: c (1234 B); /d/x/y: d (2048 B), e (1024 B).
  void FillTwoLevels() {
    const ListedFolder* d = Folder(u"/d", 1, 0);
    const ListedFolder* x = Folder(u"/d/x", 2, 1);
    const ListedFolder* y = Folder(u"/d/x/y", 3, 2);
    AddFile(d, Record(u"a", 100, 0, 0));
    AddFile(d, Record(u"b", 200, 0, 0));
    AddFile(x, Record(u"c", 1234, 0, 0));
    AddFile(y, Record(u"d", 2048, 0, 0));
    AddFile(y, Record(u"e", 1024, 0, 0));
  }
};

TEST_F(ListingTotalsLinesTest, ATwoLevelTreeGetsEachFoldersTotalAndTheGrandTotal) {
  FillTwoLevels();
  // Without subfolders a total counts only the folder's own files: 300 B, 1234 B and 2048 + 1024 =
  // 3072 B. The grand total is their sum, 4606 B or 4,50 KiB. With totals on, a blank line also
  // follows the last folder.
  EXPECT_EQ(LaidOut(NamesAndTotals()),
            (Lines{u"==> /d", u"  a ", u"  b ", u"   2 Dateien, 300 B", u"",  //
                   u" ==> /d/x", u"   c ", u"    1 Datei, 1,21 KiB", u"",     //
                   u"  ==> /d/x/y", u"    d ", u"    e ", u"     2 Dateien, 3,00 KiB", u"",
                   u"Gesamt: 5 Dateien in 3 Verzeichnissen, 4,50 KiB"}));
}

// "A" and "A B" interleave: "A"'s total counts both of its runs once and
// stands after the second, where all it counts is above it.
TEST_F(ListingTotalsLinesTest, AFolderInTwoRunsHasOneTotalAfterItsLastRun) {
  const ListedFolder* a = Folder(u"/F/A", 2, 1);
  const ListedFolder* ab = Folder(u"/F/A B", 3, 1);
  AddFile(a, Record(u"a", 10, 0, 0));
  AddFile(a, Record(u"z", 20, 0, 0));
  AddFile(ab, Record(u"m", 5, 0, 0));
  // The first run of "A" ends without a total. "A B" is complete after its single run and gets one
  // at once, while "A" has 10 + 20 = 30 B after its second run.
  EXPECT_EQ(LaidOut(NamesAndTotals()),
            (Lines{u" ==> /F/A", u"   a ", u"",                          //
                   u" ==> /F/A B", u"   m ", u"    1 Datei, 5 B", u"",   //
                   u" ==> /F/A", u"   z ", u"    2 Dateien, 30 B", u"",  //
                   u"Gesamt: 3 Dateien in 2 Verzeichnissen, 35 B"}));
}

TEST_F(ListingTotalsLinesTest, EachLineComesWithItsKindWhateverItsText) {
  // The file names imitate a header and a grand total. Their lines must still be of kind File, so
  // code that styles or parses lines has to use the kind and not the text.
  const ListedFolder* d = Folder(u"/d", 1, 0);
  AddFile(d, Record(u"==> x", 1, 0, 0));
  AddFile(Folder(u"/d/x", 2, 1), Record(u"Gesamt: 9 Dateien", 2, 0, 0));
  EXPECT_EQ(LaidOutWithKinds(NamesAndTotals()),
            (KindedLines{{u"==> /d", LineKind::Header},
                         {u"  ==> x ", LineKind::File},
                         {u"   1 Datei, 1 B", LineKind::FolderTotal},
                         {u"", LineKind::Blank},
                         {u" ==> /d/x", LineKind::Header},
                         {u"   Gesamt: 9 Dateien ", LineKind::File},
                         {u"    1 Datei, 2 B", LineKind::FolderTotal},
                         {u"", LineKind::Blank},
                         {u"Gesamt: 2 Dateien in 2 Verzeichnissen, 3 B", LineKind::GrandTotal}}));
  LayoutOptions without = NamesAndTotals();
  // With totals off the blank line appears only between folders again, so the listing ends with a
  // file line.
  without.totals = false;
  EXPECT_EQ(LaidOutWithKinds(without), (KindedLines{{u"==> /d", LineKind::Header},
                                                    {u"  ==> x ", LineKind::File},
                                                    {u"", LineKind::Blank},
                                                    {u" ==> /d/x", LineKind::Header},
                                                    {u"   Gesamt: 9 Dateien ", LineKind::File}}));
}

// With subfolders each folder's total counts its subtree too and stands
// where the subtree has ended, the deepest first.
TEST_F(ListingTotalsLinesTest, SubtreeTotalsStandWhereTheSubtreeEnds) {
  FillTwoLevels();
  LayoutOptions o = NamesAndTotals();
  // "/d/x" adds its own 1234 B to the 3072 B of "/d/x/y": 4306 B, or 4,21 KiB. The totals of
  // "/d/x" and "/d" are held back until "/d/x/y" has ended, so all three follow one another
  // without blank lines between them.
  o.totalsWithSubfolders = true;
  EXPECT_EQ(
      LaidOutWithKinds(o),
      (KindedLines{{u"==> /d", LineKind::Header},
                   {u"  a ", LineKind::File},
                   {u"  b ", LineKind::File},
                   {u"", LineKind::Blank},
                   {u" ==> /d/x", LineKind::Header},
                   {u"   c ", LineKind::File},
                   {u"", LineKind::Blank},
                   {u"  ==> /d/x/y", LineKind::Header},
                   {u"    d ", LineKind::File},
                   {u"    e ", LineKind::File},
                   {u"     2 Dateien, 3,00 KiB; mit Unterverzeichnissen 2 Dateien, 3,00 KiB",
                    LineKind::FolderTotal},
                   {u"    1 Datei, 1,21 KiB; mit Unterverzeichnissen 3 Dateien, 4,21 KiB",
                    LineKind::FolderTotal},
                   {u"   2 Dateien, 300 B; mit Unterverzeichnissen 5 Dateien, 4,50 KiB",
                    LineKind::FolderTotal},
                   {u"", LineKind::Blank},
                   {u"Gesamt: 5 Dateien in 3 Verzeichnissen, 4,50 KiB", LineKind::GrandTotal}}));
  // Also on their own, without the folder totals of their own files.
  o.totals = false;
  // The number of lines does not change: three headers, five files, three blank lines, three
  // folder totals and the grand total make 15. Only the text of the folder totals differs.
  EXPECT_EQ(LaidOut(o).size(), 15u);
}

// A folder's subtree is its path and what lies below it: "A B" is not below
// "A", though it interleaves with it, and "A"'s total waits for "A/x".
TEST_F(ListingTotalsLinesTest, SubtreesFollowPathsNotTheListingsOrder) {
  const ListedFolder* a = Folder(u"/F/A", 2, 1);
  const ListedFolder* x = Folder(u"/F/A/x", 3, 2);
  const ListedFolder* ab = Folder(u"/F/A B", 4, 1);
  AddFile(a, Record(u"a", 10, 0, 0));
  AddFile(a, Record(u"z", 20, 0, 0));
  AddFile(x, Record(u"q", 7, 0, 0));
  AddFile(ab, Record(u"m", 5, 0, 0));
  LayoutOptions o = NamesAndTotals();
  o.totalsWithSubfolders = true;
  // "A" has 10 + 20 = 30 B of its own and 37 B with the 7 B of "A/x". Its total comes after that
  // of "A/x", and the 5 B of "A B" go only into the grand total of 42 B.
  EXPECT_EQ(LaidOut(o), (Lines{u" ==> /F/A", u"   a ", u"",                                     //
                               u" ==> /F/A B", u"   m ",                                        //
                               u"    1 Datei, 5 B; mit Unterverzeichnissen 1 Datei, 5 B", u"",  //
                               u" ==> /F/A", u"   z ", u"",                                     //
                               u"  ==> /F/A/x", u"    q ",                                      //
                               u"     1 Datei, 7 B; mit Unterverzeichnissen 1 Datei, 7 B",      //
                               u"    2 Dateien, 30 B; mit Unterverzeichnissen 3 Dateien, 37 B", u"",
                               u"Gesamt: 4 Dateien in 3 Verzeichnissen, 42 B"}));
}

// Folders only: each header gets the count and size of the files the walk
// counted below its folder; no total lines.
TEST_F(ListingTotalsLinesTest, FoldersOnlyHeadersGetTheFilesBelowThem) {
  // The last two arguments are the count and size of the folder's own files. The header of "/d"
  // adds up its subtree: 2 + 1 files and 300 + 1234 = 1534 B, or 1,50 KiB. Folders with no files
  // show zeros instead of losing the text.
  list_.AddFolderEntry(u"/d", 1, 0, {}, 2, 300);
  list_.AddFolderEntry(u"/d/x", 2, 1, {}, 1, 1234);
  list_.AddFolderEntry(u"/d/x/y", 3, 2, {}, 0, 0);
  list_.AddFolderEntry(u"/d/z", 4, 1, {}, 0, 0);
  LayoutOptions o = NamesAndTotals();
  o.foldersOnly = true;
  o.totalsWithSubfolders = true;
  EXPECT_EQ(LaidOut(o), (Lines{u"==> /d (mit Unterverzeichnissen 3 Dateien, 1,50 KiB)",
                               u" ==> /d/x (mit Unterverzeichnissen 1 Datei, 1,21 KiB)",
                               u"  ==> /d/x/y (mit Unterverzeichnissen 0 Dateien, 0 B)",
                               u" ==> /d/z (mit Unterverzeichnissen 0 Dateien, 0 B)"}));
  // The plain totals option is still on here and adds nothing to the headers.
  o.totalsWithSubfolders = false;
  EXPECT_EQ(LaidOut(o), (Lines{u"==> /d", u" ==> /d/x", u"  ==> /d/x/y", u" ==> /d/z"}));
}

// Chunks made on several threads give the same lines: a subtree's total may
// stand in a later chunk than its folder.
TEST_F(ListingTotalsLinesTest, SubtreeTotalsInChunksAreTheWholeListingsLines) {
  GroupNumber group = 1;
  // The root has one file at the very start, but its subtree total must wait for the end of the
  // listing, thousands of entries later. That forces the sum to carry across chunks.
  AddFile(Folder(u"/r", group++, 0), Record(u"f", 1, 0, 0));
  for (int i = 0; i < 1500; ++i) {
    // The index is written as three letters with the fastest-changing one first, so 1 is "baa" and
    // 26 is "aba". Names are unique, and the folders are added in another order than they are
    // sorted.
    const std::u16string name = u"/r/" + std::u16string(1, u'a' + i % 26) +
                                std::u16string(1, u'a' + i / 26 % 26) +
                                std::u16string(1, u'a' + i / 676);
    AddFile(Folder(name, group++, 1), Record(u"f", i, 0, 0));
    AddFile(Folder(name + u"/b", group++, 2), Record(u"g", 2, 0, 0));
  }
  LayoutOptions o = NamesAndTotals();
  o.totalsWithSubfolders = true;
  const Lines whole = LaidOut(o);
  EXPECT_EQ(LayOutListingLines(list_, o, platform::RegionalFormats::German(), 4).lines, whole);
  // One root and 1500 pairs make 3001 folders with one file each. The bytes are 1 + 1124250 + 3000
  // = 1127251, which is just over 1.075 MiB and rounds up to 1,08.
  EXPECT_EQ(whole.back(), u"Gesamt: 3.001 Dateien in 3.001 Verzeichnissen, 1,08 MiB");
}

TEST_F(ListingTotalsLinesTest, PickedFilesGetTheGrandTotalAlone) {
  const ListedFolder* folder = Folder(u"/d", 0, 1);
  ASSERT_TRUE(list_.Add(u"b.txt", folder, Record(u"b.txt", 1500, 0, 0)));
  ASSERT_TRUE(list_.Add(u"a.txt", folder, Record(u"a.txt", 1, 0, 0)));
  LayoutOptions o = NamesAndTotals();
  o.sizeMode = SizeMode::Bytes;
  // Files of group 0 get no total for their folder, though the grand total counts that folder as
  // one, in the singular. A blank line sets the total off from the files.
  EXPECT_EQ(LaidOut(o),
            (Lines{u"  a.txt ", u"  b.txt ", u"", u"Gesamt: 2 Dateien in 1 Verzeichnis, 1.501 B"}));
}

TEST_F(ListingTotalsLinesTest, FoldersOnlyHasNoTotals) {
  AddFolderOnly(u"/d", 1, 0);
  AddFolderOnly(u"/d/x", 2, 1);
  LayoutOptions o = NamesAndTotals();
  o.foldersOnly = true;
  EXPECT_EQ(LaidOut(o), (Lines{u"==> /d", u" ==> /d/x"}));
}

TEST_F(ListingTotalsLinesTest, AnEmptyListingHasItsGrandTotalAlone) {
  // With nothing above it, the grand total has no blank line in front. Without totals the same
  // empty list gives no lines at all.
  EXPECT_EQ(LaidOut(NamesAndTotals()), (Lines{u"Gesamt: 0 Dateien in 0 Verzeichnissen, 0 B"}));
}

// Chunks of a few thousand entries, made on several threads, give the lines
// and kinds of the one walk; "A" and "A B" interleave across chunk borders.
TEST_F(ListingTotalsLinesTest, ChunksOnSeveralThreadsGiveTheLinesAndKindsOfOneWalk) {
  const ListedFolder* root = Folder(u"/F", 1, 0);
  const ListedFolder* a = Folder(u"/F/A", 2, 1);
  const ListedFolder* ab = Folder(u"/F/A B", 3, 1);
  AddFile(root, Record(u"r", 1, 0, 0));
  for (int i = 0; i < 6000; ++i) {
    // Last digit, count of "x" and count of "y" stand for i % 10, i / 10 % 7 and i / 70, which
    // together determine i, so no two names are equal.
    const std::u16string number = u"0000" +
                                  std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) +
                                  std::u16string(static_cast<std::size_t>(i / 10 % 7), u'x') +
                                  std::u16string(static_cast<std::size_t>(i / 70), u'y');
    AddFile(a, Record(u"a" + number, i, 0, 0));
    AddFile(a, Record(u"c" + number, 2 * i, 0, 0));
    if (i % 2 == 0) AddFile(ab, Record(u"m" + number, 3 * i, 0, 0));
  }
  for (const bool totals : {false, true}) {
    for (const bool foldersOnly : {false, true}) {
      LayoutOptions o = NamesAndTotals();
      o.totals = totals;
      o.foldersOnly = foldersOnly;
      // The single walk through the line sink is the reference; the chunked calls below must give
      // exactly the same with one job and with four.
      const KindedLines expected = LaidOutWithKinds(o);
      for (const int jobs : {1, 4}) {
        SCOPED_TRACE(testing::Message() << "totals " << totals << ", folders only " << foldersOnly
                                        << ", jobs " << jobs);
        // A minimal chunk that stores what it is given. The factory below makes one for each
        // chunk, and the layout fills it through AddLine.
        struct Collected final : ListingChunk {
          void AddLine(std::u16string_view line, LineKind kind) override {
            lines.emplace_back(line, kind);
          }
          KindedLines lines;
        };
        KindedLines got;
        int chunks = 0;
        EXPECT_TRUE(LayOutListingInChunks(
            list_, o, platform::RegionalFormats::German(), jobs,
            [] { return std::make_unique<Collected>(); },
            [&](std::unique_ptr<ListingChunk> chunk) {
              ++chunks;
              // The factory makes only Collected objects, which is what the cast relies on. Chunks
              // are appended as they arrive, so the comparison also fails if they are handed over
              // out of order.
              for (auto& line : static_cast<Collected&>(*chunk).lines) got.push_back(line);
              return true;
            }));
        // Makes sure the list is long enough to be cut at least twice; with one chunk the test
        // would say nothing about borders.
        EXPECT_GE(chunks, 3);
        EXPECT_EQ(got, expected);
        const LaidOutListing laidOut =
            LayOutListingLines(list_, o, platform::RegionalFormats::German(), jobs);
        // Texts and kinds are two vectors that belong together by index, so their lengths must
        // agree before the loop reads both.
        ASSERT_EQ(laidOut.lines.size(), laidOut.kinds.size());
        // Compares line by line up to the shorter end, so a failure names the differing lines. The
        // length check after the loop catches lines missing or left over.
        for (std::size_t i = 0; i < expected.size() && i < laidOut.lines.size(); ++i) {
          EXPECT_EQ(laidOut.lines[i], expected[i].first);
          EXPECT_EQ(laidOut.kinds[i], expected[i].second);
        }
        EXPECT_EQ(laidOut.lines.size(), expected.size());
      }
    }
  }
  LayoutOptions o = NamesAndTotals();
  const KindedLines lines = LaidOutWithKinds(o);
  const auto folderTotals = std::count_if(lines.begin(), lines.end(), [](const auto& line) {
    return line.second == LineKind::FolderTotal;
  });
  EXPECT_EQ(folderTotals, 3);  // one per folder, however often "A" is split
  // The expected size is added up by formula. The "a" and "c" files give i + 2i, three times the
  // sum of 0 to 5999. The "m" files give 3i for even i, which is 6 times the sum of 0 to 2999, or
  // 3000 * 2999 * 3. The 1 is the root's file.
  EXPECT_EQ(lines.back().first, u"Gesamt: 15.001 Dateien in 3 Verzeichnissen, " +
                                    FormatSize(1 + 6000LL * 5999 / 2 * 3 + 3000LL * 2999 * 3, false,
                                               false, u'\0', platform::RegionalFormats::German()));
}

// Lines made when they are read are the lines of the whole walk, byte for
// byte and kind for kind, in whatever order they are read.
TEST_F(ListingTotalsLinesTest, LinesMadeOnDemandAreTheWholeListingsLines) {
  const ListedFolder* root = Folder(u"/F", 1, 0);
  const ListedFolder* a = Folder(u"/F/A", 2, 1);
  const ListedFolder* ab = Folder(u"/F/A B", 3, 1);
  const ListedFolder* deep = Folder(u"/F/A/tief", 4, 2);
  AddFile(root, Record(u"r", 1, 0, 0));
  // Gives 2500 + 1250 + 500 entries besides the root's one. The folder "tief" lies below "A", so
  // with subfolders the total of "A" also depends on entries that sort after its own.
  for (int i = 0; i < 2500; ++i) {
    const std::u16string number = std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) +
                                  std::u16string(static_cast<std::size_t>(i / 10 % 7), u'x') +
                                  std::u16string(static_cast<std::size_t>(i / 70), u'y');
    AddFile(a, Record(u"a" + number, i, 0, 0));
    if (i % 2 == 0) AddFile(ab, Record(u"m" + number, 3 * i, 0, 0));
    if (i % 5 == 0) AddFile(deep, Record(u"t" + number, 7 * i, 0, 0));
  }
  struct Case {
    const char* name;
    bool totals, subtrees, foldersOnly;
  };
  for (const Case& c :
       {Case{"plain", false, false, false}, Case{"totals", true, false, false},
        Case{"with subfolders", false, true, false}, Case{"folders only", false, false, true},
        Case{"folders only with subfolders", false, true, true}}) {
    SCOPED_TRACE(c.name);
    LayoutOptions o = NamesAndTotals();
    o.totals = c.totals;
    o.totalsWithSubfolders = c.subtrees;
    o.foldersOnly = c.foldersOnly;
    // Sizes differ from file to file, so showing them makes a line built from the wrong entry
    // visible.
    o.size = {true, 12};
    // What the chunks of the lister and the exports give.
    const LaidOutListing expected =
        LayOutListingLines(list_, o, platform::RegionalFormats::German(), 1);
    const ListingLines lines(list_, o, platform::RegionalFormats::German());
    // The count must be right before any line has been read, and the loops below use indexes up to
    // it.
    ASSERT_EQ(lines.Count(), expected.lines.size());
    // Backwards, so that every chunk is made again after another one.
    for (std::size_t i = expected.lines.size(); i-- > 0;) {
      ASSERT_EQ(lines.Line(i), expected.lines[i]) << i;
      ASSERT_EQ(lines.Kind(i), expected.kinds[i]) << i;
    }
    // Lines of three chunks in turn: each made again as needed.
    const std::size_t picks[] = {0, expected.lines.size() / 2, expected.lines.size() - 1};
    for (int round = 0; round < 3; ++round) {
      for (const std::size_t i : picks) ASSERT_EQ(lines.Line(i), expected.lines[i]) << i;
    }
    // Asking for all lines at once, on four threads, must agree with the lines read one by one,
    // also after those reads.
    EXPECT_EQ(lines.All(4).lines, expected.lines);
  }
  // A default-constructed object has no list behind it and counts as an empty listing.
  EXPECT_EQ(ListingLines().Count(), 0u);
}

}  // namespace
}  // namespace scanroll::listing
