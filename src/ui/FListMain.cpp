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
#include "ui/FileFilterDlg.h"
#include "ui/FilterComboBox.h"
#include "ui/PreviewList.h"
#include "ui/Ruler.h"
#include "ui/ScanrollBox.h"
#include "ui/ShellTreeView.h"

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

void THauptForm::SetFileFilterDialog(TFileFilterDialog* dialog) { FileFilterDialog = dialog; }

const std::vector<std::u16string>& THauptForm::PreviewLines() const { return lbPreview->Lines(); }

void THauptForm::ConnectHandlers() {
  connect(ShowBtn, &QPushButton::clicked, this, &THauptForm::ShowBtnClick);
  connect(NumLevels, &QSpinBox::valueChanged, this, &THauptForm::ShowBtnClick);
  // One refresh per change of the selected item: the newly checked one.
  connect(rgSizeItems, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) ShowBtnClick();
  });
  connect(ScanrollBox, &TScanrollBox::Click, this, &THauptForm::ShowBtnClick);
  connect(ScanrollBox, &TScanrollBox::Change, this, &THauptForm::DirectoryListBoxChange);
  connect(FilterComboBox, &TFilterComboBox::Change, this, &THauptForm::FilterComboBoxChange);
  connect(ShellTreeView, &TShellTreeView::Click, this, &THauptForm::ShellTreeViewClick);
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
  ScanrollBox->SetFileType(ftNormal);

  const std::u16string programFile =
      startup_.ProgramFile.empty() ? platform::ProgramFileName() : startup_.ProgramFile;
  const settings::SettingsLocation location = settings::LocateSettingsFile(
      programFile.empty() ? std::u16string(settings::kWindowProgramName) : programFile,
      platform::UserFolderEnvironment::FromProcess());
  state_.PrgName = location.programName;
  state_.AppPath = location.settingsFolder;
  state_.IniName = location.settingsFile;
  // A file that cannot be read starts the run with every default; the save
  // at the end then leaves it alone and says why.
  settings::Settings values = settings::LoadSettings(state_.IniName).values;
  settings::ApplyCommandLine(startup_.Arguments, values);
  // Every handler raised here stops at its guard: the window is neither
  // visible nor active yet, and the entry list does not exist.
  ApplySettings(values);

  NumLevels->setEnabled(state_.SubDir);
  cbHiddenClick();
  cbSystemClick();
  Scanroll = std::make_unique<listing::EntryList>();
  state_.OldMask.clear();
}

void THauptForm::ApplySettings(const settings::Settings& values) {
  state_.LastDir = values.directory;
  state_.SaveName = values.filename;
  FilterComboBox->SetFilter(values.filter);
  FilterComboBox->SetItemIndex(values.filterIndex);
  ScanrollBox->SetMask(FilterComboBox->Mask());
  cbHidden->setChecked(values.hidden);
  cbSystem->setChecked(values.system);
  state_.SubDir = values.subdirectories;
  SubDirCB->setChecked(values.subdirectories);
  NumLevels->setValue(values.subDirLevels);
  cbShowDir->setChecked(values.onlyDirectories);
  cbIndent->setChecked(values.indentDirectories);
  if (QAbstractButton* item = rgSizeItems->button(values.sizeMode)) {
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
  const settings::StoredColumn* stored[] = {&values.nameCol, &values.sizeCol, &values.timeStampCol,
                                            &values.attributesCol};
  for (std::size_t i = 0; i < std::size(columns); ++i) {
    columns[i].second->setValue(stored[i]->width);
    columns[i].first->setChecked(stored[i]->shown);
  }
}

settings::Settings THauptForm::CurrentSettings() const {
  settings::Settings values;
  values.directory = ShellTreeView->Path();
  values.filename = state_.SaveName;
  values.filter = FilterComboBox->Filter();
  values.filterIndex = FilterComboBox->ItemIndex();
  values.hidden = cbHidden->isChecked();
  values.system = cbSystem->isChecked();
  values.subdirectories = SubDirCB->isChecked();
  values.subDirLevels = NumLevels->value();
  values.onlyDirectories = cbShowDir->isChecked();
  values.indentDirectories = cbIndent->isChecked();
  values.sizeMode = rgSizeItems->checkedId();
  values.nameCol = {cbFilename->isChecked(), seFilename->value()};
  values.sizeCol = {cbFileSize->isChecked(), seFileSize->value()};
  values.timeStampCol = {cbFileDate->isChecked(), seFileDate->value()};
  values.attributesCol = {cbFileAttr->isChecked(), seFileAttr->value()};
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
  Ruler->SetPixelsPerUserUnit(PreviewCharWidth());
  ApplyAnchors();
  lbPreview->setFocus();
  if (state_.LastDir.empty() || !ShellTreeView->SetPath(state_.LastDir)) {
    ShellTreeView->SetRoot(TShellTreeView::rfDesktop);
  }
  ShellTreeView->ScrollSelectedIntoView();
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
  if (!saved.ok) {
    // The settings of this run are lost; the program ends all the same.
    ShowError(nullptr, ToQString(saved.message));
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
  const std::u16string path = ShellTreeView->Path();
  laDirectory->setText(ToQString(path));
  if (IsFileSystemPath(path)) {
    std::u16string error;
    if (!ScanrollBox->ApplyFilePath(path, &error)) {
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
  if (ScanrollBox->Mask() != listed) ShowBtnClick();
}

void THauptForm::DirectoryListBoxChange() {
  if (!state_.SubDir) ShowBtnClick();
}

void THauptForm::FilterBtnClick() {
  if (!FileFilterDialog) FileFilterDialog = new TFileFilterDialog(this);
  std::u16string filter = FilterComboBox->Filter();
  FileFilterDialog->Execute(std::u16string_view(u"Dateifilter"), filter);
  FilterComboBox->SetFilter(filter);
}

void THauptForm::cbHiddenClick() {
  TFileType types = ScanrollBox->FileType();
  types.setFlag(ftHidden, cbHidden->isChecked());
  ScanrollBox->SetFileType(types);
  ShowBtnClick();
}

void THauptForm::cbSystemClick() {
  TFileType types = ScanrollBox->FileType();
  types.setFlag(ftSystem, cbSystem->isChecked());
  ScanrollBox->SetFileType(types);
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
  StoreListing(this, lbPreview->Lines(), state_.SaveName, exportServices_);
}

void THauptForm::CopyBtnClick() { CopyListing(this, lbPreview->Lines(), exportServices_); }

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
