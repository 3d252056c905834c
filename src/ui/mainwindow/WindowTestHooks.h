// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hooks that the end-to-end tests and the benchmark drive, read from the
// environment in builds with test hooks only (others never read it):
//   SCANROLL_TEST_CLOSE_AFTER_LISTING=N   close after the N-th listing (1 for
//       any other value but "0"), each one after the first asked for as the
//       refresh button asks;
//   SCANROLL_TEST_SAVE_AFTER_LISTING=FILE save the first listing as text to
//       FILE, as the save button does with FILE chosen, then close (after the
//       N-th listing where SCANROLL_TEST_CLOSE_AFTER_LISTING says so);
//   SCANROLL_TEST_CLOSE_DURING_WALK_MS=N  close N ms after the first scan began;
//   SCANROLL_TEST_REPORT=FILE             at the close, append to FILE the
//       longest delay of the event loop while scans ran ("event-loop-delay-ms"),
//       whether a scan ran at the close ("closed-during-scan") and the
//       wall-clock time the close began ("close-at-ms"); and after each
//       listing the process's peak resident memory so far, on Linux
//       ("peak-kib-after-listing N KIB").
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace scanroll::ui {

class WindowTestHooks : public QObject {
  Q_OBJECT

 public:
  // `refresh` asks for a new listing; `close` closes the window; `save`
  // saves the listing shown to the file it is given.
  WindowTestHooks(QObject* parent, std::function<void()> refresh, std::function<void()> close,
                  std::function<void(const QString&)> save);

  void scanStarted();
  void scanEnded();
  void listingShown();
  void closing();

 private:
  void onTick();

  std::function<void()> refresh_;
  std::function<void()> close_;
  std::function<void(const QString&)> save_;
  QString saveFile_;      // empty: no saving
  int listingsLeft_ = 0;  // 0: no closing after listings
  int closeDuringWalkMs_ = -1;
  QString reportFile_;
  QTimer ticker_;  // measures the event loop while scans run
  QElapsedTimer sinceTick_;
  qint64 longestDelayMs_ = 0;
  bool firstScan_ = true;
  int listingsShown_ = 0;
};

}  // namespace scanroll::ui
