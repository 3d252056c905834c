// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/MainWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QWindow>

#include "platform/FolderAccess.h"
#include "platform/ProgramInfo.h"
#include "settings/CommandLine.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"
#include "ui/controls/ColumnRuler.h"
#include "ui/controls/ElidedLabel.h"
#include "ui/controls/FileListBox.h"
#include "ui/controls/FilterComboBox.h"
#include "ui/controls/FolderTreeView.h"
#include "ui/controls/PreviewList.h"
#include "ui/dialogs/AboutBox.h"
#include "ui/dialogs/FilterEditorDialog.h"
#include "ui/mainwindow/ListingJob.h"
#include "ui/mainwindow/WindowTestHooks.h"

namespace scanroll::ui {
namespace {

QString toQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// A tree path of the file system; the tree knows no other kind, but an empty
// path (nothing selected) is not one.
bool isFileSystemPath(const std::u16string& path) {
  return !path.empty() && QDir::isAbsolutePath(toQString(path));
}

// The main window is a window to a screen reader, not a filler.
QAccessibleInterface* accessibleMainWindow(const QString& className, QObject* object) {
  if (className != QLatin1String(MainWindow::staticMetaObject.className()) ||
      !object->isWidgetType()) {
    return nullptr;
  }
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

MainWindow::MainWindow(Startup startup, QWidget* parent)
    : QWidget(parent), startup_(std::move(startup)) {
  formats_ = startup_.formats ? *startup_.formats : platform::ReadRegionalFormats();
#if defined(SCANROLL_TEST_HOOKS)
  // The end-to-end test's save answers the save dialog with its file.
  testHooks_ = new WindowTestHooks(
      this, [this] { refresh(); }, [this] { close(); },
      [this](const QString& file) {
        const ExportServices services = exportServices_;
        exportServices_.askFileName = [file](QWidget*, const SaveDialogSetup&) {
          return std::optional<SaveChoice>(SaveChoice(file, SaveFileType::Text));
        };
        saveListingAs(SaveFileType::Text);
        exportServices_ = services;
      });
#endif

  static const bool accessibleAsWindow = [] {
    QAccessible::installFactory(accessibleMainWindow);
    return true;
  }();
  (void)accessibleAsWindow;
  listingJob_ = new ListingJob(this);
  connect(listingJob_, &ListingJob::progressed, this, &MainWindow::onScanProgressed);
  connect(listingJob_, &ListingJob::finished, this, &MainWindow::onScanFinished);
  createControls();
  createActions();
  setUpTabOrder();
  connectHandlers();
  restoreSettings();
  // Activation is told apart from the return from another program: only a
  // window of this program that took the focus makes the next one count.
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
    if (!window || window == windowHandle()) return;
    if (window->type() == Qt::Window || window->type() == Qt::Dialog) otherWindowHadFocus_ = true;
  });
}

MainWindow::~MainWindow() {
  finishScanForClose();
  saveSettings();
}

void MainWindow::holdScans(bool held) { listingJob_->hold(held); }

void MainWindow::setFilterEditor(FilterEditorDialog* editor) { filterEditor_ = editor; }

listing::LaidOutListing MainWindow::shownListing() const { return preview_->all(); }

void MainWindow::connectHandlers() {
  connect(refreshButton_, &QPushButton::clicked, this, &MainWindow::refresh);
  connect(levelsSpin_, &QSpinBox::valueChanged, this, &MainWindow::refresh);
  // One refresh per change of the selected item: the newly checked one.
  connect(sizeUnitButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) refresh();
  });
  connect(fileList_, &FileListBox::userSelectionChanged, this, &MainWindow::refresh);
  connect(fileList_, &FileListBox::changed, this, &MainWindow::onFileListChanged);
  connect(filterCombo_, &FilterComboBox::filterChanged, this, &MainWindow::onFilterChanged);
  connect(folderTree_, &FolderTreeView::folderClicked, this, &MainWindow::onFolderClicked);
  connect(hiddenCheck_, &QCheckBox::toggled, this, &MainWindow::onHiddenToggled);
  connect(systemCheck_, &QCheckBox::toggled, this, &MainWindow::onSystemToggled);
  connect(subfoldersCheck_, &QCheckBox::toggled, this, &MainWindow::onSubfoldersToggled);
  connect(foldersOnlyCheck_, &QCheckBox::toggled, this, &MainWindow::onFolderDisplayToggled);
  connect(indentCheck_, &QCheckBox::toggled, this, &MainWindow::onFolderDisplayToggled);
  for (QCheckBox* box : {nameCheck_, sizeCheck_, dateCheck_, attributesCheck_}) {
    connect(box, &QCheckBox::toggled, this, &MainWindow::onColumnOptionChanged);
  }
  for (QSpinBox* edit : {nameWidthSpin_, sizeWidthSpin_, dateWidthSpin_, attributesWidthSpin_}) {
    connect(edit, &QSpinBox::valueChanged, this, &MainWindow::onColumnOptionChanged);
  }
  connect(editFiltersButton_, &QPushButton::clicked, this, &MainWindow::onEditFiltersClicked);
  connect(saveButton_, &QPushButton::clicked, this, &MainWindow::onSaveClicked);
  connect(copyButton_, &QPushButton::clicked, this, &MainWindow::onCopyClicked);
  connect(aboutButton_, &QPushButton::clicked, this, &MainWindow::onAboutClicked);
  connect(quitButton_, &QPushButton::clicked, this, &MainWindow::onQuitClicked);
  // The tree follows the disk; folders it drops may include the listed one.
  connect(folderTree_->fileSystemModel(), &QAbstractItemModel::rowsRemoved, this,
          &MainWindow::checkForVanishedFolder);
}

// ---- Life cycle ----

void MainWindow::restoreSettings() {
  fileList_->setFileKinds(FileKind::Normal);

  const std::u16string programFile =
      startup_.programFile.empty() ? platform::ProgramFileName() : startup_.programFile;
  const settings::SettingsLocation location = settings::LocateSettingsFile(
      programFile.empty() ? std::u16string(settings::kWindowProgramName) : programFile,
      platform::UserFolderEnvironment::FromProcess());
  state_.programName = location.programName;
  state_.settingsFolder = location.settingsFolder;
  state_.settingsFile = location.settingsFile;
  // A file that cannot be read starts the run with every default; the save
  // at the end then leaves it alone and says why.
  settings::Settings values = settings::LoadSettings(state_.settingsFile).values;
  settings::ApplyCommandLine(startup_.arguments, values);
  // Every handler raised here stops at its guard: the window is neither
  // visible nor active yet, and the entry list does not exist.
  applySettings(values);

  levelsSpin_->setEnabled(state_.walksTree);
  applyFileKinds();
  entries_ = std::make_unique<listing::EntryList>();
  state_.lastWalkMask.clear();
}

void MainWindow::applySettings(const settings::Settings& values) {
  state_.startFolder = values.folder;
  state_.savedListing = values.filename;
  totalsAction_->setChecked(values.totals);
  subtreeTotalsAction_->setChecked(values.totalsWithSubfolders);
  gitIgnoreAction_->setChecked(values.gitIgnore);
  oneFileSystemAction_->setChecked(values.oneFileSystem);
  filterCombo_->setFilter(values.filter);
  filterCombo_->setItemIndex(values.filterIndex);
  fileList_->setMask(filterCombo_->mask());
  hiddenCheck_->setChecked(values.hidden);
  systemCheck_->setChecked(values.system);
  state_.walksTree = values.subfolders;
  subfoldersCheck_->setChecked(values.subfolders);
  levelsSpin_->setValue(values.depthLimit.value_or(settings::kNoDepthLimit));
  foldersOnlyCheck_->setChecked(values.foldersOnly);
  indentCheck_->setChecked(values.indentFolders);
  showSizeMode(values.sizeMode);
  const std::pair<QCheckBox*, QSpinBox*> columns[] = {{nameCheck_, nameWidthSpin_},
                                                      {sizeCheck_, sizeWidthSpin_},
                                                      {dateCheck_, dateWidthSpin_},
                                                      {attributesCheck_, attributesWidthSpin_}};
  const settings::StoredColumn* stored[] = {&values.nameColumn, &values.sizeColumn,
                                            &values.dateColumn, &values.attributesColumn};
  for (std::size_t i = 0; i < std::size(columns); ++i) {
    columns[i].second->setValue(stored[i]->width);
    columns[i].first->setChecked(stored[i]->shown);
  }
}

settings::Settings MainWindow::currentSettings() const {
  settings::Settings values;
  values.folder = state_.pickedFolder ? *state_.pickedFolder : folderTree_->path();
  values.filename = state_.savedListing;
  values.filter = filterCombo_->filter();
  values.filterIndex = filterCombo_->itemIndex();
  values.hidden = hiddenCheck_->isChecked();
  values.system = systemCheck_->isChecked();
  values.subfolders = subfoldersCheck_->isChecked();
  if (levelsSpin_->value() != settings::kNoDepthLimit) values.depthLimit = levelsSpin_->value();
  values.foldersOnly = foldersOnlyCheck_->isChecked();
  values.indentFolders = indentCheck_->isChecked();
  values.sizeMode = currentSizeMode();
  values.nameColumn = {nameCheck_->isChecked(), nameWidthSpin_->value()};
  values.sizeColumn = {sizeCheck_->isChecked(), sizeWidthSpin_->value()};
  values.dateColumn = {dateCheck_->isChecked(), dateWidthSpin_->value()};
  values.attributesColumn = {attributesCheck_->isChecked(), attributesWidthSpin_->value()};
  values.totals = totalsAction_->isChecked();
  values.totalsWithSubfolders = subtreeTotalsAction_->isChecked();
  values.gitIgnore = gitIgnoreAction_->isChecked();
  values.oneFileSystem = oneFileSystemAction_->isChecked();
  return values;
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window restored from the task bar is shown again by the system; only
  // the program's own show runs the sequence. It runs once the window is on
  // the screen, so that a long first walk shows its progress.
  if (event->spontaneous() || showPending_) return;
  keepOnScreen();
  showPending_ = true;
  QMetaObject::invokeMethod(this, &MainWindow::runShowSequence, Qt::QueuedConnection);
}

void MainWindow::runShowSequence() {
  if (!showPending_) return;
  showPending_ = false;
  keepOnScreen();  // now with the frame the window manager put around it
  showFirstListing();
}

void MainWindow::showFirstListing() {
  ruler_->setPixelsPerUserUnit(previewColumnWidth());
  applyAnchors();
  preview_->setFocus();
  if (state_.startFolder.empty() || !folderTree_->setPath(state_.startFolder)) {
    folderTree_->setRoot(FolderTreeRoot::Desktop);
  }
  folderTree_->scrollSelectedIntoView();
  onFolderClicked();
}

bool MainWindow::event(QEvent* event) {
  const bool result = QWidget::event(event);
  if (event->type() == QEvent::WindowActivate) {
    runShowSequence();  // the show sequence comes before the activation
    if (!activatedOnce_ || otherWindowHadFocus_) {
      activatedOnce_ = true;
      otherWindowHadFocus_ = false;
      refreshOnActivation();
    }
  }
  return result;
}

void MainWindow::refreshOnActivation() {
  if (!state_.walksTree) refresh();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (!event->isAccepted()) return;
  if (testHooks_) testHooks_->closing();
  // The scan ends at its threads' current system calls; nothing of it is shown.
  finishScanForClose();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyAnchors();
}

void MainWindow::saveSettings() {
  const settings::SaveResult saved = settings::SaveSettings(state_.settingsFile, currentSettings());
  if (!saved.ok) {
    // The settings of this run are lost; the program ends all the same.
    showError(nullptr, toQString(saved.message));
  }
}

// ---- Handlers ----

void MainWindow::onColumnOptionChanged() {
  // During a walk the entry list is being filled; the walk's own layout
  // follows it and reads the column options then.
  if (!isActiveWindow() || !entries_ || walking_) return;
  fillPreview();
}

void MainWindow::onFolderClicked() {
  const std::u16string path = folderTree_->path();
  state_.pickedFolder = path;
  folderLabel_->setFullText(toQString(path));
  if (isFileSystemPath(path)) {
    std::u16string error;
    if (!fileList_->openFolder(path, &error)) {
      showError(this, toQString(error));
      return;
    }
  }
  refresh();
}

void MainWindow::checkForVanishedFolder() {
  if (vanishedCheckQueued_) return;
  vanishedCheckQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        vanishedCheckQueued_ = false;
        if (!isVisible() || platform::IsExistingFolder(fileList_->folder())) return;
        // A scan of it lists nothing worth waiting for: the refresh after it
        // finds the folder gone.
        if (walking_) {
          refresh();
          return;
        }
        leaveVanishedFolder();
      },
      Qt::QueuedConnection);
}

bool MainWindow::leaveVanishedFolder() {
  const std::u16string shown = fileList_->folder();
  if (platform::IsExistingFolder(shown)) return false;
  leavingVanishedFolder_ = true;
  std::u16string reason;
  platform::CanReadFolder(shown, &reason);
  showError(this, toQString(shown + u": " + reason));
  // The nearest parent that can be opened; the root ("/", "C:/") at the latest.
  QString parent = QDir::fromNativeSeparators(toQString(shown));
  do {
    parent = QFileInfo(parent).path();
  } while (!QDir(parent).isRoot() &&
           !platform::CanReadFolder(QDir::toNativeSeparators(parent).toStdU16String()));
  leavingVanishedFolder_ = false;
  folderTree_->setPath(QDir::toNativeSeparators(parent).toStdU16String());
  onFolderClicked();
  return true;
}

void MainWindow::onFilterChanged() {
  // During a walk lastWalkMask is the mask of the walk before; the one that
  // counts is the mask the running walk lists with.
  const std::u16string& listed = walking_ ? walkMask_ : state_.lastWalkMask;
  if (fileList_->mask() != listed) refresh();
}

void MainWindow::onFileListChanged() {
  if (!state_.walksTree) refresh();
}

void MainWindow::onEditFiltersClicked() {
  if (!filterEditor_) filterEditor_ = new FilterEditorDialog(this);
  std::u16string filter = filterCombo_->filter();
  filterEditor_->editFilter(QCoreApplication::translate("dialogs", "Dateifilter").toStdU16String(),
                            filter);
  filterCombo_->setFilter(filter);
}

void MainWindow::onHiddenToggled() {
  applyFileKinds();
  refresh();
}

void MainWindow::onSystemToggled() {
  applyFileKinds();
  refresh();
}

void MainWindow::applyFileKinds() {
  FileKinds kinds = fileList_->fileKinds();
  kinds.setFlag(FileKind::Hidden, hiddenCheck_->isChecked());
  kinds.setFlag(FileKind::System, systemCheck_->isChecked());
  fileList_->setFileKinds(kinds);
}

void MainWindow::onSubfoldersToggled() {
  state_.walksTree = subfoldersCheck_->isChecked();
  levelsSpin_->setEnabled(state_.walksTree);
  if (!state_.walksTree && foldersOnlyCheck_->isChecked()) {
    // Unchecking raises onFolderDisplayToggled, which refreshes once.
    foldersOnlyCheck_->setChecked(false);
    return;
  }
  refresh();
}

void MainWindow::onFolderDisplayToggled() {
  state_.walksTree = foldersOnlyCheck_->isChecked() || subfoldersCheck_->isChecked();
  refresh();
}

void MainWindow::onSaveClicked() { saveListingAs(std::nullopt); }

void MainWindow::onCopyClicked() { copyListing(this, preview_->lines(), exportServices_); }

void MainWindow::onAboutClicked() { showAboutBox(); }

void MainWindow::onQuitClicked() { close(); }

void MainWindow::showError(QWidget* parent, const QString& message) {
  reportError(exportServices_, parent, message);
}

}  // namespace scanroll::ui
