#pragma once
// Keeping a window placed at a point inside a monitor's work area, with margins
// that grow with the monitor's pixel density. Pure functions: the window layer
// picks the monitor nearest to the point and passes its work area and density.

namespace scanroll::WinUtils {

// A screen rectangle in pixels. Right and Bottom lie just outside it, so
// Right - Left is the width.
struct Rect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The density that the designed pixel counts were made for.
inline constexpr int kDesignPixelsPerInch = 96;

// number * numerator / denominator, rounded half away from zero, computed
// without overflow of the product. A zero denominator or a result outside
// the 32-bit range gives -1.
int MulDiv(int number, int numerator, int denominator);

// A pixel count designed for 96 pixels per inch, scaled to `pixelsPerInch`.
int ScaleForMonitor(int pixels, int pixelsPerInch);

// Moves the top-left corner (x, y) of a window of `width` x `height` so that
// the window lies inside `workArea`: margins of 20 pixels at the right, left
// and top edges and 30 at the bottom, scaled to `pixelsPerInch`. A point that
// already leaves the window inside is not changed.
void FitIntoWorkArea(int& x, int& y, int width, int height, const Rect& workArea,
                     int pixelsPerInch);

}  // namespace scanroll::WinUtils
