// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the browse panel, the display and column options, the
// status line and the command buttons on the top panel, the column ruler and
// the preview below. Every option change ends in a refresh (scan and layout)
// or a re-layout of the listing; the settings file is read when the window is
// created and written when it is destroyed.
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "listing/EntryList.h"
#include "listing/FolderScan.h"
#include "listing/ListingLayout.h"
#include "platform/LocalTime.h"
#include "platform/RegionalFormats.h"
#include "settings/Settings.h"
#include "ui/export/ListExport.h"
#include "ui/export/PrintLayout.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace scanroll::ui {

class ColumnRuler;
class ElidedLabel;
class FileListBox;
class FilterComboBox;
class FilterEditorDialog;
class FolderTreeView;
class ListingJob;
class WindowTestHooks;
class PreviewList;

// The window's state besides its controls.
struct MainWindowState {
  std::u16string settingsFolder;     // the folder the settings file lives in
  std::u16string programName;        // the name the settings file is named after
  std::u16string settingsFile;       // full path of the settings file
  std::u16string savedListing;       // the file the listing was last saved to, or empty
  std::u16string startFolder;        // the folder the tree opens when the window is shown
  std::u16string lastWalkMask;       // the mask of the last folder-tree scan
  bool walksTree = false;            // folder-tree mode: subfolders or folders only asked for
  std::int32_t foldersSearched = 0;  // by the last scan
  // The tree's folder that the last click (or keyboard rest) acted on: the
  // one the settings file remembers, not a highlight still on its way.
  std::optional<std::u16string> pickedFolder;
};

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // What the program entry hands to the window.
  struct Startup {
    std::vector<std::u16string> arguments;  // the command line without the program's name
    // The program file the settings file is named after; empty: the running one.
    std::u16string programFile;
    // The user's regional formats; read here when not given. The program
    // entry reads them before the toolkit adjusts the process locale.
    std::optional<platform::RegionalFormats> formats;
  };

  explicit MainWindow(Startup startup, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The filter editor that the filter button runs; the program entry creates
  // it right after the window. Without one, the first use creates it.
  void setFilterEditor(FilterEditorDialog* editor);

  // Replaces the save dialog, error box or clipboard codec of the export
  // buttons (tests).
  void setExportServices(ExportServices services) { exportServices_ = std::move(services); }

  // State, for tests.
  const MainWindowState& state() const { return state_; }
  const listing::EntryList* entries() const { return entries_.get(); }
  // The preview's lines and their kinds (kind()[i] of lines()[i]), made
  // anew: the preview makes its lines as they are shown.
  listing::LaidOutListing shownListing() const;
  std::vector<std::u16string> previewLines() const { return shownListing().lines; }
  std::vector<listing::LineKind> previewKinds() const { return shownListing().kinds; }
  // How many scans and layouts have run since the window was created.
  int scansRun() const { return scansRun_; }
  int layoutsRun() const { return layoutsRun_; }
  // True while a scan runs (on a thread of its own; the window's events are
  // handled meanwhile).
  bool isWalking() const { return walking_; }
  // Tests: while held, a scan waits before it starts and at each folder it
  // takes up, until released (a stop still ends it).
  void holdScans(bool held);

 signals:
  // After every layout of the preview.
  void previewFilled();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Building the controls at their designed places (MainWindowLayout.cpp).
  void createControls();
  // Moves the columns' width boxes clear of their check boxes' captions.
  void fitColumnWidthBoxes();
  void connectHandlers();
  void setUpTabOrder();
  // Accessible names where no caption gives one.
  void nameControls();
  void applyAnchors();
  // Places the window wholly inside the available area of its screen,
  // moved in and shrunk there only where it does not fit as designed.
  void keepOnScreen();
  // The least window size at which every control of the top panel stays whole.
  QSize leastWindowSize() const;
  // The preview's context menu and the window's shortcuts (MainWindowActions.cpp).
  void createActions();

  // Life cycle.
  void restoreSettings();
  void runShowSequence();
  void showFirstListing();
  void refreshOnActivation();
  void saveSettings();
  void applySettings(const settings::Settings& values);
  settings::Settings currentSettings() const;

  // Handlers of the controls.
  void onColumnOptionChanged();
  void onFolderClicked();
  void onFilterChanged();
  void onFileListChanged();
  void onEditFiltersClicked();
  void onHiddenToggled();
  void onSystemToggled();
  void onSubfoldersToggled();
  void onFolderDisplayToggled();
  void onSaveClicked();
  void onCopyClicked();
  void onAboutClicked();
  void onQuitClicked();
  void onPrintTriggered();
  void onTotalsToggled();
  void onSubtreeTotalsToggled();
  void onSavePdfTriggered();
  void onSaveCsvTriggered();
  void onSaveHtmlTriggered();
  void saveListingAs(std::optional<SaveFileType> type);
  // The hidden and system boxes into the file list's kinds of file.
  void applyFileKinds();
  // When the listed folder no longer exists: the error box of a folder that
  // cannot be opened, then the tree moves to the nearest parent that can be
  // and acts on it. True when it had to.
  bool leaveVanishedFolder();
  // Looks for a vanished folder once the events at hand are done (the tree
  // saw folders go).
  void checkForVanishedFolder();

  // The refresh: the scan, then the layout (MainWindowRefresh.cpp).
  void refresh();
  void startScan();
  void onScanProgressed(std::int32_t foldersSearched, quint64 entriesFound);
  void onScanFinished();
  // Closing: the scan stops and its thread is joined.
  void finishScanForClose();
  void fillPreview();
  // Every action that reads the listing is enabled exactly while no scan
  // runs: the buttons, the menu entries and their shortcuts alike.
  void updateListingActions();
  // The status line, told to a screen reader once a listing has ended.
  void announceStatus();
  listing::LayoutOptions currentLayoutOptions() const;
  // The levels box: none when it says -1 (every level) or holds no number.
  std::optional<int> currentDepthLimit() const;
  // The size unit group: NoneChosen while no item is checked.
  listing::SizeMode currentSizeMode() const;
  void showSizeMode(listing::SizeMode mode);
  void setStatus(const std::u16string& text);
  void beginBusyCursor();
  void endBusyCursor();
  int previewColumnWidth() const;
  // The standard error box (or the one tests put in its place).
  void showError(QWidget* parent, const QString& message);

  // The window's three bands.
  QFrame* topPanel_ = nullptr;
  QFrame* rulerPanel_ = nullptr;
  ColumnRuler* ruler_ = nullptr;
  PreviewList* preview_ = nullptr;
  // The browse panel.
  QLabel* folderCaption_ = nullptr;
  ElidedLabel* folderLabel_ = nullptr;
  FolderTreeView* folderTree_ = nullptr;
  FilterComboBox* filterCombo_ = nullptr;
  FileListBox* fileList_ = nullptr;
  // What is listed.
  QGroupBox* displayGroup_ = nullptr;
  QCheckBox* hiddenCheck_ = nullptr;
  QCheckBox* systemCheck_ = nullptr;
  QCheckBox* foldersOnlyCheck_ = nullptr;
  QCheckBox* indentCheck_ = nullptr;
  QCheckBox* subfoldersCheck_ = nullptr;
  QSpinBox* levelsSpin_ = nullptr;
  QLabel* levelsCaption_ = nullptr;
  // The columns of a file line and the size unit.
  QGroupBox* columnsGroup_ = nullptr;
  QCheckBox* nameCheck_ = nullptr;
  QCheckBox* sizeCheck_ = nullptr;
  QCheckBox* dateCheck_ = nullptr;
  QCheckBox* attributesCheck_ = nullptr;
  QSpinBox* nameWidthSpin_ = nullptr;
  QSpinBox* sizeWidthSpin_ = nullptr;
  QSpinBox* dateWidthSpin_ = nullptr;
  QSpinBox* attributesWidthSpin_ = nullptr;
  QGroupBox* sizeUnitGroup_ = nullptr;
  QButtonGroup* sizeUnitButtons_ = nullptr;  // ids: the values of listing::SizeMode
  // Status and commands.
  QLabel* statusCaption_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QPushButton* editFiltersButton_ = nullptr;
  QPushButton* aboutButton_ = nullptr;
  QPushButton* quitButton_ = nullptr;
  QPushButton* refreshButton_ = nullptr;
  // The preview's context menu; the window's shortcuts.
  QAction* printAction_ = nullptr;
  QAction* savePdfAction_ = nullptr;
  QAction* saveCsvAction_ = nullptr;
  QAction* saveHtmlAction_ = nullptr;
  QAction* totalsAction_ = nullptr;  // "Summen je Verzeichnis", stored as Totals
  // "Summen mit Unterverzeichnissen", stored as TotalsWithSubfolders.
  QAction* subtreeTotalsAction_ = nullptr;
  // What the walk leaves out: what git ignores (GitIgnore), other file
  // systems (OneFileSystem). A change walks anew.
  QAction* gitIgnoreAction_ = nullptr;
  QAction* oneFileSystemAction_ = nullptr;
  QAction* copyAction_ = nullptr;
  QAction* saveAction_ = nullptr;

  // The designed place of each control of the top panel and the edges it keeps.
  struct AnchoredControl {
    QWidget* control;
    QRect designed;
    bool left, top, right, bottom;
  };
  std::vector<AnchoredControl> anchored_;

  FilterEditorDialog* filterEditor_ = nullptr;
  ExportServices exportServices_;

  MainWindowState state_;
  std::unique_ptr<listing::EntryList> entries_;  // made by restoreSettings
  std::u16string listedFolder_;                  // the folder of the last scan
  std::u16string listedAt_;                      // its date and time, as the region writes them
  platform::FileTime listedTime_;                // the same, as the system's time
  bool walkCountedFiles_ = false;                // the entries of folders hold their files' counts

  Startup startup_;
  platform::RegionalFormats formats_;

  // The scan and what was asked for while it ran.
  ListingJob* listingJob_ = nullptr;
  bool walking_ = false;
  bool refreshPending_ = false;   // the running scan was stopped for a new one
  std::u16string walkMask_;       // the mask of the running scan; lastWalkMask once it ends
  std::u16string scannedFolder_;  // the folder of the running scan

  bool leavingVanishedFolder_ = false;  // its error box is open
  bool vanishedCheckQueued_ = false;

  bool busyCursor_ = false;
  bool showPending_ = false;  // shown, the show sequence not yet run
  // Activation refreshes when the window first becomes the focused window
  // and whenever it takes the focus back from another window of the program.
  bool activatedOnce_ = false;
  bool otherWindowHadFocus_ = false;
  WindowTestHooks* testHooks_ = nullptr;  // test builds only
  int scansRun_ = 0;
  int layoutsRun_ = 0;
};

}  // namespace scanroll::ui
