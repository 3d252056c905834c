// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/FolderTreeView.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <optional>

#include "platform/UserFolders.h"
#include "ui/controls/FolderTreeModel.h"

namespace scanroll::ui {
namespace {

#ifndef Q_OS_WIN
// The value of `key` in an xdg-user-dirs file: KEY="$HOME/..." or KEY="/...",
// with backslash escapes inside the quotes.
std::optional<QString> readUserDir(const QString& fileName, const QString& key,
                                   const QString& home) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  QTextStream in(&file);
  std::optional<QString> found;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.startsWith(u'#') || !line.startsWith(key + u'=')) continue;
    QString raw = line.mid(key.size() + 1).trimmed();
    QString value;
    if (raw.startsWith(u'"')) {
      for (qsizetype i = 1; i < raw.size() && raw[i] != u'"'; ++i) {
        if (raw[i] == u'\\' && i + 1 < raw.size()) ++i;
        value += raw[i];
      }
    } else {
      value = raw;
    }
    if (value == u"$HOME" || value.startsWith(u"$HOME/")) {
      value = home + value.mid(5);
    }
    if (QDir::isAbsolutePath(value)) found = QDir::cleanPath(value);  // the last entry wins
  }
  return found;
}
#endif

bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// The tree's top: the file system's one root on Linux; the drives on Windows,
// which the model lists under its empty root path.
QString treeRootPath() {
#ifdef Q_OS_WIN
  return QString();
#else
  return QStringLiteral("/");
#endif
}

// A path the tree can go to: absolute ("/..." on Linux; a drive or a share on
// Windows, where a path of the current drive's root, "\\x", is not enough).
bool isTreePath(const QString& path) {
#ifdef Q_OS_WIN
  return QDir::isAbsolutePath(path) && !path.startsWith(u':');  // not a resource
#else
  return path.startsWith(u'/');
#endif
}

}  // namespace

FolderTreeView::~FolderTreeView() { delete model_; }

FolderTreeView::FolderTreeView(QWidget* parent)
    : QTreeView(parent),
      iconProvider_(std::make_unique<QFileIconProvider>()),
      model_(new FolderTreeModel(this)),
      keyboardRest_(new QTimer(this)) {
  // Folders only, hidden ones too; the model follows changes on disk in the
  // folders the tree shows the subfolders of.
  model_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  model_->setReadOnly(true);
  // The widgets' provider falls back on the style's folder picture where the
  // desktop has no icon theme.
  model_->setIconProvider(iconProvider_.get());
  model_->setRootPath(treeRootPath());
  setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
  setHeaderHidden(true);
  setIndentation(19);
  setIconSize(QSize(16, 16));
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);

  // The selected folder stays marked as brightly when the tree loses focus.
  QPalette colours = palette();
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
  }
  setPalette(colours);

  connect(this, &QTreeView::clicked, this, [this] {
    if (releasedButton_ != Qt::LeftButton) return;
    keyboardRest_->stop();  // the click acts on its folder now
    emit folderClicked();
  });
  keyboardRest_->setSingleShot(true);
  keyboardRest_->setInterval(kKeyboardRestMs);
  connect(keyboardRest_, &QTimer::timeout, this, [this] {
    if (currentIndex().isValid()) emit folderClicked();
  });
  // Rows arrive and get sorted while the gatherer reads folders; keep the
  // selected folder where the user was shown it.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this] { keepSelectedInView(); });
  connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { keepSelectedInView(); });
  connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { keepSelectedInView(); });
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this] { followSelection_ = false; });
  // The folders whose subfolders the tree shows follow the disk.
  connect(this, &QTreeView::expanded, this,
          [this](const QModelIndex& folder) { model_->watchShown(folder, true); });
  connect(this, &QTreeView::collapsed, this,
          [this](const QModelIndex& folder) { model_->watchShown(folder, false); });
  // The rows keep whether they draw an expand arrow until the next layout.
  connect(model_, &FolderTreeModel::childrenKnown, this, [this] { scheduleDelayedItemsLayout(); });

  setRoot(FolderTreeRoot::Desktop);
}

QFileSystemModel* FolderTreeView::fileSystemModel() const { return model_; }

std::u16string FolderTreeView::path() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return {};
  // Qt's paths have "/" on Windows too; the engine's have the system's.
  return QDir::toNativeSeparators(model_->filePath(selected.first())).toStdU16String();
}

bool FolderTreeView::setPath(std::u16string_view path) {
  QString wanted = QString::fromStdU16String(std::u16string(path));
  if (!isTreePath(wanted)) return false;
  wanted = QDir::cleanPath(wanted);
  if (!isFolder(wanted)) return false;
  const QModelIndex index = model_->index(wanted);
  if (!index.isValid()) return false;
  keyboardRest_->stop();
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) expand(up);
  selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  return true;
}

void FolderTreeView::setRoot(FolderTreeRoot root) {
  if (root_ == root) return;
  root_ = root;
  if (setPath(desktopFolder())) expand(currentIndex());
}

void FolderTreeView::scrollSelectedIntoView() {
  followSelection_ = currentIndex().isValid();
  keepSelectedInView();
}

void FolderTreeView::keepSelectedInView() {
  if (!followSelection_) return;
  const QModelIndex current = currentIndex();
  if (current.isValid()) scrollTo(current);
}

std::u16string FolderTreeView::desktopFolder() {
#ifdef Q_OS_WIN
  // The known folder, where it exists; else the user's profile folder.
  const QString desktop =
      QString::fromStdU16String(platform::UserFolderPath(platform::UserFolder::Desktop));
  if (isFolder(desktop)) return desktop.toStdU16String();
  return QDir::toNativeSeparators(QDir::cleanPath(QDir::homePath())).toStdU16String();
#else
  const QString home = QDir::cleanPath(QDir::homePath());
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!QDir::isAbsolutePath(config)) config = home + QStringLiteral("/.config");
  const std::optional<QString> xdg = readUserDir(config + QStringLiteral("/user-dirs.dirs"),
                                                 QStringLiteral("XDG_DESKTOP_DIR"), home);
  if (xdg && isFolder(*xdg)) return xdg->toStdU16String();
  const QString standard = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (isFolder(standard)) return QDir::cleanPath(standard).toStdU16String();
  return home.toStdU16String();
#endif
}

void FolderTreeView::mousePressEvent(QMouseEvent* event) {
  followSelection_ = false;
  // A right click points at a folder without moving the selection.
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QTreeView::mousePressEvent(event);
}

void FolderTreeView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  releasedButton_ = event->button();
  QTreeView::mouseReleaseEvent(event);
  releasedButton_ = Qt::NoButton;
}

void FolderTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QTreeView::mouseDoubleClickEvent(event);
}

void FolderTreeView::keyPressEvent(QKeyEvent* event) {
  followSelection_ = false;
  const QPersistentModelIndex before = currentIndex();
  QTreeView::keyPressEvent(event);
  if (currentIndex().isValid() && currentIndex() != before) keyboardRest_->start();
}

void FolderTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  // The folder the user is on may have gained subfolders since it was looked into.
  model_->lookAgain(current);
}

void FolderTreeView::wheelEvent(QWheelEvent* event) {
  followSelection_ = false;
  QTreeView::wheelEvent(event);
}

}  // namespace scanroll::ui
