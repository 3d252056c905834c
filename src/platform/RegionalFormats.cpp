#include "platform/RegionalFormats.h"

#include <langinfo.h>

#include <memory>

#include "platform/TextCodec.h"

namespace scanroll::platform {

RegionalFormats ReadRegionalFormats() {
  std::unique_ptr<TextCodec> codec = TextCodec::ForCharset(nl_langinfo(CODESET));
  if (!codec) codec = TextCodec::ForCharset("UTF-8");
  const auto text = [&](nl_item item) { return codec->Decode(nl_langinfo(item)); };
  const auto character = [&](nl_item item) {
    const std::u16string s = text(item);
    return s.empty() ? u'\0' : s.front();
  };

  RegionalFormats formats;
  formats.ThousandSeparator = character(THOUSEP);
  formats.DecimalSeparator = character(RADIXCHAR);
  if (formats.DecimalSeparator == u'\0') formats.DecimalSeparator = u'.';
  formats.ShortDateFormat = text(D_FMT);
  formats.LongTimeFormat = text(T_FMT);
  formats.AmPmTimeFormat = text(T_FMT_AMPM);
  // strftime itself writes "%r" this way where the locale names no format.
  if (formats.AmPmTimeFormat.empty()) formats.AmPmTimeFormat = u"%I:%M:%S %p";
  for (int i = 0; i < 7; ++i) {
    formats.ShortDayNames[i] = text(static_cast<nl_item>(ABDAY_1 + i));
    formats.LongDayNames[i] = text(static_cast<nl_item>(DAY_1 + i));
  }
  for (int i = 0; i < 12; ++i) {
    formats.ShortMonthNames[i] = text(static_cast<nl_item>(ABMON_1 + i));
    formats.LongMonthNames[i] = text(static_cast<nl_item>(MON_1 + i));
  }
  formats.AmText = text(AM_STR);
  formats.PmText = text(PM_STR);
  return formats;
}

}  // namespace scanroll::platform
