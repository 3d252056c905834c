// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/DateTimeFormat.h"
#include "platform/RegionalFormats.h"
#include "support/ScopedEnvironment.h"
#include "support/TempTree.h"

namespace scanroll::platform {
namespace {

// A locale compiled for this test into a temporary LOCPATH, so that the test
// never depends on the locales the machine happens to have generated.
class TestLocale {
 public:
  // Builds the locale with localedef, points LOCPATH at the result and only then switches to it,
  // as setlocale looks there while loading. When a step fails the object still exists, but
  // active() is false.
  TestLocale(const std::string& source, const std::string& charset)
      : name_(source + "." + charset) {
    // -c: write the locale even where the charset cannot hold every character.
    const std::string command =
        "localedef -c -i " + source + " -f " + charset + " " + dir_.At(name_) + " >/dev/null 2>&1";
    // -1 means that no process could be started. A localedef that runs and fails gives another
    // status; setlocale then finds no locale, which leaves active_ false as well.
    if (std::system(command.c_str()) == -1) return;
    locPath_.Set(dir_.Path().c_str());
    active_ = std::setlocale(LC_ALL, name_.c_str()) != nullptr;
  }
  ~TestLocale() {
    // Leaves the test locale before LOCPATH changes back, so that the following tests start from
    // "C". The members go after this body, in reverse order, so the folder is removed last.
    std::setlocale(LC_ALL, "C");
    locPath_.Restore();
  }
  bool active() const { return active_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  testsupport::TempTree dir_;
  testsupport::ScopedEnvironmentVariable locPath_{"LOCPATH"};
  bool active_ = false;
};

TEST(ReadRegionalFormatsTest, TheCLocaleGroupsNothing) {
  std::setlocale(LC_ALL, "C");
  const RegionalFormats f = ReadRegionalFormats();
  // A NUL character stands for "no separator".
  EXPECT_EQ(f.thousandSeparator, u'\0');
  EXPECT_EQ(f.decimalSeparator, u'.');
  EXPECT_EQ(f.shortDateFormat, u"%m/%d/%y");
  EXPECT_EQ(f.longTimeFormat, u"%H:%M:%S");
  EXPECT_EQ(f.amPmTimeFormat, u"%I:%M:%S %p");
  // The day names start with Sunday and the month names with January, both at index 0.
  EXPECT_EQ(f.shortDayNames[0], u"Sun");
  EXPECT_EQ(f.longMonthNames[11], u"December");
  EXPECT_EQ(f.amText, u"AM");
  EXPECT_EQ(f.pmText, u"PM");
}

struct LocaleCase {
  const char* name;
  std::string source, charset;
  // U+202F, a narrow no-break space, is among the expected separators, so one char16_t must hold
  // the decoded character, not its first byte.
  char16_t thousands, decimal;
  std::u16string date, time;
  std::u16string march;  // short month name
  // Empty where the locale has no text for the morning.
  std::u16string am;
  std::u16string
      example;  // 2023-03-05 18:05:09 in date + " " + time  // Shown by its name in the test list.
  friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }
};

class ReadRegionalFormatsLocaleTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(ReadRegionalFormatsLocaleTest, ReadsAndDecodesTheLocalesFormats) {
  const LocaleCase& c = GetParam();
  TestLocale locale(c.source, c.charset);
  // A machine without localedef or the locale's sources skips the case instead of failing.
  if (!locale.active()) GTEST_SKIP() << "cannot build the locale " << locale.name();
  const RegionalFormats f = ReadRegionalFormats();
  EXPECT_EQ(f.thousandSeparator, c.thousands);
  EXPECT_EQ(f.decimalSeparator, c.decimal);
  EXPECT_EQ(f.shortDateFormat, c.date);
  EXPECT_EQ(f.longTimeFormat, c.time);
  EXPECT_EQ(f.shortMonthNames[2], c.march);
  EXPECT_EQ(f.amText, c.am);
  LocalDateTime t;
  // 5 March 2023 was a Sunday, hence 0.
  t.year = 2023, t.month = 3, t.day = 5, t.hour = 18, t.minute = 5, t.second = 9, t.dayOfWeek = 0;
  // The formats go through the pattern compiler as they were read, so %T and %r must be understood
  // too: with %r, 18:05:09 becomes 06:05:09 PM.
  EXPECT_EQ(DateTimePattern(f.shortDateFormat, f).Format(t) + u" " +
                DateTimePattern(f.longTimeFormat, f).Format(t),
            c.example);
}

// Both German cases expect the same text, though "ä" is two bytes in UTF-8 and the single byte E4
// in ISO 8859-1. This shows that names are decoded by the locale's own charset.
INSTANTIATE_TEST_SUITE_P(
    Locales, ReadRegionalFormatsLocaleTest,
    testing::Values(LocaleCase{"GermanUtf8", "de_DE", "UTF-8", u'.', u',', u"%d.%m.%Y", u"%T",
                               u"M\u00E4r", u"", u"05.03.2023 18:05:09"},
                    LocaleCase{"GermanLatin1", "de_DE", "ISO-8859-1", u'.', u',', u"%d.%m.%Y",
                               u"%T", u"M\u00E4r", u"", u"05.03.2023 18:05:09"},
                    LocaleCase{"EnglishUs", "en_US", "UTF-8", u',', u'.', u"%m/%d/%Y", u"%r",
                               u"Mar", u"AM", u"03/05/2023 06:05:09 PM"},
                    LocaleCase{"French", "fr_FR", "UTF-8", u'\u202F', u',', u"%d/%m/%Y", u"%T",
                               u"mars", u"", u"05/03/2023 18:05:09"}),
    [](const testing::TestParamInfo<LocaleCase>& paramInfo) { return paramInfo.param.name; });

}  // namespace
}  // namespace scanroll::platform
