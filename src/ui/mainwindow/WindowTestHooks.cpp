// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/WindowTestHooks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <utility>

namespace scanroll::ui {
namespace {

// The interval of the ticker in milliseconds; onTick subtracts it, so only lateness counts as
// delay.
constexpr int kTickMs = 5;

}  // namespace

WindowTestHooks::WindowTestHooks(QObject* parent, std::function<void()> refresh,
                                 std::function<void()> close,
                                 std::function<void(const QString&)> save)
    : QObject(parent),
      refresh_(std::move(refresh)),
      close_(std::move(close)),
      save_(std::move(save)) {
  const QByteArray listings = qgetenv("SCANROLL_TEST_CLOSE_AFTER_LISTING");
  // Text that is no number reads as 0 and is raised to 1, as is a negative count; "3" gives 3.
  if (!listings.isEmpty() && listings != "0") listingsLeft_ = std::max(1, listings.toInt());
  // The name in Qt's form, as the save dialog gives it.
  saveFile_ = QDir::fromNativeSeparators(qEnvironmentVariable("SCANROLL_TEST_SAVE_AFTER_LISTING"));
  // A save without a count still ends the run: the first listing is saved, then the window closes.
  if (!saveFile_.isEmpty() && listingsLeft_ == 0) listingsLeft_ = 1;
  bool ok = false;
  const int ms = qEnvironmentVariableIntValue("SCANROLL_TEST_CLOSE_DURING_WALK_MS", &ok);
  // Unset or not a number leaves -1, which scanStarted takes as no close; 0 is a valid delay.
  if (ok) closeDuringWalkMs_ = ms;
  reportFile_ = qEnvironmentVariable("SCANROLL_TEST_REPORT");
  // A coarse timer's own slack would be measured as delay of the event loop.
  ticker_.setTimerType(Qt::PreciseTimer);
  ticker_.setInterval(kTickMs);
  connect(&ticker_, &QTimer::timeout, this, &WindowTestHooks::onTick);
}

void WindowTestHooks::scanStarted() {
  if (firstScan_ && closeDuringWalkMs_ >= 0) {
    QTimer::singleShot(closeDuringWalkMs_, this, [this] { close_(); });
  }
  firstScan_ = false;
  // A ticker already running keeps its clock, so a delay in progress is not lost.
  if (reportFile_.isEmpty() || ticker_.isActive()) return;
  sinceTick_.start();
  ticker_.start();
}

void WindowTestHooks::scanEnded() { ticker_.stop(); }

void WindowTestHooks::onTick() {
  // A tick that comes 42 ms after the last one gives a delay of 37; an early one gives a negative
  // value, which the maximum drops.
  longestDelayMs_ = std::max(longestDelayMs_, sinceTick_.restart() - kTickMs);
}

// The peak resident memory of the process so far, in KiB; 0 where the system
// does not tell it this way.
static qint64 peakResidentKib() {
#if defined(__linux__)
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  // Read whole, since files under /proc report a size of 0. A line "VmHWM:   5120 kB" yields 5120.
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  }
#endif
  return 0;
}

void WindowTestHooks::listingShown() {
  ++listingsShown_;
  if (!reportFile_.isEmpty()) {
    QFile report(reportFile_);
    if (report.open(QIODevice::WriteOnly | QIODevice::Append)) {
      report.write(QStringLiteral("peak-kib-after-listing %1 %2\n")
                       .arg(listingsShown_)
                       .arg(peakResidentKib())
                       .toUtf8());
    }
  }
  if (!saveFile_.isEmpty()) {
    save_(saveFile_);
    // Emptied so that later listings do not save again.
    saveFile_.clear();
  }
  // Also keeps the count from falling below 0.
  if (listingsLeft_ == 0) return;
  // Queued: the listing's own handlers come first.
  QMetaObject::invokeMethod(
      this, [this] { --listingsLeft_ == 0 ? close_() : refresh_(); }, Qt::QueuedConnection);
}

void WindowTestHooks::closing() {
  // The ticker runs only with a report file, so this holds only where the report is written.
  const bool duringScan = ticker_.isActive();
  // Counts the wait since the last tick, which no further tick would measure.
  if (duringScan) onTick();
  ticker_.stop();
  if (reportFile_.isEmpty()) return;
  QFile report(reportFile_);
  if (!report.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  report.write(
      QStringLiteral("event-loop-delay-ms %1\nclosed-during-scan %2\npeak-kib-at-close %3\n"
                     "close-at-ms %4\n")
          .arg(longestDelayMs_)
          .arg(duringScan ? 1 : 0)
          .arg(peakResidentKib())
          .arg(QDateTime::currentMSecsSinceEpoch())
          .toUtf8());
}

}  // namespace scanroll::ui
