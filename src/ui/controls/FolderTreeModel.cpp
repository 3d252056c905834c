// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/FolderTreeModel.h"

#include <QDir>
#include <QDirIterator>
#include <QMetaObject>
#include <QStringList>
#include <utility>

namespace scanroll::ui {
namespace {

// A look reads at most this many entries: a folder of a million files is not
// read to its end to learn that none of them is a folder.
constexpr int kMostEntriesLooked = 1024;

}  // namespace

bool mayHoldSubfolders(const QString& folder, QDir::Filters filters) {
  QDirIterator entries(
      folder, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | (filters & QDir::Hidden));
  for (int seen = 0; entries.hasNext(); ++seen) {
    if (seen == kMostEntriesLooked) return true;
    entries.next();
    if (entries.fileInfo().isDir()) return true;
  }
  return false;
}

FolderTreeModel::FolderTreeModel(QObject* parent) : QFileSystemModel(parent) {
  // The model's own watching reads every entry at every change; the folders
  // shown are followed below instead.
  setOption(QFileSystemModel::DontWatchForChanges);
  gather_.setSingleShot(true);
  gather_.setInterval(kGatherMs);
  connect(&gather_, &QTimer::timeout, this, &FolderTreeModel::rereadChanged);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this](const QString& path) {
    changed_.insert(path);
    if (!gather_.isActive()) gather_.start();
  });
  // One folder after the other: the looks are many and small, and a slow
  // network folder holds up only the arrows behind it.
  lookers_.setMaxThreadCount(1);
  // A folder that appears or goes may have been looked into under its path before.
  connect(this, &QAbstractItemModel::rowsInserted, this, &FolderTreeModel::forget);
  connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this, &FolderTreeModel::forget);
}

FolderTreeModel::~FolderTreeModel() {
  // No look may report to a model that is going.
  lookers_.clear();
  lookers_.waitForDone();
}

int FolderTreeModel::columnCount(const QModelIndex& parent) const {
  return parent.column() > 0 ? 0 : 1;
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const {
  if (!parent.isValid() || parent.column() > 0 || !isDir(parent)) {
    return QFileSystemModel::hasChildren(parent);
  }
  // Read already: its rows tell (more may still be arriving; the view hears of them).
  if (!canFetchMore(parent)) return rowCount(parent) > 0;
  const QString path = filePath(parent);
  const auto known = hasSubfolders_.constFind(path);
  if (known != hasSubfolders_.constEnd()) return *known;
  if (!looking_.contains(path)) {
    looking_.insert(path);
    const QDir::Filters shown = filter();
    // The answer is posted back to the model, which keeps it.
    auto* self = const_cast<FolderTreeModel*>(this);
    lookers_.start([self, path, shown] {
      const bool found = mayHoldSubfolders(path, shown);
      QMetaObject::invokeMethod(
          self, [self, path, found] { self->onLooked(path, found); }, Qt::QueuedConnection);
    });
  }
  return true;  // until the answer is in
}

void FolderTreeModel::onLooked(const QString& path, bool hasSubfolders) {
  if (!looking_.remove(path)) return;  // forgotten meanwhile
  hasSubfolders_.insert(path, hasSubfolders);
  if (!hasSubfolders) emit childrenKnown();  // the arrow drawn meanwhile goes
}

void FolderTreeModel::lookAgain(const QModelIndex& folder) {
  if (!folder.isValid()) return;
  // A look under way answers for this one. Without subfolders the folder had
  // no arrow, so the view asks anew.
  const auto known = hasSubfolders_.constFind(filePath(folder));
  if (known == hasSubfolders_.constEnd()) return;
  const bool hadSubfolders = *known;
  hasSubfolders_.erase(known);
  if (!hadSubfolders) emit childrenKnown();
}

void FolderTreeModel::watchShown(const QModelIndex& folder, bool shown) {
  if (!folder.isValid()) return;
  const QString path = filePath(folder);
  if (shown) {
    if (!watcher_.directories().contains(path)) watcher_.addPath(path);
    return;
  }
  QStringList gone;
  const QString below = path.endsWith(u'/') ? path : path + u'/';
  for (const QString& watched : watcher_.directories()) {
    if (watched == path || watched.startsWith(below)) gone << watched;
  }
  if (!gone.isEmpty()) watcher_.removePaths(gone);
}

void FolderTreeModel::rereadChanged() {
  const QSet<QString> changed = std::exchange(changed_, {});
  for (const QString& folder : changed) reread(folder);
}

void FolderTreeModel::reread(const QString& folder) {
  ++rereads_;
  const QModelIndex parent = index(folder);
  if (!parent.isValid()) return;
  // Which subfolders the folder holds now, by the entries' types (no stat
  // where the system tells them), against the rows the tree has.
  const QStringList onDisk = QDir(folder).entryList(filter());
  QSet<QString> shown;
  for (int row = 0; row < rowCount(parent); ++row) shown.insert(fileName(index(row, 0, parent)));
  const QSet<QString> now(onDisk.begin(), onDisk.end());
  if (now == shown) return;  // files alone changed
  const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
  for (const QString& name : now) {
    if (!shown.contains(name)) index(base + name);  // the model takes it in
  }
  if (!(shown - now).isEmpty()) {
    // The model's own handling of a folder's new list of entries drops the
    // rows of those that are gone.
    QMetaObject::invokeMethod(this, "_q_directoryChanged", Qt::DirectConnection,
                              Q_ARG(QString, folder), Q_ARG(QStringList, onDisk));
  }
}

void FolderTreeModel::forget(const QModelIndex& parent, int first, int last) {
  for (int row = first; row <= last; ++row) {
    const QString path = filePath(index(row, 0, parent));
    looking_.remove(path);
    hasSubfolders_.remove(path);
  }
}

}  // namespace scanroll::ui
