// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>

namespace scanroll::ui {

void ElidedLabel::setFullText(const QString& text) {
  fullText_ = text;
  setToolTip(text);
  setAccessibleName(text);
  showElided();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  showElided();
}

void ElidedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) showElided();
}

void ElidedLabel::showElided() {
  const QString shown =
      fontMetrics().elidedText(fullText_, Qt::ElideMiddle, std::max(0, contentsRect().width()));
  if (shown != text()) setText(shown);
}

}  // namespace scanroll::ui
