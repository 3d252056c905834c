#include "listing/NumberUtils.h"

#include <cmath>
#include <string_view>

namespace scanroll::NumberUtils {
namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr int kSignificantDigits = 18;
constexpr long double kOneDecimalTolerance = 0.1L;
constexpr long double kTwoDecimalsTolerance = 0.01L;

constexpr std::u16string_view kBinaryUnits[] = {u"KiB", u"MiB", u"GiB"};
constexpr std::u16string_view kDecimalUnits[] = {u"kB", u"MB", u"GB"};

std::u16string PlainDigits(std::int64_t value) {
  char16_t digits[24];
  int n = 0;
  std::uint64_t v = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
  do {
    digits[n++] = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  } while (v != 0);
  std::u16string out;
  out.reserve(static_cast<std::size_t>(n) + 1);
  if (value < 0) out += u'-';
  while (n > 0) out += digits[--n];
  return out;
}

// Adds one unit at the last digit of `digits[0, end)`; a carry out of the
// first digit puts a new "1" in front and returns true.
bool RoundUp(std::u16string& digits, std::size_t end) {
  for (std::size_t i = end; i-- > 0;) {
    if (digits[i] != u'9') {
      ++digits[i];
      return false;
    }
    digits[i] = u'0';
  }
  digits.insert(digits.begin(), u'1');
  return true;
}

}  // namespace

std::u16string FormatInteger(std::int64_t value, std::int32_t width,
                             const platform::RegionalFormats& formats) {
  std::u16string text = PlainDigits(value);
  if (width == 0) return text;
  if (width < 0 && formats.ThousandSeparator != u'\0') {
    // A separator in front of every third digit from the right, as long as a
    // digit stays in front of it.
    const std::size_t first = value < 0 ? 1 : 0;
    for (std::size_t p = text.size(); p > first + 3;) {
      p -= 3;
      text.insert(p, 1, formats.ThousandSeparator);
    }
  }
  const std::int64_t field = width < 0 ? -static_cast<std::int64_t>(width) : width;
  if (field > static_cast<std::int64_t>(text.size())) {
    text.insert(0, static_cast<std::size_t>(field) - text.size(), u' ');
  }
  return text;
}

bool IsNearlyWhole(int decimals, long double x) {
  if (decimals < 1) return true;
  if (decimals > 2) return false;
  const long double tolerance = decimals == 1 ? kOneDecimalTolerance : kTwoDecimalsTolerance;
  return std::fabs(x - std::nearbyint(x)) < tolerance;
}

std::u16string FormatFixed(long double x, int decimals, char16_t decimalSeparator) {
  if (decimals < 0) decimals = 0;
  // The exact binary value m * 2^-shift, written out in decimal digits.
  std::u16string digits;
  std::size_t integerDigits = 0;
  if (std::isfinite(x) && x > 0 && x < 0x1p64L) {
    int exponent = 0;
    const long double fraction = std::frexp(x, &exponent);  // x = fraction * 2^exponent
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const int shift = 64 - exponent;
    Uint128 integer = 0, rest = 0;
    if (shift <= 0) {  // x < 2^64: shift is 0
      integer = mantissa;
    } else if (shift < 64) {
      integer = mantissa >> shift;
      rest = mantissa & ((std::uint64_t{1} << shift) - 1);
    } else if (shift <= 120) {
      rest = mantissa;
    }  // else: far below any shown decimal
    const int restBits = shift > 0 && shift <= 120 ? shift : 0;
    for (; integer != 0; integer /= 10) {
      digits.insert(digits.begin(), static_cast<char16_t>(u'0' + static_cast<int>(integer % 10)));
    }
    integerDigits = digits.size();
    // Fraction digits until one past the significant ones, or until exact.
    std::size_t significant = digits.size();
    while (rest != 0 && significant <= kSignificantDigits) {
      rest *= 10;
      const int digit = static_cast<int>(rest >> restBits);
      rest &= (Uint128{1} << restBits) - 1;
      digits += static_cast<char16_t>(u'0' + digit);
      if (significant > 0 || digit != 0) ++significant;
    }
    // To 18 significant digits, a next digit of 5 or more rounding up.
    const std::size_t lead = digits.find_first_not_of(u'0');
    if (lead != std::u16string::npos && digits.size() > lead + kSignificantDigits) {
      const std::size_t cut = lead + kSignificantDigits;
      const bool up = digits[cut] >= u'5';
      for (std::size_t i = cut; i < digits.size(); ++i) digits[i] = u'0';
      if (up && RoundUp(digits, cut)) ++integerDigits;
    }
  }
  // To the decimals, halves away from zero.
  const std::size_t keep = integerDigits + static_cast<std::size_t>(decimals);
  if (digits.size() > keep) {
    const bool up = digits[keep] >= u'5';
    digits.resize(keep);
    if (up && RoundUp(digits, keep)) ++integerDigits;
  }
  digits.resize(integerDigits + static_cast<std::size_t>(decimals), u'0');

  std::u16string out;
  out.reserve(digits.size() + 2);
  if (integerDigits == 0) {
    out += u'0';
  } else {
    out.append(digits, 0, integerDigits);
  }
  if (decimals > 0) {
    out += decimalSeparator;
    out.append(digits, integerDigits, std::u16string::npos);
  }
  return out;
}

std::u16string FormatSize(std::int64_t value, bool decimalUnits, bool keepWhole,
                          char16_t decimalSeparator, const platform::RegionalFormats& formats) {
  const std::int64_t base = decimalUnits ? 1000 : 1024;
  if (value < base) return PlainDigits(value) + u" B";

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

  std::u16string text = FormatFixed(
      shown, decimals, decimalSeparator != u'\0' ? decimalSeparator : formats.DecimalSeparator);
  text += u' ';
  text += (decimalUnits ? kDecimalUnits : kBinaryUnits)[step - 1];
  return text;
}

}  // namespace scanroll::NumberUtils
