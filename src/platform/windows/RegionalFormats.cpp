// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RegionalFormats.h"

#include <windows.h>

#include "platform/windows/WidePath.h"

namespace scanroll::platform {
namespace {

// Collects the user's regional settings from Windows into one RegionalFormats value. LocaleText
// reads a single setting and gives an empty text when it is empty or cannot be read, so
// ReadRegionalFormats has no error path and replaces missing values only where it needs to.
std::u16string LocaleText(LCTYPE item) {
  wchar_t buffer[128];
  const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, buffer, 128);
  // n counts the terminating zero; nothing on failure.
  return n > 1 ? FromWide(buffer, static_cast<std::size_t>(n - 1)) : std::u16string();
}

}  // namespace

RegionalFormats ReadRegionalFormats() {
  const auto character = [](LCTYPE item) {
    const std::u16string s = LocaleText(item);
    return s.empty() ? u'\0' : s.front();
  };

  RegionalFormats formats;
  formats.pictureSyntax = PictureSyntax::Windows;
  // A grouping of "0" groups no digits, whatever the separator is.
  const std::u16string grouping = LocaleText(LOCALE_SGROUPING);
  // A grouping such as "3;0" keeps the separator; an empty one or one starting with "0" gives NUL,
  // meaning none.
  formats.thousandSeparator =
      grouping.empty() || grouping.front() == u'0' ? u'\0' : character(LOCALE_STHOUSAND);
  formats.decimalSeparator = character(LOCALE_SDECIMAL);
  if (formats.decimalSeparator == u'\0') formats.decimalSeparator = u'.';
  formats.shortDateFormat = LocaleText(LOCALE_SSHORTDATE);
  formats.longTimeFormat = LocaleText(LOCALE_STIMEFORMAT);
  formats.amPmTimeFormat = u"hh:mm:ss tt";
  // Windows counts the days from Monday (1) to Sunday (7).
  for (std::size_t i = 0; i < 7; ++i) {
    // The result starts at Sunday: index 0 takes offset 6, the system's seventh day, and index 1
    // takes offset 0, Monday. Adding offsets works because the constants are consecutive.
    const auto day = static_cast<LCTYPE>(i == 0 ? 6 : i - 1);
    formats.shortDayNames[i] = LocaleText(LOCALE_SABBREVDAYNAME1 + day);
    formats.longDayNames[i] = LocaleText(LOCALE_SDAYNAME1 + day);
  }
  for (std::size_t i = 0; i < 12; ++i) {
    const auto month = static_cast<LCTYPE>(i);
    formats.shortMonthNames[i] = LocaleText(LOCALE_SABBREVMONTHNAME1 + month);
    formats.longMonthNames[i] = LocaleText(LOCALE_SMONTHNAME1 + month);
  }
  formats.amText = LocaleText(LOCALE_S1159);
  formats.pmText = LocaleText(LOCALE_S2359);
  return formats;
}

}  // namespace scanroll::platform
