// The refresh of the listing: the scan into the entry list, then the layout
// into the preview, with the busy cursor from the one to the other. A folder
// tree walk dispatches the window's events once per folder; what they ask
// for meanwhile waits until the walk has ended.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>

#include "ui/FListMain.h"
#include "ui/FileListBox.h"
#include "ui/PreviewList.h"

namespace scanroll::ui {
namespace {

constexpr qint64 kProgressIntervalMs = 100;  // the status line at most ten times a second
constexpr std::u16string_view kStoppedNote = u"Suche abgebrochen";

// The hidden and system boxes, read anew in every folder of a walk.
class CheckBoxScanOptions final : public ScanOptionSource {
 public:
  CheckBoxScanOptions(const QCheckBox* hidden, const QCheckBox* system)
      : hidden_(hidden), system_(system) {}
  bool Hidden() const override { return hidden_->isChecked(); }
  bool System() const override { return system_->isChecked(); }

 private:
  const QCheckBox* hidden_;
  const QCheckBox* system_;
};

// The integer in a spin edit's text, or `fallback` when the text is empty or
// not a number (the user may be typing).
int SpinText(const QSpinBox* edit, int fallback) {
  bool ok = false;
  const int value = edit->cleanText().trimmed().toInt(&ok);
  return ok ? value : fallback;
}

// A column width: empty or non-numeric text reads as 1; held to 1 ... 99.
int ColumnWidth(const QSpinBox* edit) {
  return std::clamp(SpinText(edit, settings::kMinColumnWidth), settings::kMinColumnWidth,
                    settings::kMaxColumnWidth);
}

}  // namespace

void THauptForm::ShowBtnClick() {
  if (!isVisible() || !Scanroll) return;
  if (walking_) {
    // Runs once when the walk has ended; never inside it.
    refreshPending_ = true;
    return;
  }
  do {
    refreshPending_ = false;
    BuildEntryList();
  } while (refreshPending_ && !closeAfterWalk_);
  if (closeAfterWalk_) {
    closeAfterWalk_ = false;
    EndBusyCursor();
    close();
    return;
  }
  FillPreview();
}

void THauptForm::BuildEntryList() {
  BeginBusyCursor();
  ++scansRun_;
  state_.DirCount = 0;
  SetStatus(std::u16string());

  const CheckBoxScanOptions options(cbHidden, cbSystem);
  ScanRequest request;
  request.FileList = ScanrollBox->state();
  request.SubDir = state_.SubDir;
  request.FoldersOnly = cbShowDir->isChecked();
  request.Levels = CurrentLevels();
  request.Options = &options;
  request.OnFolder = [this](const ScanProgress& progress) { return OnFolder(progress); };

  walking_ = true;
  walkMask_ = request.FileList.Mask;
  stopWalk_ = false;
  progressTimer_.start();
  qApp->installEventFilter(this);
  const ScanResult result = scanroll::BuildEntryList(request, *Scanroll);
  qApp->removeEventFilter(this);
  walking_ = false;

  state_.DirCount = result.DirCount;
  if (result.TreeWalk) state_.OldMask = request.FileList.Mask;
  std::u16string status = result.Status;
  if (result.Stopped) status += u"\r\n" + std::u16string(kStoppedNote);
  SetStatus(status);
}

bool THauptForm::OnFolder(const ScanProgress& progress) {
  QCoreApplication::processEvents();
  if (progressTimer_.elapsed() >= kProgressIntervalMs) {
    SetStatus(StatusText(progress.FoldersSearched, progress.EntriesFound));
    progressTimer_.restart();
  }
  return !stopWalk_;
}

bool THauptForm::eventFilter(QObject* watched, QEvent* event) {
  // Esc stops a walk, whichever control of this window has the focus; in a
  // dialog opened meanwhile it keeps its own meaning.
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (walking_ && event->type() == QEvent::KeyPress && widget && widget->window() == this &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    stopWalk_ = true;
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void THauptForm::FillPreview() {
  ++layoutsRun_;
  LayoutContext context{formats_, &clock_};
  lbPreview->setLines(scanroll::FillPreview(*Scanroll, CurrentLayoutOptions(), context));
  EndBusyCursor();
  emit PreviewFilled();
  if (closeAfterListing_) {
    closeAfterListing_ = false;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
}

LayoutOptions THauptForm::CurrentLayoutOptions() const {
  LayoutOptions options;
  options.Indent = cbIndent->isChecked();
  options.FoldersOnly = cbShowDir->isChecked();
  options.Name = {cbFilename->isChecked(), ColumnWidth(seFilename)};
  options.Size = {cbFileSize->isChecked(), ColumnWidth(seFileSize)};
  options.Date = {cbFileDate->isChecked(), ColumnWidth(seFileDate)};
  options.Attributes = {cbFileAttr->isChecked(), ColumnWidth(seFileAttr)};
  options.SizeItem = rgSizeItems->checkedId();  // -1 when none: binary
  return options;
}

int THauptForm::CurrentLevels() const { return SpinText(NumLevels, -1); }

void THauptForm::SetStatus(const std::u16string& text) {
  QString shown(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  stStatus->setText(shown);
}

void THauptForm::BeginBusyCursor() {
  if (busyCursor_) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  busyCursor_ = true;
}

void THauptForm::EndBusyCursor() {
  if (!busyCursor_) return;
  QGuiApplication::restoreOverrideCursor();
  busyCursor_ = false;
}

int THauptForm::PreviewCharWidth() const { return lbPreview->columnWidth(); }

}  // namespace scanroll::ui
