// SPDX-License-Identifier: GPL-3.0-or-later
// The German regional formats as each system gives them (Linux: the locale
// de_DE.UTF-8; Windows: the user locale de-DE that Wine takes from LANG).
// Locales built for a test, and the C locale: posix/RegionalFormatsPosixTest.cpp.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/DateTimeFormat.h"
#include "platform/RegionalFormats.h"

namespace scanroll::platform {
namespace {

class GermanFormatsTest : public testing::Test {
 protected:
#ifndef _WIN32
  void SetUp() override {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
#endif
};

TEST_F(GermanFormatsTest, SeparatorsPicturesAndNames) {
  const RegionalFormats f = ReadRegionalFormats();
  EXPECT_EQ(f.thousandSeparator, u'.');
  EXPECT_EQ(f.decimalSeparator, u',');
  EXPECT_EQ(f.longDayNames[1], u"Montag");
  EXPECT_EQ(f.longMonthNames[2], u"M\u00E4rz");
  LocalDateTime t;
  t.year = 2023, t.month = 3, t.day = 5, t.hour = 18, t.minute = 5, t.second = 9, t.dayOfWeek = 0;
  const std::u16string written = DateTimePattern(f.shortDateFormat, f).Format(t) + u" " +
                                 DateTimePattern(f.longTimeFormat, f).Format(t);
#ifdef _WIN32
  // Wine's de-DE: Windows itself writes "dd.MM.yyyy" and "05.03.2023".
  EXPECT_EQ(f.pictureSyntax, PictureSyntax::Windows);
  EXPECT_EQ(f.shortDayNames[0], u"So.");
  EXPECT_EQ(f.shortDateFormat, u"d.M.yyyy");
  EXPECT_EQ(f.longTimeFormat, u"HH:mm:ss");
  EXPECT_EQ(written, u"5.3.2023 18:05:09");
#else
  EXPECT_EQ(f.pictureSyntax, PictureSyntax::Strftime);
  EXPECT_EQ(f.shortDayNames[0], u"So");
  EXPECT_EQ(f.shortDateFormat, u"%d.%m.%Y");
  EXPECT_EQ(f.longTimeFormat, u"%T");
  EXPECT_EQ(written, u"05.03.2023 18:05:09");
#endif
}

}  // namespace
}  // namespace scanroll::platform
