// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/NumberUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/DecimalDigits.h"

namespace scanroll::listing {
namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr std::size_t kSignificantDigits = 18;
constexpr long double kOneDecimalTolerance = 0.1L;
constexpr long double kTwoDecimalsTolerance = 0.01L;

constexpr std::u16string_view kBinaryUnits[] = {u"KiB", u"MiB", u"GiB"};
constexpr std::u16string_view kDecimalUnits[] = {u"kB", u"MB", u"GB"};

// The decimal digits of |value| into `digits` (at least 20 places); their count.
int Digits(std::int64_t value, char16_t* digits) {
  char16_t reversed[20];
  int n = 0;
  // The magnitude, also of the smallest int64 (whose negation overflows).
  const auto bits = static_cast<std::uint64_t>(value);
  std::uint64_t v = value < 0 ? 0 - bits : bits;
  do {
    reversed[n++] = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  } while (v != 0);
  for (int i = 0; i < n; ++i) digits[i] = reversed[n - 1 - i];
  return n;
}

void AppendPlain(std::u16string& out, std::int64_t value) {
  char16_t digits[20];
  const int n = Digits(value, digits);
  if (value < 0) out += u'-';
  out.append(digits, static_cast<std::size_t>(n));
}

// Adds one unit at the last of `count` digits; a carry out of the first digit
// puts a new "1" in front (there must be room for it) and returns true.
bool RoundUp(char16_t* digits, std::size_t& count) {
  for (std::size_t i = count; i-- > 0;) {
    if (digits[i] != u'9') {
      ++digits[i];
      return false;
    }
    digits[i] = u'0';
  }
  std::memmove(digits + 1, digits, count * sizeof(char16_t));
  digits[0] = u'1';
  ++count;
  return true;
}

}  // namespace

char16_t* WriteIntegerBackwards(char16_t* end, std::int64_t value, char16_t separator) {
  // The magnitude, also of the smallest int64 (whose negation overflows).
  const auto bits = static_cast<std::uint64_t>(value);
  std::uint64_t v = value < 0 ? 0 - bits : bits;
  char16_t* p = end;
  // A separator in front of every third digit from the right, as long as a
  // digit stays in front of it.
  if (separator != u'\0') {
    for (; v >= 1000; v /= 1000) {
      const auto group = static_cast<std::size_t>(v % 1000);
      *--p = static_cast<char16_t>(u'0' + group % 10);
      *--p = platform::kDigitPairs[group / 10 * 2 + 1];
      *--p = platform::kDigitPairs[group / 10 * 2];
      *--p = separator;
    }
  }
  p = platform::WriteDigitsBackwards(p, v);
  if (value < 0) *--p = u'-';
  return p;
}

char16_t* WriteInteger(char16_t* at, std::int64_t value, char16_t separator) {
  char16_t text[kIntegerRoom];
  char16_t* const end = text + kIntegerRoom;
  const char16_t* first = WriteIntegerBackwards(end, value, separator);
  return std::copy(first, static_cast<const char16_t*>(end), at);
}

void AppendInteger(std::u16string& out, std::int64_t value, std::int32_t width,
                   const platform::RegionalFormats& formats) {
  char16_t text[kIntegerRoom];
  const auto length = static_cast<std::size_t>(
      WriteInteger(text, value, width < 0 ? formats.thousandSeparator : u'\0') - text);
  const std::int64_t field = width < 0 ? -static_cast<std::int64_t>(width) : width;
  if (field > static_cast<std::int64_t>(length)) {
    out.append(static_cast<std::size_t>(field) - length, u' ');
  }
  out.append(text, length);
}

std::u16string FormatInteger(std::int64_t value, std::int32_t width,
                             const platform::RegionalFormats& formats) {
  std::u16string out;
  AppendInteger(out, value, width, formats);
  return out;
}

bool IsNearlyWhole(int decimals, long double x) {
  if (decimals < 1) return true;
  if (decimals > 2) return false;
  const long double tolerance = decimals == 1 ? kOneDecimalTolerance : kTwoDecimalsTolerance;
  return std::fabs(x - std::nearbyint(x)) < tolerance;
}

void AppendFixed(std::u16string& out, long double x, int decimals, char16_t decimalSeparator) {
  if (decimals < 0) decimals = 0;
  // The exact binary value, mantissa * 2^-shift, written out in decimal digits:
  // up to 20 integer digits, or up to 36 leading zeros and 19 significant ones.
  char16_t digits[64];
  std::size_t count = 0, integerDigits = 0;
  if (std::isfinite(x) && x > 0 && x < 0x1p64L) {
    int exponent = 0;
    const long double fraction = std::frexp(x, &exponent);  // x = fraction * 2^exponent
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const int shift = 64 - exponent;  // >= 0, as x < 2^64
    std::uint64_t integer = 0;
    Uint128 rest = 0;
    if (shift == 0) {
      integer = mantissa;
    } else if (shift < 64) {
      integer = mantissa >> shift;
      rest = mantissa & ((std::uint64_t{1} << shift) - 1);
    } else if (shift <= 120) {
      rest = mantissa;
    }  // else: far below any decimal that can be shown
    const int restBits = shift > 0 && shift <= 120 ? shift : 0;
    char16_t reversed[20];  // `integer` may exceed int64, so not Digits()
    int m = 0;
    for (; integer != 0; integer /= 10) reversed[m++] = static_cast<char16_t>(u'0' + integer % 10);
    while (m > 0) digits[count++] = reversed[--m];
    integerDigits = count;
    if (count >= 1 && count <= kSignificantDigits) {
      // The usual case, 1 <= x < 10^18: the 18 significant digits at once,
      // round(mantissa * 10^k / 2^shift) with a remainder of half or more rounding up.
      Uint128 product = mantissa;
      for (std::size_t k = count; k < kSignificantDigits; ++k) product *= 10;
      std::uint64_t n = static_cast<std::uint64_t>(product >> shift);
      if (shift > 0 && ((product >> (shift - 1)) & 1) != 0) ++n;
      const int written = Digits(static_cast<std::int64_t>(n), digits);  // n <= 10^18
      if (static_cast<std::size_t>(written) > kSignificantDigits) ++integerDigits;
      count = static_cast<std::size_t>(written);
      rest = 0;
    }
    // Fraction digits until one past the significant ones, or until exact.
    std::size_t significant = count;
    while (rest != 0 && significant <= kSignificantDigits) {
      rest *= 10;
      const int digit = static_cast<int>(rest >> restBits);
      rest &= (Uint128{1} << restBits) - 1;
      digits[count++] = static_cast<char16_t>(u'0' + digit);
      if (significant > 0 || digit != 0) ++significant;
    }
    // To 18 significant digits, a next digit of 5 or more rounding up.
    std::size_t lead = 0;
    while (lead < count && digits[lead] == u'0') ++lead;
    if (count > lead + kSignificantDigits) {
      const bool up = digits[lead + kSignificantDigits] >= u'5';
      count = lead + kSignificantDigits;
      if (up && RoundUp(digits, count)) ++integerDigits;
    }
  }
  // To the decimals, halves away from zero.
  const std::size_t keep = integerDigits + static_cast<std::size_t>(decimals);
  if (count > keep) {
    const bool up = digits[keep] >= u'5';
    count = keep;
    if (up && RoundUp(digits, count)) ++integerDigits;
  }

  // Digits cut off above stand for zeros.
  const auto digitAt = [&](std::size_t i) { return i < count ? digits[i] : u'0'; };
  if (integerDigits == 0) out += u'0';
  for (std::size_t i = 0; i < integerDigits; ++i) out += digitAt(i);
  if (decimals > 0) {
    out += decimalSeparator;
    const std::size_t end = integerDigits + static_cast<std::size_t>(decimals);
    for (std::size_t i = integerDigits; i < end; ++i) out += digitAt(i);
  }
}

std::u16string FormatFixed(long double x, int decimals, char16_t decimalSeparator) {
  std::u16string out;
  AppendFixed(out, x, decimals, decimalSeparator);
  return out;
}

void AppendSize(std::u16string& out, std::int64_t value, bool decimalUnits, bool keepWhole,
                char16_t decimalSeparator, const platform::RegionalFormats& formats) {
  const std::int64_t base = decimalUnits ? 1000 : 1024;
  if (value < base) {
    AppendPlain(out, value);
    out += u" B";
    return;
  }
  // The step is chosen on the unrounded value, so 1048575 bytes stay "1024 KiB".
  const long double divisor = static_cast<long double>(base);
  long double shown = static_cast<long double>(value) / divisor;
  int step = 1;
  if (shown >= divisor) {
    shown = shown / divisor;
    step = 2;
    if (shown >= divisor) {
      shown = shown / divisor;
      step = 3;
    }
  }
  int decimals = 2;
  if (step < 3) decimals = shown < 10 ? 2 : shown < 100 ? 1 : 0;
  if (keepWhole && IsNearlyWhole(decimals, shown)) decimals = 0;

  AppendFixed(out, shown, decimals,
              decimalSeparator != u'\0' ? decimalSeparator : formats.decimalSeparator);
  out += u' ';
  out += (decimalUnits ? kDecimalUnits : kBinaryUnits)[step - 1];
}

std::u16string FormatSize(std::int64_t value, bool decimalUnits, bool keepWhole,
                          char16_t decimalSeparator, const platform::RegionalFormats& formats) {
  std::u16string out;
  AppendSize(out, value, decimalUnits, keepWhole, decimalSeparator, formats);
  return out;
}

void AppendSizeColumnText(std::u16string& out, std::int64_t size, SizeMode mode,
                          const platform::RegionalFormats& formats) {
  switch (mode) {
    case SizeMode::Bytes:
      AppendInteger(out, size, -1, formats);
      break;
    case SizeMode::Decimal:
      AppendSize(out, size, true, false, u'\0', formats);
      break;
    case SizeMode::Binary:
    case SizeMode::NoneChosen:
      AppendSize(out, size, false, false, u'\0', formats);
      break;
  }
}

}  // namespace scanroll::listing
