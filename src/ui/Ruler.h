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

enum class TRulerUnit { ruCentimeters = 0, ruInches = 1, ruPixels = 2, ruUser = 3 };
enum class TRulerOrientation { roHorizontal = 0, roVertical = 1 };

// One step of the scale as a paint pass draws it.
struct RulerTick {
  int At = 0;          // x of a horizontal ruler's step, y of a vertical one
  int Length = 0;      // pixels; full length when labelled, half otherwise
  QString Label;       // the number; empty when the step carries none
  QRect LabelRect;     // the rectangle the number is aligned in (when labelled)
  int LabelFlags = 0;  // Qt::AlignmentFlag | Qt::TextFlag for drawText
  QLine Line;          // the tick, both end points drawn
};

// Everything one paint pass draws, in the order it draws it.
struct RulerMarks {
  std::vector<RulerTick> Ticks;
  std::optional<int> Marker;  // pixel position of the marker, when Position > 0
  std::vector<QPoint> MarkerOutline;
};

class TRuler : public QWidget {
  Q_OBJECT

 public:
  explicit TRuler(QWidget* parent = nullptr);

  TRulerOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TRulerOrientation value);
  double Position() const { return FPosition; }
  void SetPosition(double value);
  TRulerUnit UseUnit() const { return FUseUnit; }
  void SetUseUnit(TRulerUnit value);
  int PixelsPerUserUnit() const { return FPixelsPerUnit; }
  void SetPixelsPerUserUnit(int value);
  int LabelMarks() const { return FLabelMarks; }
  void SetLabelMarks(int value);
  double Increment() const { return FIncrement; }
  void SetIncrement(double value);
  int TickLength() const { return FTickLength; }

  // The marks of one paint pass over a device of the given pixels per inch,
  // with labels measured in `metrics`. Paint draws exactly these.
  RulerMarks ComputeMarks(int dpiX, int dpiY, const QFontMetrics& metrics) const;

  // Draws the ruler with `painter`, whose device supplies the pixels per inch.
  void PaintOn(QPainter& painter) const;

  QSize sizeHint() const override { return {300, 25}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int ToPixels(double value, int dpi, bool isStep) const;

  // Zero until the constructor gives them their start values.
  TRulerUnit FUseUnit = TRulerUnit::ruCentimeters;
  TRulerOrientation FOrientation = TRulerOrientation::roHorizontal;
  double FPosition = 0;
  double FIncrement = 0;
  int FTickLength = 0;
  int FPixelsPerUnit = 0;
  int FLabelMarks = 0;
};

}  // namespace scanroll::ui
