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

}  // namespace
}  // namespace scanroll::platform
