#include "ui/Ruler.h"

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
int RoundToInt(double value) {
  const double r = std::nearbyint(value);
  if (!(r < static_cast<double>(INT_MAX))) return INT_MAX;
  if (!(r > static_cast<double>(INT_MIN))) return INT_MIN;
  return static_cast<int>(r);
}

}  // namespace

TRuler::TRuler(QWidget* parent) : QWidget(parent) {
  // The ruler paints on whatever its parent painted beneath it.
  setAutoFillBackground(false);
  FOrientation = TRulerOrientation::roHorizontal;
  FUseUnit = TRulerUnit::ruCentimeters;
  resize(300, 25);
  FTickLength = height() / 3;  // fixed here: later size changes keep it
  SetIncrement(0.5);
  SetPixelsPerUserUnit(20);
  SetLabelMarks(1);
}

void TRuler::SetOrientation(TRulerOrientation value) {
  if (value == FOrientation) return;
  FOrientation = value;
  update();
}

void TRuler::SetPosition(double value) {
  if (value == FPosition) return;
  FPosition = value;
  update();
}

void TRuler::SetUseUnit(TRulerUnit value) {
  if (value == FUseUnit) return;
  FUseUnit = value;
  update();
}

// The three setters below keep Increment > 0, PixelsPerUserUnit >= 1 and
// LabelMarks >= 1, so that a paint pass always advances and never divides by 0.
void TRuler::SetPixelsPerUserUnit(int value) {
  if (value <= 0 || value == FPixelsPerUnit) return;
  FPixelsPerUnit = value;
  update();
}

void TRuler::SetLabelMarks(int value) {
  if (value <= 0 || value == FLabelMarks) return;
  FLabelMarks = value;
  update();
}

void TRuler::SetIncrement(double value) {
  if (!(value > 0) || value == FIncrement) return;
  FIncrement = value;
  update();
}

int TRuler::ToPixels(double value, int dpi, bool isStep) const {
  switch (FUseUnit) {
    case TRulerUnit::ruCentimeters:
      return RoundToInt(dpi * static_cast<double>(static_cast<float>(value)) / 2.54);
    case TRulerUnit::ruInches:
      return RoundToInt(dpi * static_cast<double>(static_cast<float>(value)));
    case TRulerUnit::ruPixels:
      // A pixel ruler steps in units of 50 pixels; its marker is in pixels.
      return RoundToInt(isStep ? value * 50 : value);
    case TRulerUnit::ruUser:
      return RoundToInt(FPixelsPerUnit * value);
  }
  return 0;
}

RulerMarks TRuler::ComputeMarks(int dpiX, int dpiY, const QFontMetrics& metrics) const {
  RulerMarks marks;
  const bool horizontal = FOrientation == TRulerOrientation::roHorizontal;
  const int w = width();
  const int h = height();
  // Step values are accumulated, not multiplied out, so rounding drift shows
  // exactly as it accumulates (the tenth step of 0.1 is not whole). Both axes
  // advance by the same value.
  double step = 0;
  int x = 0;
  int y = 0;
  do {
    const double next = step + FIncrement;
    if (next == step) break;  // too small to advance any further
    step = next;
    x = ToPixels(step, dpiX, true);
    y = ToPixels(step, dpiY, true);
    if (x < w || y < h) {
      RulerTick tick;
      tick.At = horizontal ? x : y;
      const bool whole = std::trunc(step) == step;
      const std::int64_t number = FUseUnit == TRulerUnit::ruPixels
                                      ? static_cast<std::int64_t>(tick.At)
                                      : static_cast<std::int64_t>(std::trunc(step));
      int t = FTickLength;
      if (whole && number % FLabelMarks == 0) {
        tick.Label = QString::number(number);
        if (horizontal) {
          const int tw = metrics.horizontalAdvance(tick.Label);
          tick.LabelRect = QRect(x - tw, 0, 2 * tw, h);
          tick.LabelFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
        } else {
          const int th = metrics.height();
          tick.LabelRect = QRect(0, y - th, w, 2 * th);
          tick.LabelFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        }
      } else {
        t /= 2;
      }
      tick.Length = t;
      // The tick reaches the edge; the edge pixel itself lies outside.
      tick.Line = horizontal ? QLine(x, h - t, x, h - 1) : QLine(w - t, y, w - 1, y);
      marks.Ticks.push_back(tick);
    }
  } while (!(horizontal ? x > w : y > h));

  if (FPosition > 0) {
    const int p = ToPixels(FPosition, horizontal ? dpiX : dpiY, false);
    const int t = FTickLength;
    marks.Marker = p;
    if (horizontal) {
      marks.MarkerOutline = {{p - 2, h - t}, {p + 2, h - t}, {p, h}, {p - 2, h - t}};
    } else {
      marks.MarkerOutline = {{w - t, p - 2}, {w - t, p + 2}, {w, p}, {w - t, p - 2}};
    }
  }
  return marks;
}

void TRuler::PaintOn(QPainter& painter) const {
  QPaintDevice* device = painter.device();
  painter.setFont(font());
  painter.setPen(QPen(palette().color(foregroundRole()), 0));
  painter.setBrush(Qt::NoBrush);
  const RulerMarks marks =
      ComputeMarks(device->logicalDpiX(), device->logicalDpiY(), QFontMetrics(font(), device));
  for (const RulerTick& tick : marks.Ticks) {
    // The number goes down first, its tick over it.
    if (!tick.Label.isEmpty()) painter.drawText(tick.LabelRect, tick.LabelFlags, tick.Label);
    painter.drawLine(tick.Line);
  }
  if (!marks.MarkerOutline.empty()) {
    painter.drawPolyline(marks.MarkerOutline.data(), static_cast<int>(marks.MarkerOutline.size()));
  }
}

void TRuler::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintOn(painter);
}

}  // namespace scanroll::ui
