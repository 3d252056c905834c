// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeping a window placed at a point inside a monitor's work area, with margins
// that grow with the monitor's pixel density, and centring a framed window on
// a screen. Pure functions: the message boxes pick the monitor nearest to the
// point and pass its work area and density; the filter editor passes its
// screen and the frames it knows.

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

// A point on the screen in pixels.
struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The frame that the window manager draws around a window's client area, in
// pixels on each side. All zero where there is no frame, or where it is not
// known yet: the window manager puts it around a window only once the window
// is on the screen.
struct FrameMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool isZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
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

// A window's rectangle (with its frame) kept wholly inside `area`: where it
// fits it stays as it is; otherwise it is moved in, and where it is larger
// than the area it is shrunk to it, never below `leastWidth` x `leastHeight`
// (a window that cannot shrink that far keeps the area's top-left corner).
ScreenRect keepInsideArea(const ScreenRect& window, int leastWidth, int leastHeight,
                          const ScreenRect& area);

// Where the client area of a `width` x `height` window goes so that the window
// with its frame is centred on `area`. The frame is the window's own where it
// is known; before the window was first on the screen it is not, and the frame
// of the window that opened it stands in for it (the window manager draws the
// same one around both), so that the first showing lands where every later
// one does.
ScreenPoint centredClientTopLeft(const ScreenRect& area, int width, int height,
                                 const FrameMargins& ownFrame, const FrameMargins& openerFrame);

}  // namespace scanroll::ui
