// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/EnterPressesButton.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace scanroll::ui {
namespace {

bool isPlainEnter(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Return) return key.modifiers() == Qt::NoModifier;
  if (key.key() == Qt::Key_Enter) return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  return false;
}

// Watches one button, whose child it is.
class EnterKeyFilter final : public QObject {
 public:
  explicit EnterKeyFilter(QAbstractButton* button) : QObject(button), button_(button) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != button_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!isPlainEnter(*key)) return false;
    // The key is the button's even when it repeats, so that it does not fall
    // through to the window.
    if (!key->isAutoRepeat() && button_->isEnabled()) button_->click();
    return true;
  }

 private:
  QAbstractButton* button_;
};

}  // namespace

void pressOnEnter(QAbstractButton* button) {
  button->installEventFilter(new EnterKeyFilter(button));
}

}  // namespace scanroll::ui
