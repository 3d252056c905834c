// SPDX-License-Identifier: GPL-3.0-or-later
// The strftime-style patterns against strftime itself (C locale, gmtime_r).
#include <gtest/gtest.h>
#include <time.h>

#include <clocale>
#include <random>
#include <string>

#include "platform/DateTimeFormat.h"
#include "platform/TextCodec.h"

namespace scanroll::platform {
namespace {

LocalDateTime At(int year, int month, int day, int hour, int minute, int second, int dayOfWeek) {
  LocalDateTime t;
  t.year = year, t.month = month, t.day = day;
  t.hour = hour, t.minute = minute, t.second = second;
  t.dayOfWeek = dayOfWeek;
  return t;
}

// Conversions of our own must write what strftime writes; the C locale's
// names are read as the programs read them.
TEST(DateTimePatternTest, AgreesWithStrftimeInTheCLocale) {
  std::setlocale(LC_ALL, "C");
  const RegionalFormats formats = ReadRegionalFormats();
  const char* pattern =
      "%d %e %m %Y %y %C %H %k %I %l %M %S %p %a %A %b %h %B %j %u %w %T %D %F %R %r %x %X %% "
      "%-d %_m %0e %-H %G %V %U %^a %Ey %c";
  std::u16string wide;
  for (const char* p = pattern; *p; ++p) wide += static_cast<char16_t>(*p);
  const DateTimePattern compiled(wide, formats);

  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::int64_t> pick(-5'000'000'000, 20'000'000'000);
  for (int i = 0; i < 2000; ++i) {
    const time_t t = static_cast<time_t>(pick(random));
    struct tm parts {};
    ASSERT_NE(gmtime_r(&t, &parts), nullptr);
    LocalDateTime local = At(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                             parts.tm_min, parts.tm_sec, parts.tm_wday);
    char buffer[512];
    const std::size_t n = strftime(buffer, sizeof buffer, pattern, &parts);
    ASSERT_GT(n, 0u);
    ASSERT_EQ(compiled.Format(local), TextCodec::System().Decode(std::string_view(buffer, n)))
        << buffer;
  }
}

// What is no conversion of our own, cut short or unknown, with or without a
// width, is written as strftime writes it.
TEST(DateTimePatternTest, WritesWhatIsNoConversionAsStrftimeDoes) {
  std::setlocale(LC_ALL, "C");
  const RegionalFormats formats = ReadRegionalFormats();
  const LocalDateTime time = At(2000, 1, 8, 0, 0, 0, 6);
  struct tm parts {};
  parts.tm_year = 100, parts.tm_mday = 8, parts.tm_wday = 6, parts.tm_yday = 7;
  parts.tm_isdst = -1;
  for (const char* pattern : {"a%", "a%3", "a%-", "a%0", "a%_5", "a%05", "a%-3", "a%E", "a%E3",
                              "a%^", "a%:", "a%Q", "a%5Q", "a%10", "a%EE%k", "a%E5d", "a%5EOd"}) {
    std::u16string wide;
    for (const char* p = pattern; *p; ++p) wide += static_cast<char16_t>(*p);
    char buffer[64];
    const std::size_t n = strftime(buffer, sizeof buffer, pattern, &parts);
    EXPECT_EQ(DateTimePattern(wide, formats).Format(time),
              TextCodec::System().Decode(std::string_view(buffer, n)))
        << pattern;
  }
}

}  // namespace
}  // namespace scanroll::platform
