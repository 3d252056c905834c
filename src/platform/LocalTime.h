// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File times to local wall-clock time, with the offset in force at the file's
// own date (as localtime_r gives it on Linux; by the rules of the file's year
// on Windows), cached so that a million files do not cost a million time-zone
// look-ups.
#include <array>
#include <cstdint>
#include <vector>

namespace scanroll::platform {

// A UTC time stamp: seconds and nanoseconds since 1970-01-01 00:00:00 UTC.
// Twelve bytes on a four-byte boundary, not sixteen: a listing keeps one per
// file, a million of them, and a record then needs no padding after it.
// (Always passed by value: a reference to `seconds` would be misaligned.)
#pragma pack(push, 4)
struct FileTime {
  std::int64_t seconds = 0;
  std::int32_t nanoseconds = 0;
  friend bool operator==(const FileTime&, const FileTime&) = default;
};
#pragma pack(pop)

struct LocalDateTime {
  int year = 1899, month = 12, day = 30;  // the zero date-time
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int dayOfWeek = 6;  // 0 = Sunday
  int utcOffset = 0;  // seconds east of UTC in force at that time
  // True when the time of day is exactly 00:00:00.000.
  bool IsMidnight() const { return hour == 0 && minute == 0 && second == 0 && millisecond == 0; }
};

// The system's time now (UTC).
FileTime CurrentFileTime();

// Converts with the process's time zone at the time the converter is made
// (TZ as localtime_r sees it on Linux, the system's zone on Windows); make a
// new one after changing TZ. The UTC
// offset is constant over long intervals (between daylight-saving changes),
// so the converter remembers every interval it has found and does the
// calendar arithmetic itself; only times outside all known intervals consult
// the time-zone rules. The files of a folder mostly share a day: the last
// local day is remembered with the stretch of UTC time in which it holds
// with one offset, and a time within it costs no calendar arithmetic at all.
// Not thread-safe: one converter per thread. Each has
// cache lines of its own, so that the converters of several threads side by
// side in one vector do not slow one another down as they note their place.
class alignas(64) LocalTimeConverter {
 public:
  LocalTimeConverter();
  // False, with `out` left at the zero date-time, when the time cannot be
  // converted or its year lies outside 1 ... 9999.
  bool ToLocal(FileTime time, LocalDateTime& out);

  // How often the time-zone rules were consulted so far (ZoneOffset.h calls).
  std::uint64_t ZoneLookups() const { return lookups_; }

 private:
  struct Interval {
    std::int64_t begin, end;  // [begin, end) in UTC seconds
    std::int64_t offset;      // seconds east of UTC
  };

  // The last local day, within one interval: [begin, end) in UTC seconds.
  struct Day {
    std::int64_t begin = 0, end = 0;  // empty: none yet
    std::int64_t localStart = 0;      // the day's first second, local
    std::int64_t offset = 0;
    int year = 0, month = 0, day = 0, dayOfWeek = 0;
  };

  // The interval holding `seconds` (found, or made by asking the zone's
  // rules); null when the system cannot tell.
  const Interval* OffsetAt(std::int64_t seconds);
  bool Probe(std::int64_t seconds, std::int64_t& offset);
  Interval FindInterval(std::int64_t seconds, std::int64_t offset, std::int64_t lowest,
                        std::int64_t beyond);

  std::vector<Interval> intervals_;   // sorted by begin, disjoint
  std::vector<std::int64_t> begins_;  // their beginnings, for the search
  // Where to look first: for each stretch of 2^20 seconds (about 12 days)
  // from tableStart_ on, one plus the index of an interval found in it (0:
  // none yet); cleared when an interval is inserted. A tree of files of many
  // years meets another interval at nearly every file.
  static constexpr int kStretchBits = 20;
  static constexpr std::size_t kStretches = 1024;  // about 33 years
  std::int64_t tableStart_ = 0;
  bool tableStarted_ = false;
  std::array<std::uint16_t, kStretches> table_{};
  Day day_;
  std::uint64_t lookups_ = 0;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
void CivilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day);

}  // namespace scanroll::platform
