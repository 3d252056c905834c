// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder tree of the browse panel: every folder of the file system from
// "/" (from the drives on Windows), hidden ones included, opened on the
// user's desktop folder.
#include <QTreeView>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QFileIconProvider;
class QFileSystemModel;
class QTimer;

namespace scanroll::ui {

class FolderTreeModel;

// The roots the tree can open on: the desktop is the one it knows.
enum class FolderTreeRoot { Desktop };

class FolderTreeView : public QTreeView {
  Q_OBJECT

 public:
  // How long the keyboard rests on a folder before the tree acts on it.
  static constexpr int kKeyboardRestMs = 300;

  // Opens on the desktop root.
  explicit FolderTreeView(QWidget* parent = nullptr);
  ~FolderTreeView() override;

  // Full path of the selected folder ("/" for the file system's root; on
  // Windows with "\\", "C:\\" for a drive), or
  // empty when no folder is selected.
  std::u16string path() const;
  // Selects the folder and expands the tree down to it. False, with the
  // selection left as it was, when the path is not absolute or names no folder.
  // A keyboard move that has not come to rest yet is dropped.
  bool setPath(std::u16string_view path);

  std::optional<FolderTreeRoot> root() const { return root_; }
  // Desktop selects the desktop folder and expands it; nothing happens when
  // the root already is the desktop.
  void setRoot(FolderTreeRoot root);

  // Scrolls the selected folder into view, and keeps it there while the
  // folders around it are still being read, until the user moves the view.
  void scrollSelectedIntoView();

  // The user's desktop folder: XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs
  // where that folder exists, else the standard desktop location where it
  // exists, else the home folder.
  static std::u16string desktopFolder();

  QFileSystemModel* fileSystemModel() const;

 signals:
  // A left click on a folder, at once, or the keyboard come to rest: a move
  // to another folder (arrows, Home, End, typing its name) followed by no
  // other for kKeyboardRestMs. The folder is the selected one by then.
  void folderClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  void keepSelectedInView();

  std::unique_ptr<QFileIconProvider> iconProvider_;  // outlives the model
  FolderTreeModel* model_;
  std::optional<FolderTreeRoot> root_;
  bool followSelection_ = false;  // set by scrollSelectedIntoView
  Qt::MouseButton releasedButton_ = Qt::NoButton;
  // Restarted by every keyboard move; a folder passed over on the way is not
  // listed.
  QTimer* keyboardRest_;
};

}  // namespace scanroll::ui
