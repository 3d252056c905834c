// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's context menu (right click or the menu key) and the window's
// shortcuts: printing, saving as PDF, CSV or HTML, the folder totals and
// copying.
// The window's layout and its buttons stay as they are; the menu shows each
// shortcut beside its entry.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeySequence>
#include <QPushButton>
#include <initializer_list>

#include "listing/CsvListing.h"
#include "listing/HtmlListing.h"
#include "platform/MessageCatalog.h"
#include "platform/Processors.h"
#include "ui/controls/PreviewList.h"
#include "ui/export/ListingPrint.h"
#include "ui/mainwindow/MainWindow.h"

namespace scanroll::ui {
namespace {

QAction* makeAction(QWidget* owner, const char* name, const QString& text,
                    const QKeySequence& shortcut = {},
                    Qt::ShortcutContext context = Qt::WindowShortcut) {
  auto* action = new QAction(text, owner);
  action->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setShortcutContext(context);
    action->setShortcutVisibleInContextMenu(true);
  }
  return action;
}

QAction* separator(QWidget* owner) {
  auto* action = new QAction(owner);
  action->setSeparator(true);
  return action;
}

}  // namespace

void MainWindow::createActions() {
  printAction_ =
      makeAction(this, "printAction", QCoreApplication::translate("window", "Drucken\u2026"),
                 QKeySequence::Print);
  savePdfAction_ = makeAction(this, "savePdfAction",
                              QCoreApplication::translate("window", "Als PDF speichern\u2026"));
  saveCsvAction_ = makeAction(this, "saveCsvAction",
                              QCoreApplication::translate("window", "Als CSV speichern\u2026"));
  saveHtmlAction_ = makeAction(this, "saveHtmlAction",
                               QCoreApplication::translate("window", "Als HTML speichern\u2026"));
  totalsAction_ = makeAction(this, "totalsAction",
                             QCoreApplication::translate("window", "Summen je Verzeichnis"));
  totalsAction_->setCheckable(true);
  subtreeTotalsAction_ =
      makeAction(this, "subtreeTotalsAction",
                 QCoreApplication::translate("window", "Summen mit Unterverzeichnissen"));
  subtreeTotalsAction_->setCheckable(true);
  gitIgnoreAction_ = makeAction(this, "gitIgnoreAction",
                                QCoreApplication::translate("window", ".gitignore beachten"));
  gitIgnoreAction_->setCheckable(true);
  oneFileSystemAction_ =
      makeAction(this, "oneFileSystemAction",
                 QCoreApplication::translate("window", "Auf einem Dateisystem bleiben"));
  oneFileSystemAction_->setCheckable(true);
  // Copying the listing belongs to the preview: elsewhere Ctrl+C copies
  // what the control with the focus holds.
  copyAction_ = makeAction(this, "copyAction", QCoreApplication::translate("window", "Kopieren"),
                           QKeySequence::Copy, Qt::WidgetWithChildrenShortcut);
  preview_->addActions({printAction_, savePdfAction_, saveCsvAction_, saveHtmlAction_,
                        separator(this), totalsAction_, subtreeTotalsAction_, separator(this),
                        gitIgnoreAction_, oneFileSystemAction_, separator(this), copyAction_});
  preview_->setContextMenuPolicy(Qt::ActionsContextMenu);

  // Saving has its button; Ctrl+S does the same anywhere in the window.
  saveAction_ = makeAction(this, "saveAction", QString(), QKeySequence::Save);
  addAction(saveAction_);

  connect(printAction_, &QAction::triggered, this, &MainWindow::onPrintTriggered);
  connect(savePdfAction_, &QAction::triggered, this, &MainWindow::onSavePdfTriggered);
  connect(saveCsvAction_, &QAction::triggered, this, &MainWindow::onSaveCsvTriggered);
  connect(saveHtmlAction_, &QAction::triggered, this, &MainWindow::onSaveHtmlTriggered);
  connect(totalsAction_, &QAction::toggled, this, &MainWindow::onTotalsToggled);
  connect(subtreeTotalsAction_, &QAction::toggled, this, &MainWindow::onSubtreeTotalsToggled);
  // What the walk leaves out changes: a walk anew (after a walk that runs).
  connect(gitIgnoreAction_, &QAction::toggled, this, &MainWindow::refresh);
  connect(oneFileSystemAction_, &QAction::toggled, this, &MainWindow::refresh);
  connect(copyAction_, &QAction::triggered, this, &MainWindow::onCopyClicked);
  connect(saveAction_, &QAction::triggered, this, &MainWindow::onSaveClicked);
}

void MainWindow::updateListingActions() {
  // One place for every action that reads the listing: a new one joins here.
  const bool ready = !walking_;
  for (QWidget* button : std::initializer_list<QWidget*>{saveButton_, copyButton_}) {
    button->setEnabled(ready);
  }
  for (QAction* action : {saveAction_, copyAction_, printAction_, savePdfAction_, saveCsvAction_,
                          saveHtmlAction_, totalsAction_}) {
    action->setEnabled(ready);
  }
}

void MainWindow::onPrintTriggered() {
  // The window may list anew while the print preview is open (a file of the
  // listed folder changed); it prints what was shown when it was opened.
  const listing::LaidOutListing shown = shownListing();
  showPrintPreview(this, {shown.lines, shown.kinds, listedFolder_, listedAt_});
}

void MainWindow::onTotalsToggled() {
  // Totals are lines of the layout: a re-layout, no new scan. Unlike the
  // column boxes it does not wait for the window to be active: the entry is
  // picked in the open menu, which on X11 holds the activation then. While
  // the settings are applied the window is not shown yet; during a scan the
  // entry is disabled.
  if (!isVisible() || !entries_ || walking_) return;
  fillPreview();
}

void MainWindow::onSubtreeTotalsToggled() {
  // The folders-only lines need the counts of the folders' files, which a
  // walk without them did not make: a walk anew. Otherwise a re-layout, as
  // for the folder totals.
  if (foldersOnlyCheck_->isChecked() && subtreeTotalsAction_->isChecked() && !walkCountedFiles_) {
    refresh();
    return;
  }
  onTotalsToggled();
}

void MainWindow::onSavePdfTriggered() { saveListingAs(SaveFileType::Pdf); }

void MainWindow::onSaveCsvTriggered() { saveListingAs(SaveFileType::Csv); }

void MainWindow::onSaveHtmlTriggered() { saveListingAs(SaveFileType::Html); }

void MainWindow::saveListingAs(std::optional<SaveFileType> type) {
  // What the save flow can write: the preview's lines as text or PDF, and the
  // entry list as CSV or HTML (saving is disabled while a scan refills it).
  const listing::LaidOutListing shown = shownListing();
  SavableListing listing{shown.lines, {}, {}};
  listing.makePdf = [this, &shown] {
    return listingPdf({shown.lines, shown.kinds, listedFolder_, listedAt_});
  };
  listing.writeCsv = [this](const listing::ByteSink& write) {
    return listing::WriteCsvListing(*entries_, currentLayoutOptions(),
                                    listing::CsvFileOptions(formats_),
                                    platform::AvailableProcessors(), write);
  };
  listing.writeHtml = [this](const listing::ByteSink& write) {
    const listing::HtmlOptions page{listedFolder_, listedTime_,
                                    platform::CurrentMessagesLanguage()};
    return listing::WriteHtmlListing(*entries_, currentLayoutOptions(), page, formats_,
                                     platform::AvailableProcessors(), write);
  };
  saveListing(this, listing, state_.savedListing, exportServices_, type);
}

}  // namespace scanroll::ui
