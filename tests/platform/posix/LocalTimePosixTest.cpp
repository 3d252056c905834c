// SPDX-License-Identifier: GPL-3.0-or-later
// Local time in any zone that TZ names (Linux reads the zone from TZ at each
// new converter).
#include <gtest/gtest.h>
#include <time.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/LocalTime.h"
#include "support/ScopedTimeZone.h"

namespace scanroll::platform {
namespace {

using testsupport::ScopedTimeZone;

// Puts date, time, weekday and offset into one string, so that a single comparison covers them and
// a failure shows both values whole. The weekday counts from 0 for Sunday, and the offset is in
// seconds east of UTC with its sign, so a Sunday in Berlin's winter ends in "w0 +3600".
std::string Text(const LocalDateTime& t) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d w%d %+d", t.year,
                t.month, t.day, t.hour, t.minute, t.second, t.millisecond, t.dayOfWeek,
                t.utcOffset);
  return buffer;
}

// What localtime_r gives for `seconds`, as Text() writes a converted time
// (without milliseconds).
std::string LocaltimeText(std::int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  struct tm parts {};
  if (localtime_r(&t, &parts) == nullptr) return "(none)";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.000 w%d %+ld",
                parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                parts.tm_sec, parts.tm_wday, static_cast<long>(parts.tm_gmtoff));
  return buffer;
}

struct TimeCase {
  const char* name;
  const char* zone;
  // Seconds since 1970-01-01 00:00:00 UTC, negative for earlier times.
  std::int64_t seconds;
  // Added to the seconds, also before 1970: -1 with 500'000'000 means half a second before the
  // epoch. It may be negative itself, which borrows from the seconds.
  std::int32_t nanoseconds;
  const char* local;  // as Text() writes it  // Shown by its name in the test list.
  friend void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }
};

class ToLocalTest : public testing::TestWithParam<TimeCase> {};

TEST_P(ToLocalTest, GivesTheWallClockTimeOfTheFilesOwnDate) {
  const TimeCase& c = GetParam();
  ScopedTimeZone zone(c.zone);
  // Created after the zone is set, because a converter takes its zone from TZ when it is made; the
  // other way round it would work in the machine's own zone.
  LocalTimeConverter converter;
  LocalDateTime out;
  ASSERT_TRUE(converter.ToLocal({c.seconds, c.nanoseconds}, out));
  EXPECT_EQ(Text(out), c.local);
}

// The Berlin winter case lies 3600 seconds before the UTC one (1703437509 against 1703441109), so
// both show 18:05:09. Fractions are cut, not rounded: 999'999'999 ns gives .999 and leaves the
// second alone. At 10 s with -1 ns the carry gives 9 s and 999'999'999 ns, hence 00:00:09.999. In
// spring one second leads from 01:59:59 to 03:00:00, in autumn from 02:59:59 back to 02:00:00,
// where only the offset tells the two passes apart. FirstDay and LastSecond are the outermost
// seconds that still convert.
INSTANTIATE_TEST_SUITE_P(
    Zones, ToLocalTest,
    testing::Values(TimeCase{"UtcEpoch", "UTC", 0, 0, "1970-01-01 00:00:00.000 w4 +0"},
                    TimeCase{"UtcMilliseconds", "UTC", 1703441109, 999'999'999,
                             "2023-12-24 18:05:09.999 w0 +0"},
                    TimeCase{"BerlinWinter", "Europe/Berlin", 1703437509, 0,
                             "2023-12-24 18:05:09.000 w0 +3600"},
                    TimeCase{"BerlinSummer", "Europe/Berlin", 1688205600, 0,
                             "2023-07-01 12:00:00.000 w6 +7200"},
                    // Around the changes of 2023: 26 March and 29 October at 01:00 UTC.
                    TimeCase{"BerlinBeforeSpring", "Europe/Berlin", 1679792399, 0,
                             "2023-03-26 01:59:59.000 w0 +3600"},
                    TimeCase{"BerlinAfterSpring", "Europe/Berlin", 1679792400, 0,
                             "2023-03-26 03:00:00.000 w0 +7200"},
                    TimeCase{"BerlinBeforeAutumn", "Europe/Berlin", 1698541199, 0,
                             "2023-10-29 02:59:59.000 w0 +7200"},
                    TimeCase{"BerlinAfterAutumn", "Europe/Berlin", 1698541200, 0,
                             "2023-10-29 02:00:00.000 w0 +3600"},
                    TimeCase{"PosixRuleString", "CET-1CEST,M3.5.0,M10.5.0/3", 1679792400, 0,
                             "2023-03-26 03:00:00.000 w0 +7200"},
                    TimeCase{"NewYorkSummer", "EST5EDT,M3.2.0,M11.1.0", 1688205600, 0,
                             "2023-07-01 06:00:00.000 w6 -14400"},
                    TimeCase{"SydneyJanuaryIsSummer", "Australia/Sydney", 1704067200, 0,
                             "2024-01-01 11:00:00.000 w1 +39600"},
                    TimeCase{"BeforeEpoch", "UTC", -1, 0, "1969-12-31 23:59:59.000 w3 +0"},
                    TimeCase{"BeforeEpochBerlin", "Europe/Berlin", -1, 500'000'000,
                             "1970-01-01 00:59:59.500 w4 +3600"},
                    TimeCase{"NegativeNanosecondsCarry", "UTC", 10, -1,
                             "1970-01-01 00:00:09.999 w4 +0"},
                    TimeCase{"Year1900", "UTC", -2208988800, 0, "1900-01-01 00:00:00.000 w1 +0"},
                    TimeCase{"FirstDay", "UTC", -62135596800, 0, "0001-01-01 00:00:00.000 w1 +0"},
                    TimeCase{"LastSecond", "UTC", 253402300799, 0, "9999-12-31 23:59:59.000 w5 +0"},
                    TimeCase{"LeapDay", "UTC", 951782400, 0, "2000-02-29 00:00:00.000 w2 +0"}),
    [](const testing::TestParamInfo<TimeCase>& paramInfo) { return paramInfo.param.name; });

// A time whose local year falls outside 1 to 9999, or which is too large for any calendar date.
struct OutOfRangeCase {
  const char* name;
  const char* zone;
  std::int64_t seconds;  // Shown by its name in the test list.
  friend void PrintTo(const OutOfRangeCase& c, std::ostream* os) { *os << c.name; }
};

class ToLocalOutOfRangeTest : public testing::TestWithParam<OutOfRangeCase> {};

TEST_P(ToLocalOutOfRangeTest, GivesTheZeroDateTime) {
  ScopedTimeZone zone(GetParam().zone);
  LocalTimeConverter converter;
  LocalDateTime out;
  // A value the failing call has to overwrite: if the output were left untouched, the text below
  // would begin with 2000.
  out.year = 2000;
  EXPECT_FALSE(converter.ToLocal({GetParam().seconds, 0}, out));
  // The zero date is 1899-12-30, a Saturday. It also counts as midnight, so the return value is
  // what tells a failure from a real time.
  EXPECT_EQ(Text(out), "1899-12-30 00:00:00.000 w6 +0");
  EXPECT_TRUE(out.IsMidnight());
}

// Year10000 and BeforeYear1 lie one second beyond LastSecond and FirstDay above. The limit applies
// to local time: 253402299000 + 3600 passes 253402300800, though the UTC time is still in range.
// For the largest 64-bit value even adding the zone's offset would overflow, so the range has to
// be checked before that addition.
INSTANTIATE_TEST_SUITE_P(
    Limits, ToLocalOutOfRangeTest,
    testing::Values(
        OutOfRangeCase{"Year10000", "UTC", 253402300800},
        // 9999-12-31 23:30 UTC is already the year 10000 in Berlin.
        OutOfRangeCase{"Year10000ByOffset", "Europe/Berlin", 253402299000},
        OutOfRangeCase{"BeforeYear1", "UTC", -62135596801},
        OutOfRangeCase{"Huge", "Europe/Berlin", std::numeric_limits<std::int64_t>::max()},
        OutOfRangeCase{"HugeNegative", "UTC", std::numeric_limits<std::int64_t>::min()}),
    [](const testing::TestParamInfo<OutOfRangeCase>& paramInfo) { return paramInfo.param.name; });

// The cached conversion must agree with localtime_r for every time, in any
// order, while consulting the zone far less often than once per file.
class AgreesWithLocaltimeTest : public testing::TestWithParam<const char*> {};

TEST_P(AgreesWithLocaltimeTest, ForRandomTimesOverTwentyYears) {
  ScopedTimeZone zone(GetParam());
  LocalTimeConverter converter;
  // A fixed seed, so that a failing time turns up again in the next run.
  std::mt19937_64 random(42);
  // Both bounds are midnights in UTC, and the distribution includes both of them.
  const std::int64_t from = DaysFromCivil(2005, 1, 1) * 86400;
  const std::int64_t to = DaysFromCivil(2025, 1, 1) * 86400;
  std::uniform_int_distribution<std::int64_t> pick(from, to);
  constexpr int kTimes = 200000;
  for (int i = 0; i < kTimes; ++i) {
    // Every tenth time lies right at a second of a day's change of hour.
    std::int64_t s = pick(random);
    // Cuts to the full hour, and for every second of these times goes one second further back.
    // With s = 7265 the remainder is 65: i = 10 gives 7200, the first second of an hour, and i =
    // 20 gives 7199, the last second before it. Zone changes fall on such borders, where a cached
    // offset would be used too long or too early.
    if (i % 10 == 0) s -= s % 3600 + (i % 20 == 0 ? 1 : 0);
    LocalDateTime out;
    ASSERT_TRUE(converter.ToLocal({s, 0}, out));
    const time_t t = static_cast<time_t>(s);
    struct tm expected {};
    ASSERT_NE(localtime_r(&t, &expected), nullptr);
    // struct tm counts years from 1900 and months from 0, whereas LocalDateTime holds the
    // calendar's numbers. The weekday needs no shift, as both start with Sunday as 0. The first
    // mismatch ends the test and prints its time.
    ASSERT_EQ(out.year, expected.tm_year + 1900) << s;
    ASSERT_EQ(out.month, expected.tm_mon + 1) << s;
    ASSERT_EQ(out.day, expected.tm_mday) << s;
    ASSERT_EQ(out.hour, expected.tm_hour) << s;
    ASSERT_EQ(out.minute, expected.tm_min) << s;
    ASSERT_EQ(out.second, expected.tm_sec) << s;
    ASSERT_EQ(out.dayOfWeek, expected.tm_wday) << s;
  }
  // Fewer than 20000 lookups for 200000 times, although the times jump about at random.
  EXPECT_LT(converter.ZoneLookups(), kTimes / 10u);
}

// Two centuries are more than the converter's table of where to look first
// spans (about 33 years around the first time): times beyond it, and
// intervals found between known ones, which move the indices after them.
TEST_P(AgreesWithLocaltimeTest, ForRandomTimesOverTwoCenturies) {
  ScopedTimeZone zone(GetParam());
  LocalTimeConverter converter;
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::int64_t> pick(DaysFromCivil(1900, 1, 1) * 86400,
                                                   DaysFromCivil(2100, 1, 1) * 86400);
  for (int i = 0; i < 30000; ++i) {
    const std::int64_t s = pick(random);
    LocalDateTime out;
    ASSERT_TRUE(converter.ToLocal({s, 0}, out)) << s;
    ASSERT_EQ(Text(out), LocaltimeText(s)) << s;
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, AgreesWithLocaltimeTest,
                         testing::Values("UTC", "Europe/Berlin", "America/New_York",
                                         "Australia/Sydney", "Europe/London",
                                         "CET-1CEST,M3.5.0,M10.5.0/3"),
                         [](const testing::TestParamInfo<const char*>& paramInfo) {
                           // Test names may hold only letters, digits and underscores, so the
                           // other characters are left out: "Europe/Berlin" becomes "EuropeBerlin"
                           // and the rule string "CET1CESTM350M10503". The shortened names must
                           // still differ from each other.
                           std::string name;
                           for (const char* p = paramInfo.param; *p; ++p) {
                             // isalnum is undefined for negative values, which a plain char can
                             // have.
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

// One converter remembers the last local day and the interval of its
// offset; times around the changes of offset, in the order a listing meets
// them (forward, back, and to and fro across the change), must each give
// what localtime_r gives.
struct TransitionCase {
  const char* name;
  const char* zone;
  std::int64_t change;  // a UTC second at or near a change of offset or of day
  friend void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.name; }
};

class RemembersTheDayTest : public testing::TestWithParam<TransitionCase> {};

TEST_P(RemembersTheDayTest, AgreesWithLocaltimeAroundAChange) {
  const TransitionCase& c = GetParam();
  ScopedTimeZone zone(c.zone);
  std::vector<std::int64_t> times;
  const std::int64_t steps[] = {
      -2 * 86400 - 1, -86400, -86399, -7201, -3600, -1801, -1800, -61,   -1,           0, 1, 59,
      1799,           1800,   3599,   3600,  7199,  43200, 86399, 86400, 2 * 86400 + 1};
  for (const std::int64_t step : steps) times.push_back(c.change + step);  // forward
  for (auto it = std::rbegin(steps); it != std::rend(steps); ++it) times.push_back(c.change + *it);
  for (const std::int64_t step : steps) {  // to and fro
    times.push_back(c.change + step);
    times.push_back(c.change - step);
  }
  LocalTimeConverter converter;
  for (const std::int64_t s : times) {
    LocalDateTime out;
    ASSERT_TRUE(converter.ToLocal({s, 0}, out)) << s;
    ASSERT_EQ(Text(out), LocaltimeText(s))
        << "at " << s << " (" << s - c.change << " from the change)";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, RemembersTheDayTest,
    testing::Values(
        // 26 March and 29 October 2023, 01:00 UTC.
        TransitionCase{"BerlinSpring", "Europe/Berlin", 1679792400},
        TransitionCase{"BerlinAutumn", "Europe/Berlin", 1698541200},
        // Brazil's last summer time ended 17 February 2019 at 02:00 UTC (00:00
        // local became 23:00 of the day before); it began 4 November 2018 at
        // 03:00 UTC, when midnight was skipped.
        TransitionCase{"SaoPauloEndRepeatsAnHourOfTheDayBefore", "America/Sao_Paulo", 1550368800},
        TransitionCase{"SaoPauloStartSkipsMidnight", "America/Sao_Paulo", 1541300400},
        // Lord Howe Island moves by half an hour (+10:30 / +11).
        TransitionCase{"LordHoweHalfHour", "Australia/Lord_Howe", 1680361200},
        // Nepal: +5:45 since 1986 (+5:30 before); Newfoundland -3:30 / -2:30.
        TransitionCase{"KathmanduQuarterHour", "Asia/Kathmandu", 504901800},
        TransitionCase{"StJohnsSpring", "America/St_Johns", 1678599000},
        // Before 1970: Berlin's summer time of 1945 and a local mean time.
        TransitionCase{"BerlinBefore1970", "Europe/Berlin", -778471200},
        TransitionCase{"AmsterdamMeanTime", "Europe/Amsterdam", -1025745572},
        // Leap days, at midnight UTC and local.
        TransitionCase{"LeapDayUtc", "UTC", 951782400},
        TransitionCase{"LeapDayTokyo", "Asia/Tokyo", 1709132400},
        TransitionCase{"LeapDay1900IsNone", "UTC", -2203891200}),
    [](const testing::TestParamInfo<TransitionCase>& paramInfo) { return paramInfo.param.name; });

TEST(LocalTimeConverterTest, ANewConverterFollowsAChangedZone) {
  LocalDateTime out;
  {
    // The inner block ends this converter and the UTC setting before the next zone is set. The
    // same instant is 10:00 in UTC and 19:00 in Tokyo, nine hours ahead.
    ScopedTimeZone zone("UTC");
    LocalTimeConverter converter;
    ASSERT_TRUE(converter.ToLocal({1688205600, 0}, out));
    EXPECT_EQ(out.hour, 10);
  }
  ScopedTimeZone zone("Asia/Tokyo");
  LocalTimeConverter converter;
  ASSERT_TRUE(converter.ToLocal({1688205600, 0}, out));
  EXPECT_EQ(out.hour, 19);
}

}  // namespace
}  // namespace scanroll::platform
