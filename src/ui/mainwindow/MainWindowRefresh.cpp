// SPDX-License-Identifier: GPL-3.0-or-later
// The refresh of the listing: the scan into the entry list on a thread of
// its own (ListingJob), then the layout into the preview, with the busy
// cursor from the one to the other. While the scan runs the window's thread
// handles its events as always; a refresh asked for meanwhile stops the
// scan and starts one with the settings of then once it has ended.
#include <QAccessible>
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
#include "ui/mainwindow/ListingJob.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/mainwindow/WindowTestHooks.h"

namespace scanroll::ui {
namespace {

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
    // A running scan lists what is no longer wanted: it stops. The scan that
    // follows reads the settings when it starts, so however many refreshes
    // are asked for meanwhile, one scan lists the newest.
    if (listingJob_->isRunning()) {
      refreshPending_ = true;
      listingJob_->stop();
    }
    return;
  }
  // The requests of one turn of the event loop (a click that also moves the
  // file list, say) start one scan.
  walking_ = true;
  beginBusyCursor();
  updateListingActions();
  QMetaObject::invokeMethod(this, &MainWindow::startScan, Qt::QueuedConnection);
}

void MainWindow::startScan() {
  if (!walking_ || listingJob_->isRunning()) return;  // ended by a close meanwhile
  walking_ = false;
  if (!isVisible()) {
    endBusyCursor();
    updateListingActions();
    return;
  }
  // A listed folder that is gone is not listed as empty: the window says so
  // and moves to its parent, which lists anew.
  if (leaveVanishedFolder()) return;
  walking_ = true;
  ++scansRun_;
  state_.foldersSearched = 0;
  setStatus(std::u16string());

  ScanInputs inputs;
  inputs.hidden = hiddenCheck_->isChecked();
  inputs.system = systemCheck_->isChecked();
  listing::ScanParameters& scan = inputs.scan;
  scan.source = fileList_->scanSource();
  scan.walkTree = state_.walksTree;
  scan.foldersOnly = foldersOnlyCheck_->isChecked();
  scan.depthLimit = currentDepthLimit();
  scan.jobs = platform::AvailableProcessors();
  scan.gitIgnore = gitIgnoreAction_->isChecked();
  scan.oneFileSystem = oneFileSystemAction_->isChecked();
  scan.countFiles = scan.foldersOnly && subtreeTotalsAction_->isChecked();
  walkCountedFiles_ = scan.countFiles;
  walkMask_ = scan.source.mask;
  scannedFolder_ = scan.source.folder;

  refreshPending_ = false;
  // The scan refills the entry list that the preview's lines are made of:
  // the rows shown stay as they are, the preview lets go of the list.
  preview_->freeze();
  qApp->installEventFilter(this);
  listingJob_->start(std::move(inputs), *entries_);
  if (testHooks_) testHooks_->scanStarted();
}

void MainWindow::onScanProgressed(std::int32_t foldersSearched, quint64 entriesFound) {
  // A progress report may come after the end, or from a scan being replaced.
  if (!walking_ || refreshPending_) return;
  setStatus(statusText(foldersSearched, static_cast<std::size_t>(entriesFound)));
}

void MainWindow::onScanFinished() {
  qApp->removeEventFilter(this);
  walking_ = false;
  if (testHooks_) testHooks_->scanEnded();
  if (refreshPending_) {
    // Replaced: its listing is not shown; the one asked for starts now.
    refreshPending_ = false;
    refresh();
    if (walking_) return;
  }
  const listing::ScanResult& result = listingJob_->result();
  listedFolder_ = scannedFolder_;
  listedAt_ = localTimeNow(formats_);
  listedTime_ = platform::CurrentFileTime();
  state_.foldersSearched = result.foldersSearched;
  if (result.walkedTree) state_.lastWalkMask = walkMask_;
  std::u16string status = statusText(result.foldersSearched, result.entriesFound);
  if (result.stopped) {
    status += u"\r\n" + QCoreApplication::translate("window", "Suche abgebrochen").toStdU16String();
  }
  setStatus(status);
  fillPreview();
  updateListingActions();
  announceStatus();
}

void MainWindow::announceStatus() {
  // A screen reader hears the counts (and a stop) once the listing is there.
  QAccessibleEvent changed(statusLabel_, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&changed);
}

void MainWindow::finishScanForClose() {
  if (!walking_) return;
  qApp->removeEventFilter(this);
  listingJob_->join();
  walking_ = false;
  refreshPending_ = false;
  endBusyCursor();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Esc stops a walk, whichever control of this window has the focus; in a
  // dialog opened meanwhile it keeps its own meaning.
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (walking_ && event->type() == QEvent::KeyPress && widget && widget->window() == this &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    listingJob_->stop();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::fillPreview() {
  ++layoutsRun_;
  // The preview makes the lines of the rows it shows; one quick pass tells
  // how many there are and of what kind.
  preview_->setListing(listing::ListingLines(*entries_, currentLayoutOptions(), formats_));
  endBusyCursor();
  emit previewFilled();
  if (testHooks_) testHooks_->listingShown();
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
  options.totalsWithSubfolders = subtreeTotalsAction_->isChecked();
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
