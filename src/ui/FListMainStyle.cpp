/*
 * Gives the main window's group boxes an etched frame with a caption, and its check boxes and
 * radio buttons a 13-pixel indicator with a 4-pixel gap, whatever the platform style would choose.
 */
#include "ui/FListMainStyle.h"

#include <QPainter>

namespace scanroll::ui {

void TCaptionFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  // An etched frame: a shadow line with a light line just inside it.
  const QRect frame = rect().adjusted(0, metrics.height() / 2, -2, -2);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(frame);
  painter.setPen(palette().color(QPalette::Light));
  // The frame was made two pixels smaller so that this shifted line still fits: at a width of 100,
  // the lines end at pixels 98 and 99.
  painter.drawRect(frame.translated(1, 1));
  if (title().isEmpty()) return;
  const QRect caption(7, 0, metrics.horizontalAdvance(title()) + 2, metrics.height());
  // Clears the frame line behind the caption, with one pixel to spare on either side.
  painter.fillRect(caption, palette().window());
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(caption.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   title());
}

int CompactIndicatorStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                       const QWidget* widget) const {
  switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
      return 13;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
      return 4;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

}  // namespace scanroll::ui
