// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>

#include "util/StringUtils.h"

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
  // One line: a line break or another control character shows as "?", as
  // the listing shows it, so that "dir<LF>x" does not read as "dir".
  const QString line = QString::fromStdU16String(util::Shown(fullText_.toStdU16String()));
  const QString shown =
      fontMetrics().elidedText(line, Qt::ElideMiddle, std::max(0, contentsRect().width()));
  if (shown != text()) setText(shown);
}

}  // namespace scanroll::ui
