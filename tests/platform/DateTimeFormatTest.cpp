// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/DateTimeFormat.h"

namespace scanroll::platform {
namespace {

// Formats fixed times with DateTimePattern, by percent patterns and by Windows pictures, and
// compares the text with expected strings or with a second way of making it. Names, separators and
// markers come from a RegionalFormats, so the expected texts do not rest on the machine's locale
// or clock. The quick form is held against the token-by-token one, a joined pattern against its
// two parts, and WriteTo against Format. At stores its numbers unchecked, the weekday too (0 is
// Sunday), which lets tests pass times that no calendar has.
LocalDateTime At(int year, int month, int day, int hour, int minute, int second, int dayOfWeek) {
  LocalDateTime t;
  t.year = year, t.month = month, t.day = day;
  t.hour = hour, t.minute = minute, t.second = second;
  t.dayOfWeek = dayOfWeek;
  return t;
}

// Leaves pictureSyntax at its default, under which patterns are read with percent signs; tests of
// pictures set it on their own copy. The two format strings matter only where a pattern refers to
// them, as "%x %X" does.
RegionalFormats English() {
  RegionalFormats f;
  f.thousandSeparator = u',';
  f.decimalSeparator = u'.';
  f.shortDateFormat = u"%m/%d/%Y";
  f.longTimeFormat = u"%r";
  // The order is fixed by the lookup: dayOfWeek counts from Sunday as 0, while months count from
  // 1, so month 12 has to find the last entry, "Dec".
  f.shortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  f.longDayNames = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                    u"Thursday", u"Friday", u"Saturday"};
  f.shortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                       u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  f.longMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                      u"July",    u"August",   u"September", u"October", u"November", u"December"};
  f.amText = u"AM";
  f.pmText = u"PM";
  return f;
}

struct PatternCase {
  const char* name;
  bool english;
  std::u16string pattern;
  LocalDateTime time;
  std::u16string text;  // Shown by its name in the test list.
  // GoogleTest finds this by argument-dependent lookup. Without it a failing case would be shown
  // as the raw bytes of the struct, pointers included.
  friend void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }
};

class DateTimePatternTest : public testing::TestWithParam<PatternCase> {};

TEST_P(DateTimePatternTest, WritesTheTimeByThePattern) {
  const PatternCase& c = GetParam();
  const RegionalFormats formats = c.english ? English() : RegionalFormats::German();
  const DateTimePattern pattern(c.pattern, formats);
  EXPECT_EQ(pattern.Format(c.time), c.text);
  // Text already in the string shows that AppendTo adds at the end and does not start the string
  // afresh.
  std::u16string out = u">";
  pattern.AppendTo(out, c.time);
  EXPECT_EQ(out, u">" + c.text);
}

// An evening hour that differs between the 12-hour and 24-hour clocks (18 and 06 PM), with minute
// and second of one digit to show the padding. The next time has hour 0, which the 12-hour clock
// writes as 12 AM, and one-digit day and month.
const LocalDateTime kChristmas = At(2023, 12, 24, 18, 5, 9, 0);
const LocalDateTime kMorning = At(2020, 3, 5, 0, 7, 3, 4);

// Some results need a count: 24 December 2023 is day 334 + 24 = 358, and its Sunday is 7 for %u
// but 0 for %w. A year below 1000 is not padded, so 999 gives "999", "99" and "9". The flags "-",
// "_" and "0" choose no padding, blanks or zeros in place of a field's usual padding. A default
// LocalDateTime is 30.12.1899, %p writes nothing with the German formats, and a lone percent sign
// at the end stays as text.
INSTANTIATE_TEST_SUITE_P(
    Patterns, DateTimePatternTest,
    testing::Values(
        PatternCase{"GermanDate", false, u"%d.%m.%Y", kChristmas, u"24.12.2023"},
        PatternCase{"GermanTime", false, u"%H:%M:%S", kChristmas, u"18:05:09"},
        PatternCase{"GermanT", false, u"%T", kMorning, u"00:07:03"},
        PatternCase{"ZeroDate", false, u"%d.%m.%Y", LocalDateTime{}, u"30.12.1899"},
        PatternCase{"EarlyYear", false, u"%d.%m.%Y|%y|%C", At(999, 1, 2, 0, 0, 0, 0),
                    u"02.01.999|99|9"},
        PatternCase{"SpacePadded", false, u"%e|%k|%l", kMorning, u" 5| 0|12"},
        PatternCase{"Flags", false, u"%-d.%-m.|%_H|%0e", kMorning, u"5.3.| 0|05"},
        PatternCase{"EnglishR", true, u"%r", kChristmas, u"06:05:09 PM"},
        PatternCase{"EnglishMidnightR", true, u"%r", kMorning, u"12:07:03 AM"},
        PatternCase{"EnglishNames", true, u"%a %A %b %h %B", kChristmas,
                    u"Sun Sunday Dec Dec December"},
        PatternCase{"GermanNames", false, u"%a, %e. %B", kMorning, u"Do,  5. M\u00E4rz"},
        PatternCase{"GermanHasNoAmPm", false, u"%I%p", kChristmas, u"06"},
        PatternCase{"Composites", false, u"%D|%F|%R", kChristmas, u"12/24/23|2023-12-24|18:05"},
        PatternCase{"RegionalComposites", true, u"%x %X", kChristmas, u"12/24/2023 06:05:09 PM"},
        PatternCase{"DayNumbers", false, u"%j|%u|%w", kChristmas, u"358|7|0"},
        PatternCase{"Escapes", false, u"100%% %n%t", kChristmas, u"100% \n\t"},
        PatternCase{"LiteralText", false, u"%Y\u5E74%m\u6708%d\u65E5", kChristmas,
                    u"2023\u5E7412\u670824\u65E5"},
        PatternCase{"CutShort", false, u"%d.%", kChristmas, u"24.%"},
        PatternCase{"Empty", false, u"", kChristmas, u""}),
    [](const testing::TestParamInfo<PatternCase>& paramInfo) { return paramInfo.param.name; });

TEST(DateTimePatternTest, WritesTheUtcOffset) {
  LocalDateTime t = kChristmas;
  t.utcOffset = 3600;
  EXPECT_EQ(DateTimePattern(u"%z", {}).Format(t), u"+0100");
  // Nine and a half hours west are -34200 seconds. The sign is written once and the hours and
  // minutes come from the magnitude, giving "-0930".
  t.utcOffset = -(9 * 3600 + 30 * 60);
  EXPECT_EQ(DateTimePattern(u"%z", {}).Format(t), u"-0930");
}

// The pictures of the Windows regional settings (both systems read them: the
// parser is the same everywhere).
struct PictureCase {
  const char* name;
  std::u16string picture;
  std::u16string written;  // 2023-03-05 (a Sunday) 18:05:09, and 2001-11-22 07:08:09
  std::u16string morning;
  friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};

class WindowsPictureTest : public testing::TestWithParam<PictureCase> {};

TEST_P(WindowsPictureTest, WritesTheTimeByThePicture) {
  RegionalFormats f = English();
  // Without this the letters of a picture would be plain text, since the default syntax looks for
  // percent signs.
  f.pictureSyntax = PictureSyntax::Windows;
  const DateTimePattern pattern(GetParam().picture, f);
  // The first time has a one-digit day and month and a two-digit hour, the second the reverse. So
  // a field such as "d" or "HH" is seen both where padding matters and where it does not.
  EXPECT_EQ(pattern.Format(At(2023, 3, 5, 18, 5, 9, 0)), GetParam().written);
  EXPECT_EQ(pattern.Format(At(2001, 11, 22, 7, 8, 9, 4)), GetParam().morning);
}

// The number of letters chooses the form: for 2001 "yy" writes "01" but "y" writes "1". Inside
// quotes a doubled quote stands for one, so 'o''clock' gives o'clock; outside them '' also gives a
// single quote. A quote left open runs to the end of the picture. "gg" writes nothing, yet the
// blank before it stays, and a percent sign has no meaning here.
INSTANTIATE_TEST_SUITE_P(
    Pictures, WindowsPictureTest,
    testing::Values(PictureCase{"GermanShortDate", u"d.M.yyyy", u"5.3.2023", u"22.11.2001"},
                    PictureCase{"PaddedDate", u"dd.MM.yy", u"05.03.23", u"22.11.01"},
                    PictureCase{"YearWithoutCentury", u"y", u"23", u"1"},
                    PictureCase{"LongTime", u"HH:mm:ss", u"18:05:09", u"07:08:09"},
                    PictureCase{"UnpaddedTime", u"H:m:s", u"18:5:9", u"7:8:9"},
                    PictureCase{"TwelveHours", u"h:mm tt", u"6:05 PM", u"7:08 AM"},
                    PictureCase{"PaddedTwelveHoursAndInitial", u"hh t", u"06 P", u"07 A"},
                    PictureCase{"Names", u"ddd, dddd MMM MMMM", u"Sun, Sunday Mar March",
                                u"Thu, Thursday Nov November"},
                    PictureCase{"QuotedText", u"'Tag' d 'o''clock' ''", u"Tag 5 o'clock '",
                                u"Tag 22 o'clock '"},
                    PictureCase{"UnclosedQuote", u"d 'rest", u"5 rest", u"22 rest"},
                    PictureCase{"EraWritesNothing", u"d.M.yyyy gg", u"5.3.2023 ", u"22.11.2001 "},
                    PictureCase{"OtherCharactersStay", u"yyyy-MM-dd / %x", u"2023-03-05 / %x",
                                u"2001-11-22 / %x"},
                    PictureCase{"Empty", u"", u"", u""}),
    [](const testing::TestParamInfo<PictureCase>& paramInfo) { return paramInfo.param.name; });

// Patterns of fixed width are written by a quick form of their own; a time
// it does not fit (a year without four digits, a number of three) and any
// pattern with another field go token by token. Both must write the same:
// a pattern followed by a field that the quick form does not take ("%j",
// "d") is written token by token throughout.
struct QuickCase {
  const char* name;
  bool windows;
  bool english;
  std::u16string pattern;
  friend void PrintTo(const QuickCase& c, std::ostream* os) { *os << c.name; }
};

class QuickFormTest : public testing::TestWithParam<QuickCase> {};

TEST_P(QuickFormTest, WritesWhatTheTokensWriteOneByOne) {
  const QuickCase& c = GetParam();
  RegionalFormats f = c.english ? English() : RegionalFormats::German();
  if (c.windows) f.pictureSyntax = PictureSyntax::Windows;
  // The bar is quoted in a picture and plain in a percent pattern. The field after it is what
  // forces the whole pattern, not just its end, onto the token path.
  const std::u16string tail = c.windows ? u"'|'d" : u"|%j";
  const DateTimePattern pattern(c.pattern, f);
  const DateTimePattern slow(c.pattern + tail, f);
  // The tail's own text is made separately, so that it can be added to the short pattern's result.
  // For "%d.%m.%Y" at Christmas, "24.12.2023" + "|" + "358" must equal what the long pattern
  // writes in one go.
  const DateTimePattern tailAlone(c.windows ? u"d" : u"%j", f);
  // The years 1000 and 9999 are the last that fit four digits, 999 and 10000 the first that do
  // not. Negative numbers and the three-digit 100s must also leave the quick form. Noon, midnight
  // and the hours around them test the change to the 12-hour clock.
  const LocalDateTime times[] = {
      kChristmas,
      kMorning,
      At(2024, 2, 29, 12, 0, 0, 4),
      At(1000, 1, 1, 23, 59, 59, 3),
      At(9999, 12, 31, 11, 59, 59, 5),
      At(999, 12, 31, 1, 2, 3, 2),
      At(10000, 1, 1, 0, 0, 0, 6),
      At(-2023, 7, 1, 13, 0, 0, 1),
      At(2023, 7, 1, 100, 100, 100, 6),
      At(2023, 7, 1, -1, -5, -30, 6),
      LocalDateTime{},
  };
  for (const LocalDateTime& t : times) {
    // The two traces tell which time failed, since the loop runs all of them within one test case.
    SCOPED_TRACE(t.year);
    SCOPED_TRACE(t.hour);
    EXPECT_EQ(pattern.Format(t) + u"|" + tailAlone.Format(t), slow.Format(t));
  }
}

// The cases named as not quick are written token by token on both sides and guard the comparison
// itself. With German formats %p is empty, so "%I:%M %p" must still end in its blank. The long
// literal tests text far wider than any date field.
INSTANTIATE_TEST_SUITE_P(
    Patterns, QuickFormTest,
    testing::Values(QuickCase{"GermanDate", false, false, u"%d.%m.%Y"},
                    QuickCase{"GermanTime", false, false, u"%H:%M:%S"},
                    QuickCase{"EnglishDate", false, true, u"%m/%d/%Y"},
                    QuickCase{"EnglishTime", false, true, u"%r"},
                    QuickCase{"TwelveHoursWithoutMarker", false, false, u"%I:%M %p"},
                    QuickCase{"IsoDateAndTime", false, false, u"%F %T"},
                    QuickCase{"TwoDigitYear", false, false, u"%y%m%d"},
                    QuickCase{"SpacePaddedIsNotQuick", false, false, u"%e.%m.%Y %k"},
                    QuickCase{"UnpaddedIsNotQuick", false, false, u"%-d.%-m.%Y"},
                    QuickCase{"LongLiteral", false, false,
                              u"%d.%m.%Y, am Tag der langen Muster und noch ein Stück mehr"},
                    QuickCase{"PictureDate", true, false, u"dd.MM.yyyy"},
                    QuickCase{"PictureTime", true, false, u"HH:mm:ss"},
                    QuickCase{"PictureTwelveHours", true, true, u"hh:mm:ss tt"},
                    QuickCase{"PictureShortYear", true, false, u"dd.MM.yy"},
                    QuickCase{"PictureUnpaddedIsNotQuick", true, false, u"d.M.yyyy"},
                    QuickCase{"PictureInitialIsNotQuick", true, true, u"hh:mm t"}),
    [](const testing::TestParamInfo<QuickCase>& paramInfo) { return paramInfo.param.name; });

// The markers have five and six units, so the length of the text depends on the time. A quick form
// that took one width for both would cut "nachm." short or write a unit too many after "vorm.".
// Hours 0 and 12 both read as 12 and differ only by the marker.
TEST(QuickFormTest, MarkersOfDifferentLengthsAreWrittenWhole) {
  RegionalFormats f = English();
  f.amText = u"vorm.";
  f.pmText = u"nachm.";
  const DateTimePattern pattern(u"%I:%M %p", f);
  EXPECT_EQ(pattern.Format(At(2023, 1, 1, 0, 5, 0, 0)), u"12:05 vorm.");
  EXPECT_EQ(pattern.Format(At(2023, 1, 1, 12, 5, 0, 0)), u"12:05 nachm.");
  EXPECT_EQ(pattern.Format(At(2023, 1, 1, 23, 5, 0, 0)), u"11:05 nachm.");
}

// A date and a time joined into one pattern write what the two write with
// the text between, also where literals meet at the seam.
TEST(DateTimePatternTest, JoinedPatternsWriteBothWithTheTextBetween) {
  RegionalFormats picture = English();
  picture.pictureSyntax = PictureSyntax::Windows;
  const RegionalFormats english = English();
  // Joining works on patterns already parsed, which the last pair shows. "d 'x" leaves its quote
  // open and "'y' tt" opens a new one, so Christmas gives "24 x y PM". Were the two strings glued
  // together and parsed again, the second quote would close the first and y would become a year.
  // Other pairs have an empty side, or literals on both sides of the seam.
  const struct {
    std::u16string first, second;
    const RegionalFormats* formats;
  } pairs[] = {
      {u"%d.%m.%Y", u"%H:%M:%S", &english},
      {u"%m/%d/%Y", u"%r", &english},
      {u"%Y.", u".%H", &english},
      {u"%d %G", u"%H:%M", &english},
      {u"", u"%T", &english},
      {u"%a %e", u"", &english},
      {u"dd.MM.yyyy", u"HH:mm:ss", &picture},
      {u"d 'x", u"'y' tt", &picture},
  };
  for (const auto& p : pairs) {
    const DateTimePattern first(p.first, *p.formats), second(p.second, *p.formats);
    const DateTimePattern joined(first, u" ", second);
    // The year 999 has no four digits, so a joined pattern of fixed width must leave its quick
    // form here as well and still agree with its parts.
    for (const LocalDateTime& t : {kChristmas, kMorning, At(999, 1, 2, 3, 4, 5, 6)}) {
      EXPECT_EQ(joined.Format(t), first.Format(t) + u" " + second.Format(t))
          << std::string(p.first.begin(), p.first.end());
    }
  }
}

// WriteTo writes into room of MaxLength() units: a buffer of exactly that
// size, on the heap where an overrun shows, for times at the ends of int.
TEST(DateTimePatternTest, WritesNoMoreThanItsLongestText) {
  RegionalFormats english = English();
  RegionalFormats picture = English();
  picture.pictureSyntax = PictureSyntax::Windows;
  // Together the patterns cover numbers, names, markers, the composites and both syntaxes, because
  // the bound is a sum over the parts and one part counted too short is enough for an overrun.
  const struct {
    std::u16string pattern;
    const RegionalFormats* formats;
  } patterns[] = {
      {u"%d.%m.%Y %H:%M:%S", &english},
      {u"%j %u %w %y %C %I %l %e %k %z", &english},
      {u"%A %B %p %r %x %X", &english},
      {u"dd.MM.yyyy HH:mm:ss", &picture},
      {u"d M y h H m s tt t dddd MMMM", &picture},
  };
  // At -2000000000 a field that is normally two digits takes eleven units, sign included. Month
  // and weekday stay in range, at the first entries here and the last ones below, since they pick
  // names from lists of twelve and seven.
  LocalDateTime low =
      At(-2'000'000'000, 1, -2'000'000'000, -2'000'000'000, -2'000'000'000, -2'000'000'000, 0);
  // At has no parameter for the offset, so it is set apart; otherwise %z would be tried only with
  // its default.
  low.utcOffset = -2'000'000'000;
  LocalDateTime high =
      At(2'000'000'000, 12, 2'000'000'000, 2'000'000'000, 2'000'000'000, 2'000'000'000, 6);
  high.utcOffset = 2'000'000'000;
  for (const auto& p : patterns) {
    const DateTimePattern pattern(p.pattern, *p.formats);
    // This has to stop the test: the value is used as a buffer size next, and kUnbounded is a
    // marker, not a length.
    ASSERT_NE(pattern.MaxLength(), DateTimePattern::kUnbounded);
    for (const LocalDateTime& t : {low, high, kChristmas}) {
      std::vector<char16_t> room(pattern.MaxLength());
      // WriteTo returns the position after the last unit written. The text is taken up to there,
      // as most times need less than the full room.
      char16_t* end = pattern.WriteTo(room.data(), t);
      EXPECT_EQ(std::u16string(room.data(), end), pattern.Format(t));
    }
  }
  // With %G in it a pattern promises no longest text, so a caller must compare with kUnbounded
  // before making room for WriteTo.
  EXPECT_EQ(DateTimePattern(u"%d %G", english).MaxLength(), DateTimePattern::kUnbounded);
}

}  // namespace
}  // namespace scanroll::platform
