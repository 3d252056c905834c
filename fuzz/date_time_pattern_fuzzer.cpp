// SPDX-License-Identifier: GPL-3.0-or-later
// Any date-time pattern, applied to any date-time of the years a file time
// can show (1 to 9999): nine bytes pick the date-time and one the syntax,
// the rest is the pattern.
//
// - strftime-style, ASCII, in the C locale: the pattern must write what
//   strftime writes for the same time;
// - strftime-style with the German formats (their names, any text): no
//   fault, and the composites ("%x" in "%x") end;
// - a Windows picture: no fault, and a picture without any field letter or
//   quote writes itself.
#include <time.h>

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/DateTimeFormat.h"
#include "platform/FileNames.h"
#include "platform/LocalTime.h"
#include "platform/RegionalFormats.h"
#include "platform/TextCodec.h"

namespace {

using namespace scanroll::platform;

int Pick(std::uint16_t value, int low, int high) {
  return low + static_cast<int>(value % static_cast<unsigned>(high - low + 1));
}

// A consistent date-time (its weekday that of its date), as the converter
// makes them.
LocalDateTime TimeFrom(const std::uint8_t* d) {
  LocalDateTime t;
  t.year = Pick(static_cast<std::uint16_t>(d[0] | d[1] << 8), 1, 9999);
  t.month = Pick(d[2], 1, 12);
  const std::int64_t first = DaysFromCivil(t.year, t.month, 1);
  const std::int64_t next =
      t.month == 12 ? DaysFromCivil(t.year + 1, 1, 1) : DaysFromCivil(t.year, t.month + 1, 1);
  t.day = Pick(d[3], 1, static_cast<int>(next - first));
  t.hour = Pick(d[4], 0, 23);
  t.minute = Pick(d[5], 0, 59);
  t.second = Pick(d[6], 0, 59);
  // Seconds east of UTC, -14 h ... +14 h, some of them not whole minutes
  // (local mean times).
  t.utcOffset = Pick(static_cast<std::uint16_t>(d[7] | d[8] << 8), -14 * 3600, 14 * 3600);
  const std::int64_t days = DaysFromCivil(t.year, t.month, t.day);
  t.dayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  return t;
}

// The same fields as the pattern hands to strftime itself.
tm PartsOf(const LocalDateTime& t) {
  tm parts{};
  parts.tm_year = t.year - 1900;
  parts.tm_mon = t.month - 1;
  parts.tm_mday = t.day;
  parts.tm_hour = t.hour;
  parts.tm_min = t.minute;
  parts.tm_sec = t.second;
  parts.tm_wday = t.dayOfWeek;
  parts.tm_yday =
      static_cast<int>(DaysFromCivil(t.year, t.month, t.day) - DaysFromCivil(t.year, 1, 1));
  parts.tm_isdst = -1;
  parts.tm_gmtoff = t.utcOffset;
  return parts;
}

void CheckAgainstStrftime(std::string_view pattern, const LocalDateTime& time,
                          const RegionalFormats& cLocale) {
  const std::string text(pattern);
  if (text.find('\0') != std::string::npos) return;  // strftime would stop there
  // "%z" writes the offset, which the time knows; strftime writes nothing for
  // it unless told whether daylight-saving time is in force (the pattern
  // leaves that unknown, so that "%Z" does not name the zone of the wrong
  // season).
  if (text.find('z') != std::string::npos) return;
  std::u16string wide;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return;
    wide += static_cast<char16_t>(c);
  }
  const tm parts = PartsOf(time);
  char buffer[256];
  const std::size_t n = strftime(buffer, sizeof buffer, text.c_str(), &parts);
  if (n == 0) return;  // too long, or nothing at all: strftime does not tell which
  const std::u16string expected = TextCodec::System().Decode(std::string_view(buffer, n));
  const std::u16string written = DateTimePattern(wide, cLocale).Format(time);
  if (written != expected) {
    std::fprintf(stderr, "pattern \"%s\": strftime wrote \"%.*s\", the pattern \"%s\"\n",
                 text.c_str(), static_cast<int>(n), buffer, EncodeFileName(written).c_str());
  }
  SCANROLL_FUZZ_CHECK(written == expected);
}

void CheckPicture(const std::u16string& picture, const LocalDateTime& time) {
  RegionalFormats formats;
  formats.pictureSyntax = PictureSyntax::Windows;
  formats.amText = u"AM";
  formats.pmText = u"PM";
  const std::u16string written = DateTimePattern(picture, formats).Format(time);
  if (picture.find_first_of(u"dMyhHmstg'") == std::u16string::npos) {
    SCANROLL_FUZZ_CHECK(written == picture);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const RegionalFormats cLocale = [] {
    std::setlocale(LC_ALL, "C");
    return ReadRegionalFormats();
  }();
  constexpr std::size_t kHead = 10;
  if (size < kHead) return 0;
  const LocalDateTime time = TimeFrom(data);
  const std::uint8_t syntax = data[9] % 3;
  const std::string_view rest(reinterpret_cast<const char*>(data + kHead), size - kHead);
  if (syntax == 0) {
    CheckAgainstStrftime(rest, time, cLocale);
  } else if (syntax == 1) {
    // The composites expand the formats' own patterns: here the pattern itself.
    RegionalFormats german = RegionalFormats::German();
    const std::u16string pattern = scanroll::fuzz::Utf16Units(data + kHead, size - kHead);
    german.shortDateFormat = german.longTimeFormat = german.amPmTimeFormat = pattern;
    (void)DateTimePattern(pattern, german).Format(time);
  } else {
    CheckPicture(scanroll::fuzz::Utf16Units(data + kHead, size - kHead), time);
  }
  return 0;
}
