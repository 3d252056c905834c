// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folders and files of a window test's fixture, by Qt's paths: made, written
// and read as bytes, marked hidden; and the system's form of such a path.
#ifdef _WIN32
#include <windows.h>
#endif

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace scanroll::testsupport {

// A path of Qt's form ("/" between its parts on Windows too) in the system's
// form, as the window's controls give and show paths (C:\x\y on Windows).
inline QString NativePath(const QString& path) { return QDir::toNativeSeparators(path); }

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

#ifdef _WIN32
// Adds the attribute bits `attributes` (FILE_ATTRIBUTE_HIDDEN,
// FILE_ATTRIBUTE_SYSTEM) to those of `path`; false when it cannot.
inline bool AddAttributes(const QString& path, DWORD attributes) {
  const std::wstring wide = NativePath(path).toStdWString();
  const DWORD before = GetFileAttributesW(wide.c_str());
  return before != INVALID_FILE_ATTRIBUTES && SetFileAttributesW(wide.c_str(), before | attributes);
}
#endif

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

// Hides the file or folder `path` as the system hides it: on Linux by its
// name, which must begin with "."; on Windows by the hidden attribute, which
// is set here (Wine gives it to every name beginning with ".", Windows to
// none). False when that is not so or cannot be done.
inline bool MarkHidden(const QString& path) {
#ifdef _WIN32
  return AddAttributes(path, FILE_ATTRIBUTE_HIDDEN);
#else
  return QFileInfo(path).fileName().startsWith(u'.');
#endif
}

}  // namespace scanroll::testsupport
