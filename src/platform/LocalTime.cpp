// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LocalTime.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/ZoneOffset.h"

namespace scanroll::platform {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Probing steps forward and back in days; no zone changes its offset twice
// within a day. The search stops after about a year either way, so a zone
// without changes (UTC) is covered year by year.
constexpr std::int64_t kStep = kSecondsPerDay;
// Bounds the width of a new interval: at most 400 days either way of the time asked for. The
// ToLocal range check keeps `seconds` small enough that adding or subtracting this cannot
// overflow.
constexpr std::int64_t kHorizon = 400 * kSecondsPerDay;

// Year 1 to 9999, with two days to spare for any UTC offset.
const std::int64_t kFirstSecond = DaysFromCivil(1, 1, 1) * kSecondsPerDay - 2 * kSecondsPerDay;
const std::int64_t kLastSecond = DaysFromCivil(10000, 1, 1) * kSecondsPerDay + 2 * kSecondsPerDay;

// Rounds towards minus infinity where `/` truncates towards zero, so times before 1970 land in the
// right day: -1 / 86400 gives 0, but here -1. `b` must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Neri and Schneider's form in 32 bits, for the days from about the year
// -32800 to 2.9 million: a listing converts a time stamp per file. It counts
// `shifted` = days since 1970-01-01 + kShiftDays, never negative there.
constexpr std::uint32_t kEras = 82;  // of 400 years, before 1 March of the year 0
constexpr std::int64_t kShiftDays = 719468 + std::int64_t{146097} * kEras;

inline void CivilFromShiftedDays(std::uint32_t shifted, std::int64_t& year, int& month, int& day) {
  const std::uint32_t n1 = 4 * shifted + 3;
  const std::uint32_t century = n1 / 146097;
  const std::uint32_t n2 = n1 % 146097 / 4 * 4 + 3;
  const std::uint64_t p2 = std::uint64_t{2939745} * n2;
  const auto ofCentury = static_cast<std::uint32_t>(p2 >> 32);
  const std::uint32_t ofYear = static_cast<std::uint32_t>(p2) / 2939745 / 4;  // from 1 March
  const std::uint32_t n3 = 2141 * ofYear + 197913;
  const bool afterYearEnd = ofYear >= 306;  // January or February
  year = static_cast<std::int64_t>(100 * century + ofCentury) - 400 * std::int64_t{kEras} +
         (afterYearEnd ? 1 : 0);
  month = static_cast<int>(afterYearEnd ? n3 / 65536 - 12 : n3 / 65536);
  day = static_cast<int>(n3 % 65536 / 2141 + 1);
}

}  // namespace

// Howard Hinnant's days-from-civil algorithm (eras of 400 years).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day comes last. For 1970-01-01 that gives year 1969, era 4, yoe 369, doy 306, doe 135080, and
  // 4 * 146097 + 135080 - 719468 = 0.
  year -= month <= 2;
  const std::int64_t era = FloorDiv(year, 400);
  const std::int64_t yoe = year - era * 400;
  const std::int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day) {
  if (days >= -kShiftDays && days < 1'000'000'000) {
    CivilFromShiftedDays(static_cast<std::uint32_t>(days + kShiftDays), year, month, day);
    return;
  }
  days += 719468;
  const std::int64_t era = FloorDiv(days, 146097);
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = yoe + era * 400 + (month <= 2);
}

LocalTimeConverter::LocalTimeConverter() { LoadZoneRules(); }

bool LocalTimeConverter::ToLocal(FileTime time, LocalDateTime& out) {
  std::int64_t seconds = time.seconds;
  std::int64_t nanos = time.nanoseconds;
  if (nanos < 0 || nanos >= 1'000'000'000) {
    seconds += FloorDiv(nanos, 1'000'000'000);
    nanos -= FloorDiv(nanos, 1'000'000'000) * 1'000'000'000;
  }
  if (seconds < day_.begin || seconds >= day_.end) {
    const Interval* interval =
        seconds < kFirstSecond || seconds > kLastSecond ? nullptr : OffsetAt(seconds);
    if (interval == nullptr) {
      out = LocalDateTime{};
      return false;
    }
    // Local times of the years 1 ... 9999 (and a day either side) counted
    // from kShiftDays before 1970: never negative, so divided unsigned.
    const std::int64_t offset = interval->offset;
    const auto shifted = static_cast<std::uint32_t>(
        static_cast<std::uint64_t>(seconds + offset + kShiftDays * kSecondsPerDay) /
        kSecondsPerDay);
    std::int64_t year = 0;
    int month = 0, day = 0;
    CivilFromShiftedDays(shifted, year, month, day);
    if (year < 1 || year > 9999) {
      out = LocalDateTime{};
      return false;
    }
    const std::int64_t days = static_cast<std::int64_t>(shifted) - kShiftDays;
    const std::int64_t localStart = days * kSecondsPerDay;
    day_.begin = std::max(interval->begin, localStart - offset);
    day_.end = std::min(interval->end, localStart + kSecondsPerDay - offset);
    day_.localStart = localStart;
    day_.year = static_cast<int>(year);
    day_.month = month;
    day_.day = day;
    // 1970-01-01 (shifted: kShiftDays, 1 more than a multiple of 7) was a Thursday.
    day_.dayOfWeek = static_cast<int>((shifted + 3) % 7);
    day_.offset = offset;
  }
  const auto ofDay = static_cast<unsigned>(seconds + day_.offset - day_.localStart);
  out.year = day_.year;
  out.month = day_.month;
  out.day = day_.day;
  out.hour = static_cast<int>(ofDay / 3600);
  out.minute = static_cast<int>(ofDay / 60 % 60);
  out.second = static_cast<int>(ofDay % 60);
  out.millisecond = static_cast<int>(static_cast<unsigned>(nanos) / 1'000'000);
  out.dayOfWeek = day_.dayOfWeek;
  out.utcOffset = static_cast<int>(day_.offset);
  return true;
}

bool LocalTimeConverter::Probe(std::int64_t seconds, std::int64_t& offset) {
  ++lookups_;
  return UtcOffsetAt(seconds, offset);
}

const LocalTimeConverter::Interval* LocalTimeConverter::OffsetAt(std::int64_t seconds) {
  const auto holds = [seconds](const Interval& i) { return i.begin <= seconds && seconds < i.end; };
  if (!tableStarted_) {  // the first time in the middle of the table
    tableStart_ = seconds - static_cast<std::int64_t>(kStretches / 2 << kStretchBits);
    tableStarted_ = true;
  }
  const std::int64_t fromStart = seconds - tableStart_;
  const std::size_t stretch =
      fromStart >= 0 && fromStart < static_cast<std::int64_t>(kStretches << kStretchBits)
          ? static_cast<std::size_t>(fromStart >> kStretchBits)
          : kStretches;
  const auto note = [&](std::size_t index) {
    if (stretch < kStretches && index < 0xFFFF)
      table_[stretch] = static_cast<std::uint16_t>(index + 1);
    return &intervals_[index];
  };
  if (stretch < kStretches && table_[stretch] != 0) {
    // The interval found in this stretch before, or the one after it.
    const std::size_t known = table_[stretch] - 1u;
    if (holds(intervals_[known])) return &intervals_[known];
    if (known + 1 < intervals_.size() && holds(intervals_[known + 1])) return note(known + 1);
  }
  // The last interval that begins at or before `seconds` may hold it: found
  // by halving without branches over the beginnings alone.
  std::size_t at = 0;
  for (std::size_t n = begins_.size(); n > 1;) {
    const std::size_t half = n / 2;
    at = begins_[at + half] <= seconds ? at + half : at;
    n -= half;
  }
  if (!intervals_.empty() && holds(intervals_[at])) return note(at);
  // The first interval that begins after `seconds`.
  const auto next =
      intervals_.begin() +
      static_cast<std::ptrdiff_t>(!intervals_.empty() && begins_[at] <= seconds ? at + 1 : at);
  std::int64_t offset = 0;
  if (!Probe(seconds, offset)) return nullptr;
  const std::int64_t lowest =
      next == intervals_.begin() ? std::numeric_limits<std::int64_t>::min() : std::prev(next)->end;
  const std::int64_t beyond =
      next == intervals_.end() ? std::numeric_limits<std::int64_t>::max() : next->begin;
  const Interval found = FindInterval(seconds, offset, lowest, beyond);
  // Inserted first: begin() taken before the insertion may be stale.
  const auto inserted = intervals_.insert(next, found);
  const auto index = static_cast<std::size_t>(inserted - intervals_.begin());
  begins_.insert(begins_.begin() + static_cast<std::ptrdiff_t>(index), found.begin);
  table_.fill(0);  // the indices after it have moved
  return note(index);
}

// The interval around `seconds` with the same offset, within [lowest, beyond)
// and the horizon: steps of a day find the day of a change, halving then
// finds its second.
LocalTimeConverter::Interval LocalTimeConverter::FindInterval(std::int64_t seconds,
                                                              std::int64_t offset,
                                                              std::int64_t lowest,
                                                              std::int64_t beyond) {
  // A failed look-up counts as a different offset, so an interval never extends over a second that
  // could not be probed.
  const auto same = [&](std::int64_t s) {
    std::int64_t other = 0;
    return Probe(s, other) && other == offset;
  };

  // `end` is exclusive: `known` is the latest second found to share the offset, and `end - 1` the
  // last one worth probing.
  std::int64_t end = std::min(beyond, seconds + kHorizon);
  for (std::int64_t known = seconds; known + 1 < end;) {
    const std::int64_t candidate = std::min(known + kStep, end - 1);
    if (same(candidate)) {
      known = candidate;
      continue;
    }
    std::int64_t differs = candidate;
    // `known` has the offset and `differs` does not; halving keeps both true until they are
    // adjacent, which takes about 17 probes for a day.
    while (differs - known > 1) {
      const std::int64_t mid = known + (differs - known) / 2;
      (same(mid) ? known : differs) = mid;
    }
    end = differs;
  }

  // Unlike `end`, `begin` belongs to the interval, so it is itself probed, and after halving it
  // becomes `known`, not `differs`.
  std::int64_t begin = std::max(lowest, seconds - kHorizon);
  for (std::int64_t known = seconds; known > begin;) {
    const std::int64_t candidate = std::max(known - kStep, begin);
    if (same(candidate)) {
      known = candidate;
      continue;
    }
    std::int64_t differs = candidate;
    while (known - differs > 1) {
      const std::int64_t mid = differs + (known - differs) / 2;
      (same(mid) ? known : differs) = mid;
    }
    begin = known;
  }
  return Interval{begin, end, offset};
}

FileTime CurrentFileTime() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
  return FileTime{seconds.count(),
                  static_cast<std::int32_t>(std::chrono::nanoseconds(since - seconds).count())};
}

}  // namespace scanroll::platform
