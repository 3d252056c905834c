#pragma once
// The look of the main window's option controls where the toolkit's style
// differs from the design: group boxes with the caption on the frame's top
// line, and check boxes and radio buttons whose caption starts 4 pixels after
// a 13-pixel box, so that the designed widths hold their captions.
#include <QGroupBox>
#include <QProxyStyle>

namespace scanroll::ui {

// A group box whose frame begins half a line below its top edge, with the
// caption drawn over the frame's top line; its controls are placed from the
// box's outer edge.
class TCaptionFrame : public QGroupBox {
  Q_OBJECT

 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class CompactIndicatorStyle : public QProxyStyle {
  Q_OBJECT

 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

}  // namespace scanroll::ui
