// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/ExportFields.h"

#include <cstdint>
#include <cstdlib>

#include "platform/FileNames.h"

namespace scanroll::listing {
namespace {

// `value` with at least `digits` digits, zeros in front.
void AppendNumber(std::string& out, std::int64_t value, int digits) {
  // The sign is written first and doesn't count towards `digits`: -5 with four digits becomes
  // "-0005".
  if (value < 0) {
    out += '-';
    value = -value;
  }
  // Digits come out lowest first and are written back in reverse below; 20 places are enough for
  // the 19 digits of a 64-bit value. The loop runs at least once, so 0 still gives a digit.
  char text[20];
  int n = 0;
  do {
    text[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < digits; ++i) out += '0';
  while (n > 0) out += text[--n];
}

void AppendDateAndTime(std::string& out, std::int64_t year, int month, int day, int hour,
                       int minute, int second, char between) {
  AppendNumber(out, year, 4);
  out += '-';
  AppendNumber(out, month, 2);
  out += '-';
  AppendNumber(out, day, 2);
  out += between;
  AppendNumber(out, hour, 2);
  out += ':';
  AppendNumber(out, minute, 2);
  out += ':';
  AppendNumber(out, second, 2);
}

}  // namespace

void AppendUtf8Replacing(std::string& out, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A pair is joined into one code point and `++i` steps over its second half: D83D DE00 gives
    // 0x10000 + 0xF400 + 0x200 = 0x1F600. A high surrogate at the end of the text has no partner
    // and falls to the next branch.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      platform::AppendUtf8(out, 0x10000 + ((char32_t{c} - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      platform::AppendUtf8(out, 0xFFFD);
    } else {
      platform::AppendUtf8(out, c);
    }
  }
}

void AppendLocalIsoTime(std::string& out, const platform::LocalDateTime& time) {
  AppendDateAndTime(out, time.year, time.month, time.day, time.hour, time.minute, time.second, ' ');
}

void AppendIsoTimeWithOffset(std::string& out, const platform::LocalDateTime& time) {
  if (time.utcOffset % 60 != 0) {
    const std::int64_t utc = platform::DaysFromCivil(time.year, time.month, time.day) * 86400 +
                             time.hour * 3600 + time.minute * 60 + time.second - time.utcOffset;
    // Rounds down for times before the epoch too: utc = -1 gives day -1 and second 86399, so
    // 23:59:59 of the day before. Plain division would give day 0 and a negative time of day.
    const std::int64_t days = utc >= 0 ? utc / 86400 : (utc - 86399) / 86400;
    const std::int64_t ofDay = utc - days * 86400;
    std::int64_t year = 0;
    int month = 0, day = 0;
    platform::CivilFromDays(days, year, month, day);
    AppendDateAndTime(out, year, month, day, static_cast<int>(ofDay / 3600),
                      static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60), 'T');
    out += 'Z';
    return;
  }
  AppendDateAndTime(out, time.year, time.month, time.day, time.hour, time.minute, time.second, 'T');
  // The sign is written apart, so hours and minutes must both be positive: -12600 seconds are 210
  // minutes, "-03:30".
  const int minutes = std::abs(time.utcOffset) / 60;
  out += time.utcOffset < 0 ? '-' : '+';
  AppendNumber(out, minutes / 60, 2);
  out += ':';
  AppendNumber(out, minutes % 60, 2);
}

}  // namespace scanroll::listing
