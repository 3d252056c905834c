// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/ExportFields.h"

#include <cstdint>
#include <cstdlib>

namespace scanroll::listing {
namespace {

// Writes dates and times digit by digit into a local buffer, then appends the finished text to the
// output string at once. Each helper takes the position to write at and returns the one just past
// its output, so calls chain and the last pointer gives the length. The buffer must have room
// beforehand, and two-digit values must lie in 0 to 99.
char* PutTwoDigits(char* p, int value) {
  p[0] = static_cast<char>('0' + value / 10);
  p[1] = static_cast<char>('0' + value % 10);
  return p + 2;
}

// `value` with at least four digits, zeros in front.
char* PutYear(char* p, std::int64_t value) {
  if (value >= 0 && value <= 9999) {
    p = PutTwoDigits(p, static_cast<int>(value / 100));
    return PutTwoDigits(p, static_cast<int>(value % 100));
  }
  if (value < 0) {
    *p++ = '-';
    value = -value;
  }
  // Digits come out lowest first, so they are held here and copied backwards; -5 becomes "-0005".
  char text[20];
  int n = 0;
  do {
    text[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < 4; ++i) *p++ = '0';
  while (n > 0) *p++ = text[--n];
  return p;
}

// "YYYY-MM-DD", `between`, "hh:mm:ss"; the fields lie within their ranges.
char* PutDateAndTime(char* p, std::int64_t year, int month, int day, int hour, int minute,
                     int second, char between) {
  p = PutYear(p, year);
  *p++ = '-';
  p = PutTwoDigits(p, month);
  *p++ = '-';
  p = PutTwoDigits(p, day);
  *p++ = between;
  p = PutTwoDigits(p, hour);
  *p++ = ':';
  p = PutTwoDigits(p, minute);
  *p++ = ':';
  return PutTwoDigits(p, second);
}

}  // namespace

void AppendLocalIsoTime(std::string& out, const platform::LocalDateTime& time) {
  // The longest year takes 20 characters, sign included, and the rest 15.
  char text[48];
  char* end = PutDateAndTime(text, time.year, time.month, time.day, time.hour, time.minute,
                             time.second, ' ');
  out.append(text, static_cast<std::size_t>(end - text));
}

void AppendIsoTimeWithOffset(std::string& out, const platform::LocalDateTime& time) {
  char text[56];
  char* p = text;
  if (time.utcOffset % 60 != 0) {
    const std::int64_t utc = platform::DaysFromCivil(time.year, time.month, time.day) * 86400 +
                             time.hour * 3600 + time.minute * 60 + time.second - time.utcOffset;
    // Rounds down, also before 1970: utc = -1 gives day -1 and ofDay 86399, 23:59:59, where plain
    // division would give day 0 and a negative time.
    const std::int64_t days = utc >= 0 ? utc / 86400 : (utc - 86399) / 86400;
    const std::int64_t ofDay = utc - days * 86400;
    std::int64_t year = 0;
    int month = 0, day = 0;
    platform::CivilFromDays(days, year, month, day);
    p = PutDateAndTime(p, year, month, day, static_cast<int>(ofDay / 3600),
                       static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60), 'T');
    *p++ = 'Z';
  } else {
    p = PutDateAndTime(p, time.year, time.month, time.day, time.hour, time.minute, time.second,
                       'T');
    // The sign is written apart, so that -1800 seconds keeps it despite zero hours: "-00:30".
    const int minutes = std::abs(time.utcOffset) / 60;
    *p++ = time.utcOffset < 0 ? '-' : '+';
    p = PutTwoDigits(p, minutes / 60);
    *p++ = ':';
    p = PutTwoDigits(p, minutes % 60);
  }
  out.append(text, static_cast<std::size_t>(p - text));
}

}  // namespace scanroll::listing
