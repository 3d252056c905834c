// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/EtchedGroupBox.h"

#include <QPainter>

namespace scanroll::ui {

// Replaces the base class's painting entirely: two offset rectangles make the frame, then the
// caption is painted over its top line.
void EtchedGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  // An etched frame: a shadow line with a light line just inside it.
  const QRect frame = rect().adjusted(0, metrics.height() / 2, -2, -2);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(frame);
  painter.setPen(palette().color(QPalette::Light));
  // In a box 100 pixels wide `frame` is 98 wide, so the first outline covers columns 0 to 98 and
  // this one 1 to 99.
  painter.drawRect(frame.translated(1, 1));
  if (title().isEmpty()) return;
  const QRect caption(7, 0, metrics.horizontalAdvance(title()) + 2, metrics.height());
  // Must follow the frame, whose line it wipes out behind the caption.
  painter.fillRect(caption, palette().window());
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(caption.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   title());
}

}  // namespace scanroll::ui
