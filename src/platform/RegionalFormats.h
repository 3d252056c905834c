#pragma once
// Number and date formats of the user's regional settings, as a plain value so
// that the engine never reads the process locale itself and tests can inject
// any formats they like.
#include <string>

namespace scanroll::platform {

struct RegionalFormats {
  // Thousands separator; u'\0' means that digits are not grouped.
  char16_t ThousandSeparator = u'.';
  char16_t DecimalSeparator = u',';
  // strftime-style patterns (POSIX D_FMT and T_FMT), e.g. "%d.%m.%Y", "%H:%M:%S".
  std::u16string ShortDateFormat = u"%d.%m.%Y";
  std::u16string LongTimeFormat = u"%H:%M:%S";

  // German formats, the defaults above; tests use them.
  static RegionalFormats German() { return {}; }
};

// The formats of the process locale (after setlocale(LC_ALL, "")): separators
// from LC_NUMERIC, short date and long time from LC_TIME.
RegionalFormats ReadRegionalFormats();

}  // namespace scanroll::platform
