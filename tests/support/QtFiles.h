// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folders and files of a window test's fixture, by Qt's paths: made, written
// and read as bytes.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <initializer_list>
#include <optional>
#include <utility>

namespace scanroll::testsupport {

// Makes the folder `path` and its parents; false when it cannot.
inline bool MakeFolders(const QString& path) { return QDir().mkpath(path); }

// Writes `bytes` to `path`, replacing what was there, its folder made first;
// false when it cannot.
inline bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
  if (!MakeFolders(QFileInfo(path).absolutePath())) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The bytes of `path`; none when it cannot be read.
inline std::optional<QByteArray> ReadFileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

// A fixture tree below `root`: the folders and the files with their bytes,
// by relative paths with "/" between their parts. False at the first that
// cannot be made.
inline bool MakeTree(const QString& root, std::initializer_list<QString> folders,
                     std::initializer_list<std::pair<QString, QByteArray>> files = {}) {
  for (const QString& folder : folders) {
    if (!MakeFolders(root + u'/' + folder)) return false;
  }
  for (const auto& [file, bytes] : files) {
    if (!WriteFileBytes(root + u'/' + file, bytes)) return false;
  }
  return true;
}

}  // namespace scanroll::testsupport
