// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeping a window placed at a point inside a monitor's work area, with margins
// that grow with the monitor's pixel density. Pure functions: the message boxes
// pick the monitor nearest to the point and pass its work area and density.

namespace scanroll::ui {

// A screen rectangle in pixels. Right and bottom lie just outside it, so
// right - left is the width.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The density that the designed pixel counts were made for.
inline constexpr int kDesignPixelsPerInch = 96;

// value * numerator / denominator, rounded half away from zero, computed
// without overflow of the product. A zero denominator or a result outside
// the 32-bit range gives -1.
int scaleByRatio(int value, int numerator, int denominator);

// A pixel count designed for 96 pixels per inch, scaled to `pixelsPerInch`.
int scaleForMonitor(int pixels, int pixelsPerInch);

// Moves the top-left corner (x, y) of a window of `width` x `height` so that
// the window lies inside `workArea`: margins of 20 pixels at the right, left
// and top edges and 30 at the bottom, scaled to `pixelsPerInch`. A point that
// already leaves the window inside is not changed.
void fitIntoWorkArea(int& x, int& y, int width, int height, const ScreenRect& workArea,
                     int pixelsPerInch);

}  // namespace scanroll::ui
