// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Acting on a dialog from inside its own modal wait, for the window's tests.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace scanroll::testsupport {

// Runs `action` on the first visible top-level widget of type T (the active
// modal one first) once it shows, from inside its modal wait, and reports to
// `fail` what went wrong. A dialog may take seconds to show on a loaded machine
// (a file dialog reads its folder first), and one left open would keep its
// modal wait from ever ending: so it is acted on whenever it comes; a dialog
// that came only after a minute, or not within five, is a failure.
template <typename T>
void WhenShown(std::function<void(T&)> action, std::function<void(const char*)> fail) {
  auto* timer = new QTimer;
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, clock, action, fail] {
    T* shown = qobject_cast<T*>(QApplication::activeModalWidget());
    if (shown == nullptr || !shown->isVisible()) {
      shown = nullptr;
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* candidate = qobject_cast<T*>(widget);
        if (candidate != nullptr && candidate->isVisible()) {
          shown = candidate;
          break;
        }
      }
    }
    if (shown != nullptr) {
      timer->stop();
      timer->deleteLater();
      if (clock->elapsed() > 60000) fail("the dialog showed only after a minute");
      action(*shown);
    } else if (clock->elapsed() > 300000) {
      timer->stop();
      timer->deleteLater();
      fail("no dialog showed");
    }
  });
  timer->start();
}

}  // namespace scanroll::testsupport
