#include "ui/FListMain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QWindow>
#include <cstdlib>
#include <string_view>

#include "platform/ProgramInfo.h"
#include "settings/CommandLine.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"
#include "ui/AboutBox.h"
#include "ui/ColumnRuler.h"
#include "ui/FileListBox.h"
#include "ui/FilterComboBox.h"
#include "ui/FilterEditorDialog.h"
#include "ui/FolderTreeView.h"
#include "ui/PreviewList.h"

namespace scanroll::ui {
namespace {

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// A tree path of the file system; the tree knows no other kind, but an empty
// path (nothing selected) is not one.
bool IsFileSystemPath(const std::u16string& path) { return !path.empty() && path.front() == u'/'; }

}  // namespace

THauptForm::THauptForm(Startup startup, QWidget* parent)
    : QWidget(parent), startup_(std::move(startup)) {
  formats_ = startup_.Formats ? *startup_.Formats : platform::ReadRegionalFormats();
  // The end-to-end test closes the window, as the user would, once the first
  // listing is shown.
  const char* hook = std::getenv("SCANROLL_TEST_CLOSE_AFTER_LISTING");
  closeAfterListing_ = hook && *hook && std::string_view(hook) != "0";

  CreateControls();
  SetTabOrder();
  ConnectHandlers();
  FormCreate();
  // Activation is told apart from the return from another program: only a
  // window of this program that took the focus makes the next one count.
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
    if (!window || window == windowHandle()) return;
    if (window->type() == Qt::Window || window->type() == Qt::Dialog) otherWindowHadFocus_ = true;
  });
}

THauptForm::~THauptForm() { FormDestroy(); }

void THauptForm::SetFileFilterDialog(FilterEditorDialog* dialog) { FileFilterDialog = dialog; }

const std::vector<std::u16string>& THauptForm::PreviewLines() const { return lbPreview->lines(); }

void THauptForm::ConnectHandlers() {
  connect(ShowBtn, &QPushButton::clicked, this, &THauptForm::ShowBtnClick);
  connect(NumLevels, &QSpinBox::valueChanged, this, &THauptForm::ShowBtnClick);
  // One refresh per change of the selected item: the newly checked one.
  connect(rgSizeItems, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) ShowBtnClick();
  });
  connect(ScanrollBox, &FileListBox::userSelectionChanged, this, &THauptForm::ShowBtnClick);
  connect(ScanrollBox, &FileListBox::changed, this, &THauptForm::DirectoryListBoxChange);
  connect(filterCombo_, &FilterComboBox::filterChanged, this, &THauptForm::FilterComboBoxChange);
  connect(ShellTreeView, &FolderTreeView::folderClicked, this, &THauptForm::ShellTreeViewClick);
  connect(cbHidden, &QCheckBox::toggled, this, &THauptForm::cbHiddenClick);
  connect(cbSystem, &QCheckBox::toggled, this, &THauptForm::cbSystemClick);
  connect(SubDirCB, &QCheckBox::toggled, this, &THauptForm::SubDirCBClick);
  connect(cbShowDir, &QCheckBox::toggled, this, &THauptForm::cbShowDirClick);
  connect(cbIndent, &QCheckBox::toggled, this, &THauptForm::cbShowDirClick);
  for (QCheckBox* box : {cbFilename, cbFileSize, cbFileDate, cbFileAttr}) {
    connect(box, &QCheckBox::toggled, this, &THauptForm::ChangeFormatClick);
  }
  for (QSpinBox* edit : {seFilename, seFileSize, seFileDate, seFileAttr}) {
    connect(edit, &QSpinBox::valueChanged, this, &THauptForm::ChangeFormatClick);
  }
  connect(FilterBtn, &QPushButton::clicked, this, &THauptForm::FilterBtnClick);
  connect(StoreBtn, &QPushButton::clicked, this, &THauptForm::StoreBtnClick);
  connect(CopyBtn, &QPushButton::clicked, this, &THauptForm::CopyBtnClick);
  connect(InfoBtn, &QPushButton::clicked, this, &THauptForm::InfoBtnClick);
  connect(QuitBtn, &QPushButton::clicked, this, &THauptForm::QuitBtnClick);
}

// ---- Life cycle ----

void THauptForm::FormCreate() {
  ScanrollBox->setFileKinds(FileKind::Normal);

  const std::u16string programFile =
      startup_.ProgramFile.empty() ? platform::ProgramFileName() : startup_.ProgramFile;
  const settings::SettingsLocation location = settings::LocateSettingsFile(
      programFile.empty() ? std::u16string(settings::kWindowProgramName) : programFile,
      WinShell::ShellEnvironment::FromProcess());
  state_.PrgName = location.PrgName;
  state_.AppPath = location.AppPath;
  state_.IniName = location.IniName;
  // A file that cannot be read starts the run with every default; the save
  // at the end then leaves it alone and says why.
  settings::Settings values = settings::LoadSettings(state_.IniName).Values;
  settings::ApplyCommandLine(startup_.Arguments, values);
  // Every handler raised here stops at its guard: the window is neither
  // visible nor active yet, and the entry list does not exist.
  ApplySettings(values);

  NumLevels->setEnabled(state_.SubDir);
  cbHiddenClick();
  cbSystemClick();
  Scanroll = std::make_unique<EntryList>();
  state_.OldMask.clear();
}

void THauptForm::ApplySettings(const settings::Settings& values) {
  state_.LastDir = values.Directory;
  state_.SaveName = values.Filename;
  filterCombo_->setFilter(values.Filter);
  filterCombo_->setItemIndex(values.FilterIndex);
  ScanrollBox->setMask(filterCombo_->mask());
  cbHidden->setChecked(values.Hidden);
  cbSystem->setChecked(values.System);
  state_.SubDir = values.Subdirectories;
  SubDirCB->setChecked(values.Subdirectories);
  NumLevels->setValue(values.SubDirLevels);
  cbShowDir->setChecked(values.OnlyDirectories);
  cbIndent->setChecked(values.IndentDirectories);
  if (QAbstractButton* item = rgSizeItems->button(values.SizeMode)) {
    item->setChecked(true);
  } else if (QAbstractButton* checked = rgSizeItems->checkedButton()) {
    // No item: an exclusive group does not let its last checked item go.
    rgSizeItems->setExclusive(false);
    checked->setChecked(false);
    rgSizeItems->setExclusive(true);
  }
  const std::pair<QCheckBox*, QSpinBox*> columns[] = {{cbFilename, seFilename},
                                                      {cbFileSize, seFileSize},
                                                      {cbFileDate, seFileDate},
                                                      {cbFileAttr, seFileAttr}};
  const ColumnOption* stored[] = {&values.NameCol, &values.SizeCol, &values.TimeStampCol,
                                  &values.AttributesCol};
  for (std::size_t i = 0; i < std::size(columns); ++i) {
    columns[i].second->setValue(stored[i]->Width);
    columns[i].first->setChecked(stored[i]->Shown);
  }
}

settings::Settings THauptForm::CurrentSettings() const {
  settings::Settings values;
  values.Directory = ShellTreeView->path();
  values.Filename = state_.SaveName;
  values.Filter = filterCombo_->filter();
  values.FilterIndex = filterCombo_->itemIndex();
  values.Hidden = cbHidden->isChecked();
  values.System = cbSystem->isChecked();
  values.Subdirectories = SubDirCB->isChecked();
  values.SubDirLevels = NumLevels->value();
  values.OnlyDirectories = cbShowDir->isChecked();
  values.IndentDirectories = cbIndent->isChecked();
  values.SizeMode = rgSizeItems->checkedId();
  values.NameCol = {cbFilename->isChecked(), seFilename->value()};
  values.SizeCol = {cbFileSize->isChecked(), seFileSize->value()};
  values.TimeStampCol = {cbFileDate->isChecked(), seFileDate->value()};
  values.AttributesCol = {cbFileAttr->isChecked(), seFileAttr->value()};
  return values;
}

void THauptForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window restored from the task bar is shown again by the system; only
  // the program's own show runs the sequence. It runs once the window is on
  // the screen, so that a long first walk shows its progress.
  if (event->spontaneous() || showPending_) return;
  showPending_ = true;
  QMetaObject::invokeMethod(this, &THauptForm::RunPendingShow, Qt::QueuedConnection);
}

void THauptForm::RunPendingShow() {
  if (!showPending_) return;
  showPending_ = false;
  FormShow();
}

void THauptForm::FormShow() {
  Ruler->setPixelsPerUserUnit(PreviewCharWidth());
  ApplyAnchors();
  lbPreview->setFocus();
  if (state_.LastDir.empty() || !ShellTreeView->setPath(state_.LastDir)) {
    ShellTreeView->setRoot(FolderTreeRoot::Desktop);
  }
  ShellTreeView->scrollSelectedIntoView();
  ShellTreeViewClick();
}

bool THauptForm::event(QEvent* event) {
  const bool result = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate) {
    RunPendingShow();  // the show sequence comes before the activation
    if (!activatedOnce_ || otherWindowHadFocus_) {
      activatedOnce_ = true;
      otherWindowHadFocus_ = false;
      FormActivate();
    }
  }
  return result;
}

void THauptForm::FormActivate() {
  if (!state_.SubDir) ShowBtnClick();
}

void THauptForm::closeEvent(QCloseEvent* event) {
  if (walking_) {
    // The walk ends at the next folder; the window then closes as usual.
    stopWalk_ = true;
    closeAfterWalk_ = true;
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void THauptForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyAnchors();
}

void THauptForm::FormDestroy() {
  const settings::SaveResult saved = settings::SaveSettings(state_.IniName, CurrentSettings());
  if (!saved.Ok) {
    // The settings of this run are lost; the program ends all the same.
    ShowError(nullptr, ToQString(saved.Message));
  }
}

// ---- Handlers ----

void THauptForm::ChangeFormatClick() {
  // During a walk the entry list is being filled; the walk's own layout
  // follows it and reads the column options then.
  if (!isActiveWindow() || !Scanroll || walking_) return;
  FillPreview();
}

void THauptForm::ShellTreeViewClick() {
  const std::u16string path = ShellTreeView->path();
  laDirectory->setText(ToQString(path));
  if (IsFileSystemPath(path)) {
    std::u16string error;
    if (!ScanrollBox->openFolder(path, &error)) {
      ShowError(this, ToQString(error));
      return;
    }
  }
  ShowBtnClick();
}

void THauptForm::FilterComboBoxChange() {
  // During a walk OldMask is the mask of the walk before; the one that counts
  // is the mask the running walk lists with.
  const std::u16string& listed = walking_ ? walkMask_ : state_.OldMask;
  if (ScanrollBox->mask() != listed) ShowBtnClick();
}

void THauptForm::DirectoryListBoxChange() {
  if (!state_.SubDir) ShowBtnClick();
}

void THauptForm::FilterBtnClick() {
  if (!FileFilterDialog) FileFilterDialog = new FilterEditorDialog(this);
  std::u16string filter = filterCombo_->filter();
  FileFilterDialog->editFilter(std::u16string_view(u"Dateifilter"), filter);
  filterCombo_->setFilter(filter);
}

void THauptForm::cbHiddenClick() {
  FileKinds types = ScanrollBox->fileKinds();
  types.setFlag(FileKind::Hidden, cbHidden->isChecked());
  ScanrollBox->setFileKinds(types);
  ShowBtnClick();
}

void THauptForm::cbSystemClick() {
  FileKinds types = ScanrollBox->fileKinds();
  types.setFlag(FileKind::System, cbSystem->isChecked());
  ScanrollBox->setFileKinds(types);
  ShowBtnClick();
}

void THauptForm::SubDirCBClick() {
  state_.SubDir = SubDirCB->isChecked();
  NumLevels->setEnabled(state_.SubDir);
  if (!state_.SubDir && cbShowDir->isChecked()) {
    // Unchecking raises cbShowDirClick, which refreshes once.
    cbShowDir->setChecked(false);
    return;
  }
  ShowBtnClick();
}

void THauptForm::cbShowDirClick() {
  state_.SubDir = cbShowDir->isChecked() || SubDirCB->isChecked();
  ShowBtnClick();
}

void THauptForm::StoreBtnClick() {
  StoreListing(this, lbPreview->lines(), state_.SaveName, exportServices_);
}

void THauptForm::CopyBtnClick() { CopyListing(this, lbPreview->lines(), exportServices_); }

void THauptForm::InfoBtnClick() { ShowAboutBox(); }

void THauptForm::QuitBtnClick() { close(); }

void THauptForm::ShowError(QWidget* parent, const QString& message) {
  if (exportServices_.ReportError) {
    exportServices_.ReportError(parent, message);
  } else {
    ShowExportError(parent, message);
  }
}

}  // namespace scanroll::ui
