// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folders of the file system for the folder tree. The toolkit's model
// says of every folder that it may have children until it has read it, so the
// tree draws an expand arrow on every folder never opened, empty or not. This
// one tells where it can: a folder it has read has children exactly when it
// listed some, and of any other folder that the tree asks about it looks, on
// a thread of its own, whether its first thousand entries or so hold a
// subfolder; the arrow stays until the answer is in, and where there are more
// entries than that.
//
// The toolkit's model reads a folder again, every entry of it, at each
// change the system reports in it, files included: a folder whose files keep
// changing kept an idle window busy. This one watches only the folders whose
// subfolders the tree shows (watchShown), gathers the changes for a moment,
// and then reads which subfolders each changed folder holds, without a stat,
// taking in only those that came or went.
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QHash>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QTimer>

namespace scanroll::ui {

// False when `folder` holds no entry that a model with `filters` lists as a
// folder (hidden ones where the filters admit them, links to folders
// included); true when it does, or when it holds too many entries to tell
// cheaply (more than about a thousand).
bool mayHoldSubfolders(const QString& folder, QDir::Filters filters);

class FolderTreeModel : public QFileSystemModel {
  Q_OBJECT

 public:
  explicit FolderTreeModel(QObject* parent = nullptr);
  ~FolderTreeModel() override;

  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  // The names alone: the size, type and date columns are never shown, and a
  // screen reader would read them cell by cell.
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;

  // Forgets what is known of the folder, so that the next question looks
  // again: the folder may have gained or lost subfolders meanwhile.
  void lookAgain(const QModelIndex& folder);

  // Follows the subfolders of `folder` on disk while `shown` (the tree shows
  // them), and stops following it and those below it otherwise.
  void watchShown(const QModelIndex& folder, bool shown);
  // How long changes are gathered before the folders are read again.
  static constexpr int kGatherMs = 500;
  // How often changed folders were read again (tests).
  int rereads() const { return rereads_; }

 signals:
  // The answer of hasChildren changed for some folder; views lay out again.
  void childrenKnown();

 private:
  void onLooked(const QString& path, bool hasSubfolders);
  void forget(const QModelIndex& parent, int first, int last);
  void rereadChanged();
  void reread(const QString& folder);

  QFileSystemWatcher watcher_;
  QSet<QString> changed_;  // folders that changed since the last reread
  QTimer gather_;
  int rereads_ = 0;

  mutable QHash<QString, bool> hasSubfolders_;  // folders looked into
  mutable QSet<QString> looking_;               // asked for, answer not in yet
  mutable QThreadPool lookers_;                 // one thread; declared last, ends first
};

}  // namespace scanroll::ui
