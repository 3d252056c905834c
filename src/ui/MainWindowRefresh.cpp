// SPDX-License-Identifier: GPL-3.0-or-later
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

#include "platform/Processors.h"
#include "ui/FileListBox.h"
#include "ui/MainWindow.h"
#include "ui/PreviewList.h"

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

// The preview lines of one chunk of the listing.
struct PreviewChunk final : listing::ListingChunk {
  void AddLine(std::u16string_view line, listing::LineKind /*kind*/) override {
    lines.emplace_back(line);
  }
  std::vector<std::u16string> lines;
};

// The integer in a spin box's text, or `fallback` when the text is empty or
// not a number (the user may be typing).
int typedValue(const QSpinBox* edit, int fallback) {
  bool ok = false;
  const int value = edit->cleanText().trimmed().toInt(&ok);
  return ok ? value : fallback;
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
  listing::ScanRequest request;
  request.fileList = fileList_->state();
  request.walkTree = state_.walksTree;
  request.foldersOnly = foldersOnlyCheck_->isChecked();
  request.levels = currentLevels();
  request.options = &options;
  request.jobs = platform::AvailableProcessors();
  request.onFolder = [this](const listing::ScanProgress& progress) {
    return onFolderReached(progress);
  };

  walking_ = true;
  walkMask_ = request.fileList.mask;
  stopWalk_ = false;
  progressTimer_.start();
  qApp->installEventFilter(this);
  const listing::ScanResult result = scanroll::listing::BuildEntryList(request, *entries_);
  qApp->removeEventFilter(this);
  walking_ = false;

  state_.foldersSearched = result.foldersSearched;
  if (result.walkedTree) state_.lastWalkMask = request.fileList.mask;
  std::u16string status = result.status;
  if (result.stopped) {
    status += u"\r\n" + QCoreApplication::translate("window", "Suche abgebrochen").toStdU16String();
  }
  setStatus(status);
}

bool MainWindow::onFolderReached(const listing::ScanProgress& progress) {
  QCoreApplication::processEvents();
  if (progressTimer_.elapsed() >= kProgressIntervalMs) {
    setStatus(listing::StatusText(progress.foldersSearched, progress.entriesFound));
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
  // The lines are made in chunks on as many threads as the walk used.
  std::vector<std::u16string> lines;
  lines.reserve(entries_->Count() + entries_->Count() / 4 + 4);
  listing::LayOutListingInChunks(
      *entries_, currentLayoutOptions(), formats_, platform::AvailableProcessors(),
      [] { return std::make_unique<PreviewChunk>(); },
      [&lines](std::unique_ptr<listing::ListingChunk> chunk) {
        for (std::u16string& line : static_cast<PreviewChunk&>(*chunk).lines) {
          lines.push_back(std::move(line));
        }
        return true;
      });
  preview_->setLines(std::move(lines));
  endBusyCursor();
  emit previewFilled();
  if (closeAfterListing_) {
    closeAfterListing_ = false;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
}

listing::LayoutOptions MainWindow::currentLayoutOptions() const {
  listing::LayoutOptions options;
  options.indent = indentCheck_->isChecked();
  options.foldersOnly = foldersOnlyCheck_->isChecked();
  options.name = {nameCheck_->isChecked(), columnWidth(nameWidthSpin_)};
  options.size = {sizeCheck_->isChecked(), columnWidth(sizeWidthSpin_)};
  options.date = {dateCheck_->isChecked(), columnWidth(dateWidthSpin_)};
  options.attributes = {attributesCheck_->isChecked(), columnWidth(attributesWidthSpin_)};
  options.sizeMode = sizeUnitButtons_->checkedId();  // -1 when none: binary
  return options;
}

int MainWindow::currentLevels() const { return typedValue(levelsSpin_, -1); }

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
