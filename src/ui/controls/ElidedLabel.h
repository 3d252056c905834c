// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line label for a text that may be longer than the label, such as a
// folder path: it shows the text cut in the middle to its width ("/home/…/
// Projekte"), its control characters as "?", and its tool tip and
// accessible name hold the whole text.
#include <QLabel>
#include <QString>

namespace scanroll::ui {

class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  void setFullText(const QString& text);
  const QString& fullText() const { return fullText_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void showElided();

  QString fullText_;
};

}  // namespace scanroll::ui
