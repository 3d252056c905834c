#pragma once
// The size column's texts: grouped byte counts and sizes in binary or decimal units.
#include <cstdint>
#include <string>

#include "platform/RegionalFormats.h"

namespace scanroll::NumberUtils {

// Width 0: plain digits. |Width| > 0: right-aligned in at least |Width|
// characters; negative: digits grouped with the thousands separator.
std::u16string FormatInteger(std::int64_t value, std::int32_t width,
                             const platform::RegionalFormats& formats);

// "1,50 KiB", "10,5 MB", "999 B". `decimalSeparator` other than u'\0'
// replaces the regional one for this call.
std::u16string FormatSize(std::int64_t value, bool decimalUnits, bool keepWhole,
                          char16_t decimalSeparator, const platform::RegionalFormats& formats);

bool IsNearlyWhole(int decimals, long double x);

}  // namespace scanroll::NumberUtils
