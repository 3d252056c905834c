#pragma once
// The folder tree of the browse panel: every folder of the file system from
// "/", hidden ones included, opened on the user's desktop folder.
#include <QTreeView>
#include <memory>
#include <string>
#include <string_view>

class QFileIconProvider;
class QFileSystemModel;

namespace scanroll::ui {

class TShellTreeView : public QTreeView {
  Q_OBJECT

 public:
  // The one root the tree knows: the desktop.
  static constexpr std::u16string_view rfDesktop = u"rfDesktop";

  explicit TShellTreeView(QWidget* parent = nullptr);
  ~TShellTreeView() override;

  // Full path of the selected folder ("/" for the file system's root), or
  // empty when no folder is selected.
  std::u16string Path() const;
  // Selects the folder and expands the tree down to it. False, with the
  // selection left as it was, when the path is not absolute or names no folder.
  bool SetPath(std::u16string_view path);

  const std::u16string& Root() const { return root_; }
  // rfDesktop selects the desktop folder and expands it; nothing happens when
  // the root already is the desktop. False for any other root name.
  bool SetRoot(std::u16string_view root);

  // Scrolls the selected folder into view, and keeps it there while the
  // folders around it are still being read, until the user moves the view.
  void ScrollSelectedIntoView();

  // The user's desktop folder: XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs
  // where that folder exists, else the standard desktop location where it
  // exists, else the home folder.
  static std::u16string DesktopFolder();

  QFileSystemModel* FileSystemModel() const { return model_; }

 signals:
  // A left click on a folder; the clicked folder is the selected one by then.
  void Click();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void KeepSelectedInView();

  std::unique_ptr<QFileIconProvider> iconProvider_;  // outlives the model
  QFileSystemModel* model_;
  std::u16string root_;
  bool followSelection_ = false;  // set by ScrollSelectedIntoView
  Qt::MouseButton releasedButton_ = Qt::NoButton;
};

}  // namespace scanroll::ui
