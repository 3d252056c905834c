#include "util/WinUtils.h"

#include <cstdint>
#include <limits>

namespace scanroll::WinUtils {

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  // Round half away from zero: add half the divisor with the sign of the result.
  std::int64_t magnitude = product < 0 ? -product : product;
  std::int64_t divisor = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
  std::int64_t quotient = (magnitude + divisor / 2) / divisor;
  const bool negative = (product < 0) != (denominator < 0);
  if (negative) quotient = -quotient;
  if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min()) {
    return -1;
  }
  return static_cast<int>(quotient);
}

int ScaleForMonitor(int pixels, int pixelsPerInch) {
  return MulDiv(pixels, pixelsPerInch, kDesignPixelsPerInch);
}

namespace {

int ClampToInt(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

void FitIntoWorkArea(int& x, int& y, int width, int height, const Rect& workArea,
                     int pixelsPerInch) {
  // Each test works on the values the one before it left, so a window wider
  // (taller) than the work area ends at the left (top) margin. The sums are
  // taken in 64 bits so that extreme points cannot overflow.
  std::int64_t left = x;
  std::int64_t top = y;
  if (left + width > workArea.Right) {
    left = std::int64_t{workArea.Right} - width - ScaleForMonitor(20, pixelsPerInch);
  }
  if (left < workArea.Left) left = std::int64_t{workArea.Left} + ScaleForMonitor(20, pixelsPerInch);
  if (top + height > workArea.Bottom) {
    top = std::int64_t{workArea.Bottom} - height - ScaleForMonitor(30, pixelsPerInch);
  }
  if (top < workArea.Top) top = std::int64_t{workArea.Top} + ScaleForMonitor(20, pixelsPerInch);
  x = ClampToInt(left);
  y = ClampToInt(top);
}

}  // namespace scanroll::WinUtils
