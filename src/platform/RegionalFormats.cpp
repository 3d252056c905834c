// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RegionalFormats.h"

#include <langinfo.h>

#include <clocale>
#include <memory>

#include "platform/TextCodec.h"

namespace scanroll::platform {

// Copies the number and date formats of the current process locale into a plain value, decoding
// each langinfo text from the locale's character set. The locale must have been set before, as
// AdoptUserLocale does: a program starts in the C locale and would otherwise read that locale's
// formats.
RegionalFormats ReadRegionalFormats() {
  std::unique_ptr<TextCodec> codec = TextCodec::ForCharset(nl_langinfo(CODESET));
  if (!codec) codec = TextCodec::ForCharset("UTF-8");
  const auto text = [&](nl_item item) { return codec->Decode(nl_langinfo(item)); };
  const auto character = [&](nl_item item) {
    const std::u16string s = text(item);
    // Keeps the first UTF-16 unit only; an empty text gives 0, which as thousands separator means
    // no grouping.
    return s.empty() ? u'\0' : s.front();
  };

  RegionalFormats formats;
  formats.thousandSeparator = character(THOUSEP);
  formats.decimalSeparator = character(RADIXCHAR);
  if (formats.decimalSeparator == u'\0') formats.decimalSeparator = u'.';
  formats.shortDateFormat = text(D_FMT);
  formats.longTimeFormat = text(T_FMT);
  formats.amPmTimeFormat = text(T_FMT_AMPM);
  // strftime itself writes "%r" this way where the locale names no format.
  if (formats.amPmTimeFormat.empty()) formats.amPmTimeFormat = u"%I:%M:%S %p";
  for (std::size_t i = 0; i < 7; ++i) {
    // The day constants run on from Sunday, so i = 1 reads ABDAY_2, Monday.
    const auto day = static_cast<nl_item>(i);
    formats.shortDayNames[i] = text(ABDAY_1 + day);
    formats.longDayNames[i] = text(DAY_1 + day);
  }
  for (std::size_t i = 0; i < 12; ++i) {
    const auto month = static_cast<nl_item>(i);
    formats.shortMonthNames[i] = text(ABMON_1 + month);
    formats.longMonthNames[i] = text(MON_1 + month);
  }
  formats.amText = text(AM_STR);
  formats.pmText = text(PM_STR);
  return formats;
}

void AdoptUserLocale() { std::setlocale(LC_ALL, ""); }

}  // namespace scanroll::platform
