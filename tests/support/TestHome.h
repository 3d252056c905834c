// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A home and a configuration folder of the test's own, so that no window test
// reads or writes the real user's files.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#ifdef _WIN32
#include "platform/UserFolders.h"
#endif

namespace scanroll::testsupport {

// The configuration folder (where the settings folder is made) is `folder`
// from now on: XDG_CONFIG_HOME on Linux, the roaming application data on
// Windows, the other user folders kept.
inline void UseConfigurationFolder(const QString& folder) {
#ifdef _WIN32
  platform::UserFolderEnvironment folders = platform::UserFolderEnvironment::FromProcess();
  folders.roamingAppData = QDir::toNativeSeparators(folder).toStdU16String();
  platform::ReplaceKnownFolders(std::move(folders));
#else
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
#endif
}

// Makes the folders "home" and "config" of `temp` the user's home and
// configuration folder, and puts QStandardPaths in test mode. Linux: HOME
// and XDG_CONFIG_HOME point at them (no user-dirs.dirs: the documents
// folder and the desktop are the home folder, or its "Desktop" where a test
// makes one). Windows: the known folders are replaced, the roaming
// application data by "config", the documents folder by "home" and the
// desktop by "home/Desktop", made here as every profile has one. False when
// a folder could not be made.
inline bool UseHomeIn(const QTemporaryDir& temp) {
  if (!temp.isValid()) return false;
  const QString home = temp.filePath(QStringLiteral("home"));
  const QString config = temp.filePath(QStringLiteral("config"));
  if (!QDir().mkpath(home) || !QDir().mkpath(config)) return false;
  QStandardPaths::setTestModeEnabled(true);
#ifdef _WIN32
  const QString desktop = home + QStringLiteral("/Desktop");
  if (!QDir().mkpath(desktop)) return false;
  platform::UserFolderEnvironment folders;
  folders.roamingAppData = QDir::toNativeSeparators(config).toStdU16String();
  folders.documents = QDir::toNativeSeparators(home).toStdU16String();
  folders.desktop = QDir::toNativeSeparators(desktop).toStdU16String();
  platform::ReplaceKnownFolders(std::move(folders));
#else
  qputenv("HOME", QFile::encodeName(home));
  UseConfigurationFolder(config);
#endif
  return true;
}

// Where a test's window takes itself to be installed: the settings file is
// named after it ("scanroll.ini").
#ifdef _WIN32
inline constexpr char16_t kInstalledProgramFile[] = u"C:\\Program Files\\Scanroll\\scanroll.exe";
#else
inline constexpr char16_t kInstalledProgramFile[] = u"/opt/scanroll/bin/scanroll";
#endif

}  // namespace scanroll::testsupport
