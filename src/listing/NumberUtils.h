// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The size column's texts: grouped byte counts and sizes in binary or decimal units.
#include <cstddef>
#include <cstdint>
#include <string>

#include "listing/SizeMode.h"
#include "platform/RegionalFormats.h"

namespace scanroll::listing {

// Width 0: plain digits. |Width| > 0: right-aligned in at least |Width|
// characters; negative: digits grouped with the thousands separator. Only
// the digits are grouped: the sign and the fill stay free of separators.
std::u16string FormatInteger(std::int64_t value, std::int32_t width,
                             const platform::RegionalFormats& formats);

// "1,50 KiB", "10,5 MB", "999 B". `decimalSeparator` other than u'\0'
// replaces the regional one for this call. Computed in extended precision
// (long double); the shown value is taken to 18 significant digits and then
// rounded half away from zero to its decimals.
std::u16string FormatSize(std::int64_t value, bool decimalUnits, bool keepWhole,
                          char16_t decimalSeparator, const platform::RegionalFormats& formats);

// True for decimals below 1, false above 2; for 1 or 2 decimals, whether `x`
// lies within 0.1 or 0.01 of its nearest whole number (ties to even).
// FormatInteger, FormatSize and FormatFixed appended to `out`, without a
// temporary text: the listing writes one size per line.
void AppendInteger(std::u16string& out, std::int64_t value, std::int32_t width,
                   const platform::RegionalFormats& formats);
// The digits of `value` (and its sign), grouped by `separator` unless it is
// u'\0', written at `at` with room for kIntegerRoom units; returns the end.
inline constexpr std::size_t kIntegerRoom = 26;  // 19 digits, 6 separators, a sign
char16_t* WriteInteger(char16_t* at, std::int64_t value, char16_t separator);
// The same text written backwards, ending at `end`; returns where it begins.
char16_t* WriteIntegerBackwards(char16_t* end, std::int64_t value, char16_t separator);
void AppendSize(std::u16string& out, std::int64_t value, bool decimalUnits, bool keepWhole,
                char16_t decimalSeparator, const platform::RegionalFormats& formats);
void AppendFixed(std::u16string& out, long double x, int decimals, char16_t decimalSeparator);

bool IsNearlyWhole(int decimals, long double x);

// The size column's text in the unit of `mode`: the grouped byte count
// ("1.234"), decimal units ("1,23 kB") or binary units ("1,21 KiB", also when
// no unit was chosen), appended to `out`.
void AppendSizeColumnText(std::u16string& out, std::int64_t size, SizeMode mode,
                          const platform::RegionalFormats& formats);

// `x` (0 <= x < 2^64; anything else writes 0) in fixed point with `decimals` decimals, rounded as
// FormatSize rounds, without any grouping.
std::u16string FormatFixed(long double x, int decimals, char16_t decimalSeparator);

}  // namespace scanroll::listing
