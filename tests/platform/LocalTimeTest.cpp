// SPDX-License-Identifier: GPL-3.0-or-later
// Local time in the zone Europe/Berlin on both systems (Linux: TZ set here;
// Windows: the zone that Wine takes from TZ at the process's start), and the
// calendar arithmetic. Zones named by TZ: posix/LocalTimePosixTest.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <ostream>
#include <string>

#include "platform/LocalTime.h"
#include "support/ScopedTimeZone.h"

namespace scanroll::platform {
namespace {

std::string Text(const LocalDateTime& t) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d w%d %+d", t.year,
                t.month, t.day, t.hour, t.minute, t.second, t.millisecond, t.dayOfWeek,
                t.utcOffset);
  return buffer;
}

std::string Text(std::int64_t year, int month, int day) {
  return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

int DaysInMonth(std::int64_t year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

class BerlinTime : public testing::Test {
 protected:
  testsupport::ScopedTimeZone zone_{"Europe/Berlin"};
};

struct BerlinCase {
  const char* name;
  std::int64_t seconds;
  std::int32_t nanoseconds;
  const char* onLinux;  // as Text() writes it; nullptr: not convertible
  const char* onWindows;
  friend void PrintTo(const BerlinCase& c, std::ostream* os) { *os << c.name; }
};

class BerlinTimeTest : public BerlinTime, public testing::WithParamInterface<BerlinCase> {};

TEST_P(BerlinTimeTest, GivesTheWallClockTimeOfTheFilesOwnDate) {
  const BerlinCase& c = GetParam();
#ifdef _WIN32
  const char* expected = c.onWindows;
#else
  const char* expected = c.onLinux;
#endif
  LocalTimeConverter converter;
  LocalDateTime out;
  EXPECT_EQ(converter.ToLocal({c.seconds, c.nanoseconds}, out), expected != nullptr);
  EXPECT_EQ(Text(out), expected ? expected : "1899-12-30 00:00:00.000 w6 +0");
}

INSTANTIATE_TEST_SUITE_P(
    Dates, BerlinTimeTest,
    testing::Values(
        BerlinCase{"Winter", 1703437509, 0, "2023-12-24 18:05:09.000 w0 +3600",
                   "2023-12-24 18:05:09.000 w0 +3600"},
        BerlinCase{"Summer", 1688205600, 0, "2023-07-01 12:00:00.000 w6 +7200",
                   "2023-07-01 12:00:00.000 w6 +7200"},
        // Around the changes of 2023: 26 March and 29 October at 01:00 UTC.
        BerlinCase{"BeforeSpring", 1679792399, 0, "2023-03-26 01:59:59.000 w0 +3600",
                   "2023-03-26 01:59:59.000 w0 +3600"},
        BerlinCase{"AfterSpring", 1679792400, 0, "2023-03-26 03:00:00.000 w0 +7200",
                   "2023-03-26 03:00:00.000 w0 +7200"},
        BerlinCase{"BeforeAutumn", 1698541199, 0, "2023-10-29 02:59:59.000 w0 +7200",
                   "2023-10-29 02:59:59.000 w0 +7200"},
        BerlinCase{"AfterAutumn", 1698541200, 999'000'000, "2023-10-29 02:00:00.999 w0 +3600",
                   "2023-10-29 02:00:00.999 w0 +3600"},
        // 1996 moved the autumn change from September to October: 20 October
        // 1996 is summer time by that year's rules.
        BerlinCase{"RulesOf1996", 845805600, 0, "1996-10-20 12:00:00.000 w0 +7200",
                   "1996-10-20 12:00:00.000 w0 +7200"},
        // Germany had no summer time from 1950 to 1979. Windows carries no
        // zone history that old and applies its earliest rules to every year
        // before them.
        BerlinCase{"Summer1975", 173448000, 0, "1975-07-01 13:00:00.000 w2 +3600",
                   "1975-07-01 14:00:00.000 w2 +7200"},
        BerlinCase{"BeforeEpoch", -1, 500'000'000, "1970-01-01 00:59:59.500 w4 +3600",
                   "1970-01-01 00:59:59.500 w4 +3600"},
        // FILETIME begins in 1601; Linux converts any year from 1 on.
        BerlinCase{"Year1500", -14831769600, 0, "1500-01-01 00:53:28.000 w1 +3208", nullptr},
        // 9999-12-31 23:30 UTC is already the year 10000 in Berlin.
        BerlinCase{"Year10000ByOffset", 253402299000, 0, nullptr, nullptr},
        BerlinCase{"Huge", std::numeric_limits<std::int64_t>::max(), 0, nullptr, nullptr}),
    [](const testing::TestParamInfo<BerlinCase>& paramInfo) { return paramInfo.param.name; });

TEST_F(BerlinTime, OneConverterConsultsTheZoneOncePerInterval) {
  LocalTimeConverter converter;
  LocalDateTime out;
  // Every hour of the summer of 2023: 2,000 times in one interval.
  constexpr std::int64_t kFirst = 1679792400, kLast = 1698541199;
  int times = 0;
  for (std::int64_t s = kFirst; s <= kLast; s += 3600, ++times) {
    ASSERT_TRUE(converter.ToLocal({s, 0}, out));
    ASSERT_EQ(out.utcOffset, 7200);
  }
  EXPECT_LT(converter.ZoneLookups(), static_cast<std::uint64_t>(times) / 4);
}

TEST(CivilDaysTest, RoundTripsAndKnowsTheGregorianLeapYears) {
  EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(DaysFromCivil(1899, 12, 30), -25569);
  EXPECT_EQ(DaysFromCivil(2000, 3, 1) - DaysFromCivil(2000, 2, 28), 2);
  EXPECT_EQ(DaysFromCivil(1900, 3, 1) - DaysFromCivil(1900, 2, 28), 1);
  for (std::int64_t days = DaysFromCivil(1, 1, 1); days <= DaysFromCivil(9999, 12, 31);
       days += 997) {
    std::int64_t year = 0;
    int month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    ASSERT_EQ(DaysFromCivil(year, month, day), days) << year << "-" << month << "-" << day;
  }
}

// Every day from before the year 1 to past 9999, one after the other: each
// date is valid and the day after the one before, and round-trips.
TEST(CivilDaysTest, EveryDayFollowsTheDayBefore) {
  const std::int64_t first = DaysFromCivil(-1, 12, 31);
  const std::int64_t last = DaysFromCivil(10001, 1, 1);
  std::int64_t year = 0;
  int month = 0, day = 0;
  CivilFromDays(first, year, month, day);
  ASSERT_EQ(Text(year, month, day), "-1-12-31");
  for (std::int64_t days = first + 1; days <= last; ++days) {
    std::int64_t y = 0;
    int m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    const bool nextDay = y == year && m == month && d == day + 1;
    const bool nextMonth = y == year && m == month + 1 && d == 1;
    const bool nextYear = y == year + 1 && m == 1 && d == 1 && month == 12 && day == 31;
    ASSERT_TRUE(nextDay || nextMonth || nextYear)
        << Text(y, m, d) << " after " << Text(year, month, day);
    if (m != month) {
      ASSERT_EQ(day, DaysInMonth(year, month)) << Text(year, month, day);
    }
    ASSERT_EQ(DaysFromCivil(y, m, d), days);
    year = y, month = m, day = d;
  }
  EXPECT_EQ(Text(year, month, day), "10001-1-1");
}

// Far outside the years of a file time the calendar still holds.
TEST(CivilDaysTest, RoundTripsFarFromTheCommonEra) {
  for (const std::int64_t days :
       {std::int64_t{-13'000'000}, std::int64_t{-12'699'423}, std::int64_t{-12'699'422},
        std::int64_t{999'999'999}, std::int64_t{1'000'000'000}, std::int64_t{4'000'000'000}}) {
    std::int64_t year = 0;
    int month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    EXPECT_EQ(DaysFromCivil(year, month, day), days) << Text(year, month, day);
  }
}

}  // namespace
}  // namespace scanroll::platform
