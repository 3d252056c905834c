// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The column ruler: a tick at every step along the bottom (or right) edge, a
// number at whole steps, and a small marker at a given position. The main
// window sets its user unit to the preview font's character width, so that the
// ticks stand on the character column boundaries of the preview.
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QFontMetrics;
class QPainter;

namespace scanroll::ui {

enum class RulerUnit { Centimeters = 0, Inches = 1, Pixels = 2, User = 3 };
enum class RulerOrientation { Horizontal = 0, Vertical = 1 };

// One step of the scale as a paint pass draws it.
struct RulerTick {
  int at = 0;          // x of a horizontal ruler's step, y of a vertical one
  int length = 0;      // pixels; full length when labelled, half otherwise
  QString label;       // the number; empty when the step carries none
  QRect labelRect;     // the rectangle the number is aligned in (when labelled)
  int labelFlags = 0;  // Qt::AlignmentFlag | Qt::TextFlag for drawText
  QLine line;          // the tick, both end points drawn
};

// Everything one paint pass draws, in the order it draws it.
struct RulerMarks {
  std::vector<RulerTick> ticks;
  std::optional<int> marker;  // pixel position of the marker, when Position > 0
  std::vector<QPoint> markerOutline;
};

class ColumnRuler : public QWidget {
  Q_OBJECT

 public:
  explicit ColumnRuler(QWidget* parent = nullptr);

  // Each setter ignores a value equal to the current one; the three numeric
  // ones below the unit also ignore values that are not positive.
  RulerOrientation orientation() const { return orientation_; }
  void setOrientation(RulerOrientation value);
  // Where the marker stands, in the ruler's unit; none at 0 or below.
  double position() const { return position_; }
  void setPosition(double value);
  RulerUnit unit() const { return unit_; }
  void setUnit(RulerUnit value);
  // The width of the user unit in pixels (the preview's column width).
  int pixelsPerUserUnit() const { return pixelsPerUnit_; }
  void setPixelsPerUserUnit(int value);
  // Whole steps whose number is a multiple of this carry their number.
  int labelInterval() const { return labelInterval_; }
  void setLabelInterval(int value);
  // The distance between two ticks, in the ruler's unit.
  double increment() const { return increment_; }
  void setIncrement(double value);
  // The length of a numbered tick; the others are half as long.
  int tickLength() const { return tickLength_; }

  // The marks of one paint pass over a device of the given pixels per inch,
  // with labels measured in `metrics`. Paint draws exactly these.
  RulerMarks computeMarks(int dpiX, int dpiY, const QFontMetrics& metrics) const;

  // Draws the ruler with `painter`, whose device supplies the pixels per inch.
  void paintOn(QPainter& painter) const;

  QSize sizeHint() const override { return {300, 25}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int toPixels(double value, int dpi, bool isStep) const;

  // Zero until the constructor gives them their start values.
  RulerUnit unit_ = RulerUnit::Centimeters;
  RulerOrientation orientation_ = RulerOrientation::Horizontal;
  double position_ = 0;
  double increment_ = 0;
  int tickLength_ = 0;
  int pixelsPerUnit_ = 0;
  int labelInterval_ = 0;
};

}  // namespace scanroll::ui
