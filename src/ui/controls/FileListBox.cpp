// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/FileListBox.h"

#include <QAbstractListModel>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QItemSelectionModel>
#include <map>
#include <utility>

#include "listing/MatchingFiles.h"
#include "platform/FolderAccess.h"
#include "ui/Pictures.h"
#include "util/PathUtils.h"

namespace scanroll::ui {
namespace {

// Keeps a folder's matching file names in a flat model and reads them anew whenever folder, mask
// or file kinds change. The setters store the new value and call reread, which lists the names,
// drops the kinds not admitted, decides each picture and swaps the result into the model in one
// reset. User selections come back through onSelectionChanged, which stays silent during that
// swap. scanSource copies the present state out for the listing.
bool hasProgramExtension(const std::u16string& name) {
  // A shorter name would make size() - 4 wrap around and substr throw.
  if (name.size() < 4) return false;
  std::u16string ext = name.substr(name.size() - 4);
  for (char16_t& c : ext) {
    // Lowers ASCII letters alone, so "SETUP.EXE" yields ".exe" regardless of locale.
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return ext == u".exe" || ext == u".com" || ext == u".bat" || ext == u".pif";
}

// The system's delimiter between them ("/" on Linux, "\\" on Windows), one
// only after a root ("/", "C:\\").
std::u16string joinPath(const std::u16string& folder, const std::u16string& name) {
  return util::FolderWithDelimiter(folder) + name;
}

// An absolute path without ".", ".." or a trailing delimiter (except the
// root), with the system's delimiter (Qt's own paths use "/" on Windows too):
// a relative one taken from the current folder, on Windows one without its
// drive ("\\x") from the current drive. The empty path stays empty: it names
// no folder.
std::u16string normalFolderPath(const QString& path) {
  if (path.isEmpty()) return {};
  return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
      .toStdU16String();
}
std::u16string normalFolderPath(const std::u16string& path) {
  return normalFolderPath(QString::fromStdU16String(path));
}

}  // namespace

// The names and which picture each one shows.
class FileListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  // Both vectors need the same length: data() indexes `programs_` unchecked with a row of
  // `names_`.
  void setEntries(std::vector<std::u16string> names, std::vector<bool> programs) {
    beginResetModel();
    names_ = std::move(names);
    programs_ = std::move(programs);
    endResetModel();
  }
  const std::vector<std::u16string>& names() const { return names_; }
  bool isProgram(int row) const { return programs_.at(static_cast<std::size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override {
    // Entries have no children, so a valid parent gets zero rows.
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (role == Qt::DisplayRole) return QString::fromStdU16String(names_[row]);
    if (role == Qt::DecorationRole) return programs_[row] ? programIcon_ : fileIcon_;
    return {};
  }

 private:
  std::vector<std::u16string> names_;
  std::vector<bool> programs_;
  QIcon programIcon_{pictureIcon(QStringLiteral("icons/program"))};
  QIcon fileIcon_{pictureIcon(QStringLiteral("icons/file"))};
};

FileListBox::FileListBox(QWidget* parent) : QListView(parent) {
  model_ = new FileListModel(this);
  setModel(model_);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  setIconSize(QSize(16, 16));
  // Sets the folder without reading it; the first reread or showEvent does that.
  folder_ = normalFolderPath(QDir::currentPath());
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &FileListBox::onSelectionChanged);
}

FileListBox::~FileListBox() = default;

bool FileListBox::openFolder(const std::u16string& path, std::u16string* error) {
  // Normalised before comparing, so "/a/b/" and "/a/./b" both count as the open folder "/a/b".
  const std::u16string folder = normalFolderPath(path);
  // Linux names are case-sensitive: "/a/Foto" and "/a/foto" are two folders.
  if (folder == folder_) return true;
  std::u16string reason;
  if (!platform::CanReadFolder(folder, &reason)) {
    if (error) *error = folder + u": " + reason;
    return false;
  }
  folder_ = folder;
  reread();
  return true;
}

void FileListBox::setMask(const std::u16string& mask) {
  if (mask == mask_) return;
  mask_ = mask;
  reread();
}

void FileListBox::setFileKinds(FileKinds kinds) {
  if (kinds == fileKinds_) return;
  fileKinds_ = kinds;
  reread();
}

int FileListBox::count() const { return model_->rowCount(); }

const std::u16string& FileListBox::item(int index) const {
  // An index outside the list throws; the reference holds only until the next reread replaces the
  // names.
  return model_->names().at(static_cast<std::size_t>(index));
}

bool FileListBox::isSelected(int index) const {
  return selectionModel()->isSelected(model_->index(index));
}

int FileListBox::selectedCount() const {
  return static_cast<int>(selectionModel()->selectedRows().size());
}

bool FileListBox::isProgram(int index) const { return model_->isProgram(index); }

listing::ScanSource FileListBox::scanSource() const {
  listing::ScanSource source;
  source.folder = folder_;
  source.mask = mask_;
  source.names = model_->names();
  source.selected.assign(source.names.size(), false);
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    // Both ends of a range are included: with five names and a range from 1 to 3, entries 1, 2 and
    // 3 become true.
    for (int row = range.top(); row <= range.bottom(); ++row) {
      source.selected[static_cast<std::size_t>(row)] = true;
    }
  }
  return source;
}

void FileListBox::reread() {
  const bool hidden = fileKinds_.testFlag(FileKind::Hidden);
  const bool system = fileKinds_.testFlag(FileKind::System);
  std::vector<std::u16string> names = listing::ListMatchingFiles(folder_, mask_, hidden, system);
  if (!fileKinds_.testFlag(FileKind::Normal)) {
    // Without FileKind::Normal only the entries that carry an admitted attribute
    // stay: what the search finds beyond the plain files.
    std::map<std::u16string, int> plain;
    // With no kind admitted at all `plain` stays empty and the loop below keeps nothing, so the
    // list ends up empty.
    if (hidden || system) {
      for (auto& name : listing::ListMatchingFiles(folder_, mask_, false, false)) ++plain[name];
    }
    std::vector<std::u16string> kept;
    for (auto& name : names) {
      auto it = plain.find(name);
      // Each plain occurrence cancels one equal name: from "a", "b", ".c" with "a" and "b" plain,
      // only ".c" is kept. Counting means a name found twice but plain once still stays once.
      if (it != plain.end() && it->second > 0) {
        --it->second;
      } else if (hidden || system) {
        kept.push_back(std::move(name));
      }
    }
    names = std::move(kept);
  }
  std::vector<bool> programs;
  programs.reserve(names.size());
  // Runs after the kinds are sorted out, so that flags and names share their indexes. The execute
  // bit is queried only when the extension does not decide.
  for (const std::u16string& name : names) {
    programs.push_back(hasProgramExtension(name) ||
                       platform::HasExecuteBit(joinPath(folder_, name)));
  }

  // Makes onSelectionChanged ignore whatever the reset does to the selection, which is not the
  // user's doing.
  reading_ = true;
  model_->setEntries(std::move(names), std::move(programs));  // loses the selection
  reading_ = false;
  everRead_ = true;
  // Normally -1 after the reset, so a later selection with a current entry counts as a move, even
  // on the same row as before.
  lastCurrent_ = currentIndex().row();
  emit changed();
}

void FileListBox::onSelectionChanged() {
  if (reading_) return;
  emit userSelectionChanged();
  const int current = currentIndex().row();
  // With 3 recorded, a selection change while row 3 is still current raises userSelectionChanged
  // alone; at row 5 the 5 is stored first, then changed follows.
  if (current != lastCurrent_) {
    lastCurrent_ = current;
    emit changed();
  }
}

void FileListBox::showEvent(QShowEvent* event) {
  QListView::showEvent(event);
  // Skipped when a setter or openFolder has already read the list, and on later showings, so the
  // selection survives hiding.
  if (!everRead_) reread();
}

}  // namespace scanroll::ui
