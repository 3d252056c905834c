#pragma once
// The main window: the browse panel, the display and column options, the
// status line and the command buttons on the top panel, the column ruler and
// the preview below. Every option change ends in a refresh (scan and layout)
// or a re-layout of the listing; the settings file is read when the window is
// created and written when it is destroyed.
#include <QElapsedTimer>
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
#include "ui/ListExport.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace scanroll::ui {

class FilterEditorDialog;
class FilterComboBox;
class PreviewList;
class ColumnRuler;
class FileListBox;
class FolderTreeView;

// The window's state fields besides its controls.
struct HauptFormState {
  std::u16string AppPath;     // settings folder
  std::u16string PrgName;     // program name the settings file is named after
  std::u16string IniName;     // full path of the settings file
  std::u16string SaveName;    // the last saved listing, or empty
  std::u16string LastDir;     // the folder the tree opens when the window is shown
  std::u16string OldMask;     // the mask of the last folder-tree scan
  bool SubDir = false;        // folder-tree mode
  std::int32_t DirCount = 0;  // folders searched by the last scan
};

class THauptForm : public QWidget {
  Q_OBJECT

 public:
  // What the program entry hands to the window.
  struct Startup {
    std::vector<std::u16string> Arguments;  // the command line without the program's name
    // The program file the settings file is named after; empty: the running one.
    std::u16string ProgramFile;
    // The user's regional formats; read here when not given. The program
    // entry reads them before the toolkit adjusts the process locale.
    std::optional<platform::RegionalFormats> Formats;
  };

  explicit THauptForm(Startup startup, QWidget* parent = nullptr);
  ~THauptForm() override;

  // The filter editor that the filter button runs; the program entry creates
  // it right after the window. Without one, the first use creates it.
  void SetFileFilterDialog(FilterEditorDialog* dialog);

  // Replaces the save dialog, error box or clipboard codec of the export
  // buttons (tests).
  void SetExportServices(ExportServices services) { exportServices_ = std::move(services); }

  // State, for tests.
  const HauptFormState& State() const { return state_; }
  const EntryList* Entries() const { return Scanroll.get(); }
  const std::vector<std::u16string>& PreviewLines() const;
  // How many scans and layouts have run since the window was created.
  int ScansRun() const { return scansRun_; }
  int LayoutsRun() const { return layoutsRun_; }
  // True while a folder-tree walk runs (events are dispatched during it).
  bool Walking() const { return walking_; }

 signals:
  // After every layout of the preview.
  void PreviewFilled();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Building the controls at their designed places (FListMainLayout.cpp).
  void CreateControls();
  void ConnectHandlers();
  void SetTabOrder();
  void ApplyAnchors();

  // Life cycle.
  void FormCreate();
  void FormShow();
  void RunPendingShow();
  void FormActivate();
  void FormDestroy();
  void ApplySettings(const settings::Settings& values);
  settings::Settings CurrentSettings() const;

  // Handlers of the controls.
  void ShowBtnClick();
  void ChangeFormatClick();
  void ShellTreeViewClick();
  void FilterComboBoxChange();
  void DirectoryListBoxChange();
  void FilterBtnClick();
  void cbHiddenClick();
  void cbSystemClick();
  void SubDirCBClick();
  void cbShowDirClick();
  void StoreBtnClick();
  void CopyBtnClick();
  void InfoBtnClick();
  void QuitBtnClick();

  // The refresh: the scan, then the layout (FListMainRefresh.cpp).
  void BuildEntryList();
  void FillPreview();
  bool OnFolder(const ScanProgress& progress);
  LayoutOptions CurrentLayoutOptions() const;
  int CurrentLevels() const;
  void SetStatus(const std::u16string& text);
  void BeginBusyCursor();
  void EndBusyCursor();
  int PreviewCharWidth() const;
  // The standard error box (or the one tests put in its place).
  void ShowError(QWidget* parent, const QString& message);

  // Controls, named as in the design.
  QFrame* paTop = nullptr;
  QFrame* paRuler = nullptr;
  ColumnRuler* Ruler = nullptr;
  PreviewList* lbPreview = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* laDirectory = nullptr;
  FolderTreeView* ShellTreeView = nullptr;
  FilterComboBox* filterCombo_ = nullptr;
  FileListBox* ScanrollBox = nullptr;
  QGroupBox* gbDisplay = nullptr;
  QCheckBox* cbHidden = nullptr;
  QCheckBox* cbSystem = nullptr;
  QCheckBox* cbShowDir = nullptr;
  QCheckBox* cbIndent = nullptr;
  QCheckBox* SubDirCB = nullptr;
  QSpinBox* NumLevels = nullptr;
  QLabel* Label4 = nullptr;
  QGroupBox* gbScanroll = nullptr;
  QCheckBox* cbFilename = nullptr;
  QCheckBox* cbFileSize = nullptr;
  QCheckBox* cbFileDate = nullptr;
  QCheckBox* cbFileAttr = nullptr;
  QSpinBox* seFilename = nullptr;
  QSpinBox* seFileSize = nullptr;
  QSpinBox* seFileDate = nullptr;
  QSpinBox* seFileAttr = nullptr;
  QGroupBox* rgSize = nullptr;
  QButtonGroup* rgSizeItems = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* stStatus = nullptr;
  QPushButton* StoreBtn = nullptr;
  QPushButton* CopyBtn = nullptr;
  QPushButton* FilterBtn = nullptr;
  QPushButton* InfoBtn = nullptr;
  QPushButton* QuitBtn = nullptr;
  QPushButton* ShowBtn = nullptr;

  // The designed place of each control of the top panel and the edges it keeps.
  struct AnchoredControl {
    QWidget* Control;
    QRect Design;
    bool Left, Top, Right, Bottom;
  };
  std::vector<AnchoredControl> anchored_;

  FilterEditorDialog* FileFilterDialog = nullptr;
  ExportServices exportServices_;

  HauptFormState state_;
  std::unique_ptr<EntryList> Scanroll;  // made by FormCreate

  Startup startup_;
  platform::RegionalFormats formats_;
  platform::LocalTimeConverter clock_;

  // The walk and what was asked for while it ran.
  bool walking_ = false;
  bool stopWalk_ = false;
  bool refreshPending_ = false;
  bool closeAfterWalk_ = false;
  std::u16string walkMask_;  // the mask of the running build; OldMask once it ends
  QElapsedTimer progressTimer_;

  bool busyCursor_ = false;
  bool showPending_ = false;  // shown, the show sequence not yet run
  // Activation refreshes when the window first becomes the focused window
  // and whenever it takes the focus back from another window of the program.
  bool activatedOnce_ = false;
  bool otherWindowHadFocus_ = false;
  bool closeAfterListing_ = false;  // the end-to-end test's hook
  int scansRun_ = 0;
  int layoutsRun_ = 0;
};

}  // namespace scanroll::ui
