// SPDX-License-Identifier: GPL-3.0-or-later
// The refresh of the listing: the scan into the entry list, then the layout
// into the preview, with the busy cursor from the one to the other. A folder
// tree walk dispatches the window's events once per folder; what they ask
// for meanwhile waits until the walk has ended.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>

#include "listing/ScanCounts.h"
#include "platform/DateTimeFormat.h"
#include "platform/Processors.h"
#include "ui/controls/FileListBox.h"
#include "ui/controls/PreviewList.h"
#include "ui/mainwindow/MainWindow.h"

namespace scanroll::ui {
namespace {

constexpr qint64 kProgressIntervalMs = 100;  // the status line at most ten times a second

// The hidden and system boxes, read anew in every folder of a walk.
class CheckBoxScanOptions final : public listing::ScanOptionSource {
 public:
  CheckBoxScanOptions(const QCheckBox* hidden, const QCheckBox* system)
      : hidden_(hidden), system_(system) {}
  bool Hidden() const override { return hidden_->isChecked(); }
  bool System() const override { return system_->isChecked(); }

 private:
  const QCheckBox* hidden_;
  const QCheckBox* system_;
};

// Now, as the region writes a date and a time: what the printed pages
// tell as the time of the listing.
std::u16string localTimeNow(const platform::RegionalFormats& formats) {
  const QDateTime now = QDateTime::currentDateTime();
  platform::LocalDateTime local;
  local.year = now.date().year();
  local.month = now.date().month();
  local.day = now.date().day();
  local.hour = now.time().hour();
  local.minute = now.time().minute();
  local.second = now.time().second();
  local.millisecond = now.time().msec();
  local.dayOfWeek = now.date().dayOfWeek() % 7;  // Sunday is 0
  local.utcOffset = now.offsetFromUtc();
  return platform::DateTimePattern(formats.shortDateFormat, formats).Format(local) + u' ' +
         platform::DateTimePattern(formats.longTimeFormat, formats).Format(local);
}

// The integer in a spin box's text, or `fallback` when the text is empty or
// not a number (the user may be typing).
int typedValue(const QSpinBox* edit, int fallback) {
  bool ok = false;
  const int value = edit->cleanText().trimmed().toInt(&ok);
  return ok ? value : fallback;
}

// The status line: the scan's two counts, one line each.
std::u16string statusText(std::int32_t foldersSearched, std::size_t entriesFound) {
  return listing::FoldersSearchedText(foldersSearched) + u"\r\n" +
         listing::FilesFoundText(entriesFound);
}

// A column width: empty or non-numeric text reads as 1; held to 1 ... 99.
int columnWidth(const QSpinBox* edit) {
  return std::clamp(typedValue(edit, settings::kMinColumnWidth), settings::kMinColumnWidth,
                    settings::kMaxColumnWidth);
}

}  // namespace

void MainWindow::refresh() {
  if (!isVisible() || !entries_ || leavingVanishedFolder_) return;
  if (walking_) {
    // Runs once when the walk has ended; never inside it.
    refreshPending_ = true;
    return;
  }
  // A listed folder that is gone is not listed as empty: the window says so
  // and moves to its parent, which lists anew.
  if (leaveVanishedFolder()) return;
  do {
    refreshPending_ = false;
    buildEntryList();
  } while (refreshPending_ && !closeAfterWalk_);
  if (closeAfterWalk_) {
    closeAfterWalk_ = false;
    endBusyCursor();
    close();
    return;
  }
  fillPreview();
}

void MainWindow::buildEntryList() {
  beginBusyCursor();
  ++scansRun_;
  state_.foldersSearched = 0;
  setStatus(std::u16string());

  const CheckBoxScanOptions options(hiddenCheck_, systemCheck_);
  listing::ScanRequest request(options);
  request.source = fileList_->scanSource();
  request.walkTree = state_.walksTree;
  request.foldersOnly = foldersOnlyCheck_->isChecked();
  request.depthLimit = currentDepthLimit();
  request.jobs = platform::AvailableProcessors();
  request.gitIgnore = gitIgnoreAction_->isChecked();
  request.oneFileSystem = oneFileSystemAction_->isChecked();
  request.onFolder = [this](const listing::ScanProgress& progress) {
    return onFolderReached(progress);
  };

  walking_ = true;
  // The entry list is being filled.
  saveCsvAction_->setEnabled(false);
  saveHtmlAction_->setEnabled(false);
  walkMask_ = request.source.mask;
  stopWalk_ = false;
  progressTimer_.start();
  qApp->installEventFilter(this);
  const listing::ScanResult result = scanroll::listing::BuildEntryList(request, *entries_);
  qApp->removeEventFilter(this);
  walking_ = false;
  saveCsvAction_->setEnabled(true);
  saveHtmlAction_->setEnabled(true);
  listedFolder_ = request.source.folder;
  listedAt_ = localTimeNow(formats_);
  listedTime_ = platform::CurrentFileTime();

  state_.foldersSearched = result.foldersSearched;
  if (result.walkedTree) state_.lastWalkMask = request.source.mask;
  std::u16string status = statusText(result.foldersSearched, result.entriesFound);
  if (result.stopped) {
    status += u"\r\n" + QCoreApplication::translate("window", "Suche abgebrochen").toStdU16String();
  }
  setStatus(status);
}

bool MainWindow::onFolderReached(const listing::ScanProgress& progress) {
  QCoreApplication::processEvents();
  if (progressTimer_.elapsed() >= kProgressIntervalMs) {
    setStatus(statusText(progress.foldersSearched, progress.entriesFound));
    progressTimer_.restart();
  }
  return !stopWalk_;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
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

void MainWindow::fillPreview() {
  ++layoutsRun_;
  // The lines are made in chunks on as many threads as the walk used; their
  // kinds are kept for the printed pages.
  listing::LaidOutListing laidOut = listing::LayOutListingLines(
      *entries_, currentLayoutOptions(), formats_, platform::AvailableProcessors());
  previewKinds_ = std::move(laidOut.kinds);
  preview_->setLines(std::move(laidOut.lines));
  endBusyCursor();
  emit previewFilled();
  if (closeAfterListing_) {
    closeAfterListing_ = false;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
}

listing::LayoutOptions MainWindow::currentLayoutOptions() const {
  listing::LayoutOptions options;
  options.indentFolders = indentCheck_->isChecked();
  options.foldersOnly = foldersOnlyCheck_->isChecked();
  options.name = {nameCheck_->isChecked(), columnWidth(nameWidthSpin_)};
  options.size = {sizeCheck_->isChecked(), columnWidth(sizeWidthSpin_)};
  options.date = {dateCheck_->isChecked(), columnWidth(dateWidthSpin_)};
  options.attributes = {attributesCheck_->isChecked(), columnWidth(attributesWidthSpin_)};
  options.sizeMode = currentSizeMode();
  options.totals = totalsAction_->isChecked();
  return options;
}

std::optional<int> MainWindow::currentDepthLimit() const {
  const int levels = typedValue(levelsSpin_, settings::kNoDepthLimit);
  if (levels == settings::kNoDepthLimit) return std::nullopt;
  return levels;
}

listing::SizeMode MainWindow::currentSizeMode() const {
  // -1 while no item is checked: NoneChosen.
  return static_cast<listing::SizeMode>(sizeUnitButtons_->checkedId());
}

void MainWindow::showSizeMode(listing::SizeMode mode) {
  if (QAbstractButton* item = sizeUnitButtons_->button(static_cast<int>(mode))) {
    item->setChecked(true);
  } else if (QAbstractButton* checked = sizeUnitButtons_->checkedButton()) {
    // No item: an exclusive group does not let its last checked item go.
    sizeUnitButtons_->setExclusive(false);
    checked->setChecked(false);
    sizeUnitButtons_->setExclusive(true);
  }
}

void MainWindow::setStatus(const std::u16string& text) {
  QString shown(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  statusLabel_->setText(shown);
}

void MainWindow::beginBusyCursor() {
  if (busyCursor_) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  busyCursor_ = true;
}

void MainWindow::endBusyCursor() {
  if (!busyCursor_) return;
  QGuiApplication::restoreOverrideCursor();
  busyCursor_ = false;
}

int MainWindow::previewColumnWidth() const { return preview_->columnWidth(); }

}  // namespace scanroll::ui
