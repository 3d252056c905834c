// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/ColumnRuler.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <climits>
#include <cmath>
#include <cstdint>

namespace scanroll::ui {
namespace {

// Round to the nearest integer, ties to even (the default rounding mode),
// saturating at the int range so that absurd values cannot overflow.
int roundToInt(double value) {
  const double r = std::nearbyint(value);
  if (!(r < static_cast<double>(INT_MAX))) return INT_MAX;
  if (!(r > static_cast<double>(INT_MIN))) return INT_MIN;
  return static_cast<int>(r);
}

}  // namespace

ColumnRuler::ColumnRuler(QWidget* parent) : QWidget(parent) {
  // The ruler paints on whatever its parent painted beneath it.
  setAutoFillBackground(false);
  orientation_ = RulerOrientation::Horizontal;
  unit_ = RulerUnit::Centimeters;
  resize(300, 25);
  tickLength_ = height() / 3;  // fixed here: later size changes keep it
  setIncrement(0.5);
  setPixelsPerUserUnit(20);
  setLabelInterval(1);
}

void ColumnRuler::setOrientation(RulerOrientation value) {
  if (value == orientation_) return;
  orientation_ = value;
  update();
}

void ColumnRuler::setPosition(double value) {
  if (value == position_) return;
  position_ = value;
  update();
}

void ColumnRuler::setUnit(RulerUnit value) {
  if (value == unit_) return;
  unit_ = value;
  update();
}

// The three setters below keep Increment > 0, PixelsPerUserUnit >= 1 and
// LabelMarks >= 1, so that a paint pass always advances and never divides by 0.
void ColumnRuler::setPixelsPerUserUnit(int value) {
  if (value <= 0 || value == pixelsPerUnit_) return;
  pixelsPerUnit_ = value;
  update();
}

void ColumnRuler::setLabelInterval(int value) {
  if (value <= 0 || value == labelInterval_) return;
  labelInterval_ = value;
  update();
}

void ColumnRuler::setIncrement(double value) {
  if (!(value > 0) || value == increment_) return;
  increment_ = value;
  update();
}

int ColumnRuler::toPixels(double value, int dpi, bool isStep) const {
  switch (unit_) {
    case RulerUnit::Centimeters:
      return roundToInt(dpi * static_cast<double>(static_cast<float>(value)) / 2.54);
    case RulerUnit::Inches:
      return roundToInt(dpi * static_cast<double>(static_cast<float>(value)));
    case RulerUnit::Pixels:
      // A pixel ruler steps in units of 50 pixels; its marker is in pixels.
      return roundToInt(isStep ? value * 50 : value);
    case RulerUnit::User:
      return roundToInt(pixelsPerUnit_ * value);
  }
  return 0;
}

RulerMarks ColumnRuler::computeMarks(int dpiX, int dpiY, const QFontMetrics& metrics) const {
  RulerMarks marks;
  const bool horizontal = orientation_ == RulerOrientation::Horizontal;
  const int w = width();
  const int h = height();
  // Step values are accumulated, not multiplied out, so rounding drift shows
  // exactly as it accumulates (the tenth step of 0.1 is not whole). Both axes
  // advance by the same value.
  double step = 0;
  int x = 0;
  int y = 0;
  do {
    const double next = step + increment_;
    if (next == step) break;  // too small to advance any further
    step = next;
    x = toPixels(step, dpiX, true);
    y = toPixels(step, dpiY, true);
    if (x < w || y < h) {
      RulerTick tick;
      tick.at = horizontal ? x : y;
      const bool whole = std::trunc(step) == step;
      const std::int64_t number = unit_ == RulerUnit::Pixels
                                      ? static_cast<std::int64_t>(tick.at)
                                      : static_cast<std::int64_t>(std::trunc(step));
      int t = tickLength_;
      if (whole && number % labelInterval_ == 0) {
        tick.label = QString::number(number);
        if (horizontal) {
          const int tw = metrics.horizontalAdvance(tick.label);
          tick.labelRect = QRect(x - tw, 0, 2 * tw, h);
          tick.labelFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
        } else {
          const int th = metrics.height();
          tick.labelRect = QRect(0, y - th, w, 2 * th);
          tick.labelFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        }
      } else {
        t /= 2;
      }
      tick.length = t;
      // The tick reaches the edge; the edge pixel itself lies outside.
      tick.line = horizontal ? QLine(x, h - t, x, h - 1) : QLine(w - t, y, w - 1, y);
      marks.ticks.push_back(tick);
    }
  } while (!(horizontal ? x > w : y > h));

  if (position_ > 0) {
    const int p = toPixels(position_, horizontal ? dpiX : dpiY, false);
    const int t = tickLength_;
    marks.marker = p;
    if (horizontal) {
      marks.markerOutline = {{p - 2, h - t}, {p + 2, h - t}, {p, h}, {p - 2, h - t}};
    } else {
      marks.markerOutline = {{w - t, p - 2}, {w - t, p + 2}, {w, p}, {w - t, p - 2}};
    }
  }
  return marks;
}

void ColumnRuler::paintOn(QPainter& painter) const {
  QPaintDevice* device = painter.device();
  painter.setFont(font());
  painter.setPen(QPen(palette().color(foregroundRole()), 0));
  painter.setBrush(Qt::NoBrush);
  const RulerMarks marks =
      computeMarks(device->logicalDpiX(), device->logicalDpiY(), QFontMetrics(font(), device));
  for (const RulerTick& tick : marks.ticks) {
    // The number goes down first, its tick over it.
    if (!tick.label.isEmpty()) painter.drawText(tick.labelRect, tick.labelFlags, tick.label);
    painter.drawLine(tick.line);
  }
  if (!marks.markerOutline.empty()) {
    painter.drawPolyline(marks.markerOutline.data(), static_cast<int>(marks.markerOutline.size()));
  }
}

void ColumnRuler::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintOn(painter);
}

}  // namespace scanroll::ui
