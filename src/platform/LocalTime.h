#pragma once
// File times to local wall-clock time, with the offset in force at the file's
// own date (as localtime_r gives it), cached so that a million files do not
// cost a million time-zone look-ups.
#include <cstdint>

namespace scanroll::platform {

// A UTC time stamp: seconds and nanoseconds since 1970-01-01 00:00:00 UTC.
struct FileTime {
  std::int64_t Seconds = 0;
  std::int32_t Nanoseconds = 0;
  friend bool operator==(const FileTime&, const FileTime&) = default;
};

struct LocalDateTime {
  int Year = 1899, Month = 12, Day = 30;  // the zero date-time
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
  int DayOfWeek = 6;  // 0 = Sunday
  // True when the time of day is exactly 00:00:00.000.
  bool IsMidnight() const { return Hour == 0 && Minute == 0 && Second == 0 && Millisecond == 0; }
};

class LocalTimeConverter {
 public:
  LocalTimeConverter();
  // False, with `out` left at the zero date-time, when the time cannot be
  // converted or its year lies beyond 9999.
  bool ToLocal(FileTime time, LocalDateTime& out);

 private:
  struct Cache;
  std::int64_t cachedBegin_ = 1, cachedEnd_ = 0;  // [begin, end) with one UTC offset
  std::int64_t cachedOffset_ = 0;
};

}  // namespace scanroll::platform
