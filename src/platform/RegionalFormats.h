// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number and date formats of the user's regional settings, as a plain value so
// that the engine never reads the process locale itself and tests can inject
// any formats they like.
#include <array>
#include <cstdint>
#include <string>

namespace scanroll::platform {

// How the date and time patterns of the formats are written.
enum class PictureSyntax : std::uint8_t {
  Strftime,  // POSIX D_FMT and T_FMT conversions: "%d.%m.%Y", "%H:%M:%S"
  Windows,   // the pictures of GetLocaleInfoEx: "d.M.yyyy", "HH:mm:ss", "hh:mm tt"
};

struct RegionalFormats {
  // Thousands separator; u'\0' means that digits are not grouped.
  char16_t thousandSeparator = u'.';
  char16_t decimalSeparator = u',';
  // The short date and the long time, in `pictureSyntax`: strftime-style
  // patterns on Linux (e.g. "%d.%m.%Y", "%H:%M:%S"), Windows pictures on
  // Windows (e.g. "d.M.yyyy", "HH:mm:ss").
  PictureSyntax pictureSyntax = PictureSyntax::Strftime;
  std::u16string shortDateFormat = u"%d.%m.%Y";
  std::u16string longTimeFormat = u"%H:%M:%S";
  // What "%r" stands for (T_FMT_AMPM); strftime-style patterns only.
  std::u16string amPmTimeFormat = u"%I:%M:%S %p";
  // The names that "%a", "%A", "%b", "%B" and "%p" write ("ddd", "dddd",
  // "MMM", "MMMM" and "tt" in a picture); Sunday first.
  std::array<std::u16string, 7> shortDayNames{u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"};
  std::array<std::u16string, 7> longDayNames{u"Sonntag",    u"Montag",  u"Dienstag", u"Mittwoch",
                                             u"Donnerstag", u"Freitag", u"Samstag"};
  std::array<std::u16string, 12> shortMonthNames{u"Jan", u"Feb", u"M\u00E4r", u"Apr",
                                                 u"Mai", u"Jun", u"Jul",      u"Aug",
                                                 u"Sep", u"Okt", u"Nov",      u"Dez"};
  std::array<std::u16string, 12> longMonthNames{
      u"Januar", u"Februar", u"M\u00E4rz", u"April",   u"Mai",      u"Juni",
      u"Juli",   u"August",  u"September", u"Oktober", u"November", u"Dezember"};
  std::u16string amText, pmText;  // German has none

  // German formats, the defaults above; tests use them.
  static RegionalFormats German() { return {}; }
};

// The formats of the user: on Linux those of the process locale (after
// setlocale(LC_ALL, "")), separators from LC_NUMERIC, short date, long time
// and the names from LC_TIME, decoded from the locale's character set; on
// Windows those of the user's default locale (GetLocaleInfoEx). Read once,
// not per file.
RegionalFormats ReadRegionalFormats();

}  // namespace scanroll::platform
