/*
 * Shows one folder's matching files in a list view, each with a program or file picture. A changed
 * folder, mask or file type leads to Update, which reads the folder, hands names and flags to the
 * model and raises Change. User clicks come the other way, from the selection model through
 * SelectionChanged to Click and perhaps Change. The reading_ flag keeps a re-read from looking
 * like a click, and the first read waits for the first showing unless something asks for it
 * sooner.
 */
#include "ui/ScanrollBox.h"

#include <QAbstractListModel>
#include <QDir>
#include <QIcon>
#include <QItemSelectionModel>
#include <map>
#include <utility>

#include "platform/FolderAccess.h"

// The pictures live in this static library's resources, which the linker
// keeps only when something refers to them.
static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace scanroll::ui {
namespace {

// Folds only A to Z, so "SETUP.EXE" matches through ".exe"; a name under four characters cannot
// hold such an ending.
bool HasProgramExtension(const std::u16string& name) {
  if (name.size() < 4) return false;
  std::u16string ext = name.substr(name.size() - 4);
  for (char16_t& c : ext) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return ext == u".exe" || ext == u".com" || ext == u".bat" || ext == u".pif";
}

std::u16string JoinPath(const std::u16string& directory, const std::u16string& name) {
  return directory == u"/" ? u"/" + name : directory + u"/" + name;
}

// An absolute path without ".", ".." or a trailing "/" (except the root).
// The empty path stays empty: it names no folder.
std::u16string NormalFolderPath(const std::u16string& path) {
  // Without this return, resolving the empty path would yield the current folder.
  if (path.empty()) return {};
  QString text = QString::fromStdU16String(path);
  // A relative path counts from the process's current folder: "../b" in "/home/a" ends as
  // "/home/b".
  if (!QDir::isAbsolutePath(text)) text = QDir::current().absoluteFilePath(text);
  return QDir::cleanPath(text).toStdU16String();
}

}  // namespace

// The names and which picture each one shows.
class FileListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  void SetEntries(std::vector<std::u16string> names, std::vector<bool> programs) {
    // Both vectors change inside one reset, so views never see names paired with old flags. They
    // must have equal length, since data() indexes both by the same row without a check.
    beginResetModel();
    names_ = std::move(names);
    programs_ = std::move(programs);
    endResetModel();
  }
  const std::vector<std::u16string>& Names() const { return names_; }
  bool IsProgram(int row) const { return programs_.at(static_cast<std::size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override {
    // A flat list: entries have no children, so a valid parent has zero rows.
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
  QIcon programIcon_{QStringLiteral(":/icons/program.svg")};
  QIcon fileIcon_{QStringLiteral(":/icons/file.svg")};
};

TScanrollBox::TScanrollBox(QWidget* parent) : QListView(parent) {
  // Must precede the model, whose icon members refer to these resources.
  InitIconResources();
  model_ = new FileListModel(this);
  setModel(model_);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  setIconSize(QSize(16, 16));
  directory_ = QDir::cleanPath(QDir::currentPath()).toStdU16String();
  // Connected after setModel, which gives the view a new selection model.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TScanrollBox::SelectionChanged);
}

TScanrollBox::~TScanrollBox() = default;

bool TScanrollBox::ApplyFilePath(const std::u16string& path, std::u16string* error) {
  const std::u16string folder = NormalFolderPath(path);
  // Linux names are case-sensitive: "/a/Foto" and "/a/foto" are two folders.
  if (folder == directory_) return true;
  std::u16string reason;
  // Tested before anything is assigned, so a refusal leaves folder, list and selection alone.
  if (!platform::CanReadFolder(folder, &reason)) {
    if (error) *error = folder + u": " + reason;
    return false;
  }
  directory_ = folder;
  Update();
  return true;
}

void TScanrollBox::SetMask(const std::u16string& mask) {
  if (mask == mask_) return;
  mask_ = mask;
  Update();
}

void TScanrollBox::SetFileType(TFileType fileType) {
  if (fileType == fileType_) return;
  fileType_ = fileType;
  Update();
}

int TScanrollBox::Count() const { return model_->rowCount(); }

const std::u16string& TScanrollBox::Item(int index) const {
  // Throws std::out_of_range for a bad index, negative ones included. The reference holds only
  // until the next re-read.
  return model_->Names().at(static_cast<std::size_t>(index));
}

bool TScanrollBox::IsSelected(int index) const {
  return selectionModel()->isSelected(model_->index(index));
}

int TScanrollBox::SelCount() const {
  return static_cast<int>(selectionModel()->selectedRows().size());
}

bool TScanrollBox::IsProgram(int index) const { return model_->IsProgram(index); }

listing::FileListState TScanrollBox::State() const {
  listing::FileListState state;
  state.directory = directory_;
  state.mask = mask_;
  state.items = model_->Names();
  // One flag per name, then each selected range is spread over its rows: a range from 2 to 4 sets
  // flags 2, 3 and 4.
  state.selected.assign(state.items.size(), false);
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) {
      state.selected[static_cast<std::size_t>(row)] = true;
    }
  }
  return state;
}

void TScanrollBox::Update() {
  const bool hidden = fileType_.testFlag(ftHidden);
  const bool system = fileType_.testFlag(ftSystem);
  std::vector<std::u16string> names = listing::ReadFileList(directory_, mask_, hidden, system);
  if (!fileType_.testFlag(ftNormal)) {
    // Without ftNormal only the entries that carry an admitted attribute
    // stay: what the search finds beyond the plain files.
    std::map<std::u16string, int> plain;
    // A second, plain-only read is subtracted from the first by count. If the first gives a, b, b
    // and the second a, b, one b stays. With no attribute admitted the read is skipped and the
    // list ends empty.
    if (hidden || system) {
      for (auto& name : listing::ReadFileList(directory_, mask_, false, false)) ++plain[name];
    }
    std::vector<std::u16string> kept;
    for (auto& name : names) {
      auto it = plain.find(name);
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
  for (const std::u16string& name : names) {
    // The extension is tested first, so the file system is asked only about the other names.
    programs.push_back(HasProgramExtension(name) ||
                       platform::HasExecuteBit(JoinPath(directory_, name)));
  }

  reading_ = true;
  model_->SetEntries(std::move(names), std::move(programs));  // loses the selection
  reading_ = false;
  everRead_ = true;
  // The reset leaves no current entry, so this is normally -1 and a click on the same row as
  // before raises Change again.
  lastCurrent_ = currentIndex().row();
  emit Change();
}

void TScanrollBox::SelectionChanged() {
  if (reading_) return;
  emit Click();
  // Read after Click, because a handler may have called Update; lastCurrent_ then already matches
  // and Change is not raised twice.
  const int current = currentIndex().row();
  if (current != lastCurrent_) {
    lastCurrent_ = current;
    emit Change();
  }
}

void TScanrollBox::showEvent(QShowEvent* event) {
  QListView::showEvent(event);
  // Showing the widget again keeps the list and its selection.
  if (!everRead_) Update();
}

}  // namespace scanroll::ui
