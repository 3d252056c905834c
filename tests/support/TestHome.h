// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A home and a configuration folder of the test's own, so that no window test
// reads or writes the real user's files.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace scanroll::testsupport {

// Points HOME and XDG_CONFIG_HOME at the folders "home" and "config" of
// `temp`, made here, and puts QStandardPaths in test mode. False when a
// folder could not be made.
inline bool UseHomeIn(const QTemporaryDir& temp) {
  if (!temp.isValid()) return false;
  const QString home = temp.filePath(QStringLiteral("home"));
  const QString config = temp.filePath(QStringLiteral("config"));
  if (!QDir().mkpath(home) || !QDir().mkpath(config)) return false;
  QStandardPaths::setTestModeEnabled(true);
  qputenv("HOME", QFile::encodeName(home));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
  return true;
}

}  // namespace scanroll::testsupport
