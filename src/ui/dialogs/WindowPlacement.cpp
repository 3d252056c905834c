// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/WindowPlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace scanroll::ui {
namespace {

int clampToInt(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

int scaleByRatio(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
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

int scaleForMonitor(int pixels, int pixelsPerInch) {
  return scaleByRatio(pixels, pixelsPerInch, kDesignPixelsPerInch);
}

void fitIntoWorkArea(int& x, int& y, int width, int height, const ScreenRect& workArea,
                     int pixelsPerInch) {
  // Each test works on the values the one before it left, so a window wider
  // (taller) than the work area ends at the left (top) margin. The sums are
  // taken in 64 bits so that extreme points cannot overflow.
  std::int64_t left = x;
  std::int64_t top = y;
  if (left + width > workArea.right) {
    left = std::int64_t{workArea.right} - width - scaleForMonitor(20, pixelsPerInch);
  }
  if (left < workArea.left) left = std::int64_t{workArea.left} + scaleForMonitor(20, pixelsPerInch);
  if (top + height > workArea.bottom) {
    top = std::int64_t{workArea.bottom} - height - scaleForMonitor(30, pixelsPerInch);
  }
  if (top < workArea.top) top = std::int64_t{workArea.top} + scaleForMonitor(20, pixelsPerInch);
  x = clampToInt(left);
  y = clampToInt(top);
}

ScreenRect keepInsideArea(const ScreenRect& window, int leastWidth, int leastHeight,
                          const ScreenRect& area) {
  // One axis at a time: the extent within the area and the least one, then
  // the start moved in from the far edge and then from the near one.
  auto keep = [](std::int64_t start, std::int64_t extent, std::int64_t least, std::int64_t low,
                 std::int64_t high) {
    extent = std::max(std::min(extent, high - low), least);
    if (start + extent > high) start = high - extent;
    if (start < low) start = low;
    return std::pair(start, extent);
  };
  const auto [left, width] = keep(window.left, std::int64_t{window.right} - window.left, leastWidth,
                                  area.left, area.right);
  const auto [top, height] = keep(window.top, std::int64_t{window.bottom} - window.top, leastHeight,
                                  area.top, area.bottom);
  return {clampToInt(left), clampToInt(top), clampToInt(left + width), clampToInt(top + height)};
}

ScreenPoint centredClientTopLeft(const ScreenRect& area, int width, int height,
                                 const FrameMargins& ownFrame, const FrameMargins& openerFrame) {
  const FrameMargins& frame = ownFrame.isZero() ? openerFrame : ownFrame;
  const std::int64_t outerWidth = std::int64_t{width} + frame.left + frame.right;
  const std::int64_t outerHeight = std::int64_t{height} + frame.top + frame.bottom;
  const std::int64_t left = area.left + (std::int64_t{area.right} - area.left - outerWidth) / 2;
  const std::int64_t top = area.top + (std::int64_t{area.bottom} - area.top - outerHeight) / 2;
  return {clampToInt(left + frame.left), clampToInt(top + frame.top)};
}

}  // namespace scanroll::ui
