// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: which user action rescans, which only re-lays out and
// which does nothing; the guards at start-up; the settings at creation and at
// destruction; walks that events interrupt; the designed geometry.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "settings/SettingsFile.h"
#include "support/QtFiles.h"
#ifndef _WIN32
#include "support/SharedFolder.h"
#endif
#include "support/TestHome.h"
#include "support/WhenShown.h"
#include "ui/Fonts.h"
#include "ui/controls/ColumnRuler.h"
#include "ui/controls/FileListBox.h"
#include "ui/controls/FilterComboBox.h"
#include "ui/controls/FolderTreeView.h"
#include "ui/controls/PreviewList.h"
#include "ui/dialogs/FilterEditorDialog.h"
#include "ui/mainwindow/MainWindow.h"

using scanroll::testsupport::NativePath;
using scanroll::ui::ColumnRuler;
using scanroll::ui::ExportServices;
using scanroll::ui::FileListBox;
using scanroll::ui::FilterComboBox;
using scanroll::ui::FilterEditorDialog;
using scanroll::ui::FolderTreeView;
using scanroll::ui::MainWindow;
using scanroll::ui::PreviewList;

namespace {

QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }

void WriteFile(const QString& path, const QByteArray& bytes) {
  QVERIFY2(scanroll::testsupport::WriteFileBytes(path, bytes), qPrintable(path));
}

QByteArray ReadFile(const QString& path) {
  return scanroll::testsupport::ReadFileBytes(path).value_or(QByteArray());
}

// A file of tests/data (the folder CTest names in SCANROLL_TEST_DATA).
QString TestData(const QString& name) {
  return qEnvironmentVariable("SCANROLL_TEST_DATA") + u'/' + name;
}

// A settings section "Config" from key=value lines.
QByteArray Ini(std::initializer_list<const char*> entries) {
  QByteArray text = "[Config]\r\n";
  for (const char* entry : entries) text += QByteArray(entry) + "\r\n";
  return text;
}

// Runs `action` on the first visible modal dialog once it shows, from inside
// that dialog's own event loop.
void WhenModalShows(std::function<void(QWidget&)> action) {
  scanroll::testsupport::WhenShown<QDialog>(
      [action](QDialog& dialog) { action(dialog); },
      [](const char* what) { QTest::qFail(what, __FILE__, __LINE__); });
}

}  // namespace

// What a text file of the window begins with: the mark of UTF-8, the
// locale's set on Linux; nothing on Windows, where texts are written in the
// ANSI code page.
#ifdef _WIN32
constexpr char kTextMark[] = "";
#else
constexpr char kTextMark[] = "\xEF\xBB\xBF";
#endif

// What follows the file's name when a link in a shared folder is refused.
const QString kRefusedLinkReason = QStringLiteral(
    "\" kann nicht erstellt werden. nicht ersetzt: eine Verknüpfung in einem gemeinsamen "
    "Verzeichnis, die einem anderen Benutzer gehört");

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> config_;  // the configuration folder of one test
  QTemporaryDir tree_;                     // the folder the window lists
  std::unique_ptr<MainWindow> window_;

  // Paths in the system's form, as the window shows, stores and reports them
  // ("\\" between their parts on Windows); Qt takes them in that form too.
  static QString Below(const QString& folder, const QString& relative) {
    return NativePath(folder + u'/' + relative);
  }
  QString IniPath() const {
    return Below(config_->path(), QStringLiteral("Tovarin-Tools/scanroll.ini"));
  }
  QString Root() const { return NativePath(tree_.path()); }

  template <typename T>
  T* Find(const char* name) const {
    T* control = window_->findChild<T*>(QString::fromLatin1(name));
    if (!control) qFatal("no control %s", name);
    return control;
  }
  QCheckBox* Box(const char* name) const { return Find<QCheckBox>(name); }
  QSpinBox* Spin(const char* name) const { return Find<QSpinBox>(name); }
  QString Status() const { return Find<QLabel>("statusLabel")->text(); }

  // The window on `settings` (none: no file), as the program entry makes it.
  void Create(const QByteArray* settings, QStringList arguments) {
    if (settings) WriteFile(IniPath(), *settings);
    MainWindow::Startup startup;
    for (const QString& argument : arguments)
      startup.arguments.push_back(argument.toStdU16String());
    startup.programFile = scanroll::testsupport::kInstalledProgramFile;
    startup.formats = scanroll::platform::RegionalFormats::German();
    window_ = std::make_unique<MainWindow>(std::move(startup));
    window_->setFilterEditor(new FilterEditorDialog(window_.get()));
  }

  // Shows and activates the window, and waits until the listings of the
  // start have settled.
  void ShowAndSettle() {
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_VERIFY(window_->layoutsRun() > 0);
    Settle();
  }

  void Open(const QByteArray& settings, QStringList arguments) {
    Create(&settings, std::move(arguments));
    ShowAndSettle();
  }
  void Open(QStringList arguments) {
    Create(nullptr, std::move(arguments));
    ShowAndSettle();
  }

  // Waits until no scan runs, then lets the events it left be handled.
  void Settle() {
    for (int round = 0; round < 2; ++round) {
      if (window_) QTRY_VERIFY_WITH_TIMEOUT(!window_->isWalking(), 60000);
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
  }

#ifndef _WIN32
  // The file "wichtig.txt" of the configuration folder and, at `link` in a
  // new folder shared as /tmp is (sticky, everyone may write), a link to it
  // owned by another user; the file's path, or none where that failed.
  QString PlantAnotherUsersLink(const QString& link) {
    using namespace scanroll::testsupport;
    const QString victim = Below(config_->path(), QStringLiteral("wichtig.txt"));
    WriteFile(victim, "wichtig");
    if (!MakeSharedFolder(QFileInfo(link).absolutePath().toStdString()) ||
        !MakeLinkOwnedBy(victim.toStdString(), link.toStdString(), kNobody)) {
      return {};
    }
    return victim;
  }
#endif

  // The window's error boxes go to `reported` instead (the last one).
  void ReportErrorsInto(QString& reported) {
    ExportServices services;
    services.reportError = [&reported](QWidget*, const QString& message) { reported = message; };
    window_->setExportServices(services);
  }

  // Closes the window as the user does (its settings are written) and lets it go.
  void CloseWindow() {
    window_->close();
    window_.reset();
  }

  // Saves through the entry `action`, the save dialog answering `target` as `type`.
  void SaveThrough(const char* action, const QString& target, scanroll::ui::SaveFileType type) {
    ExportServices services;
    services.askFileName = [target, type](QWidget*, const auto&) {
      return std::optional<scanroll::ui::SaveChoice>(scanroll::ui::SaveChoice(target, type));
    };
    window_->setExportServices(services);
    Find<QAction>(action)->trigger();
  }

  // Scans and layouts that `action` ran.
  std::pair<int, int> Count(const std::function<void()>& action) {
    const int scans = window_->scansRun();
    const int layouts = window_->layoutsRun();
    action();
    Settle();
    return {window_->scansRun() - scans, window_->layoutsRun() - layouts};
  }

  // Makes another top-level window of the program the active one.
  void ActivateOtherWindow(QWidget& other) {
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!window_->isActiveWindow());
  }

  // Starts a scan that waits at its first folder until ReleaseScan().
  void StartHeldScan() {
    window_->holdScans(true);
    Find<QPushButton>("refreshButton")->click();
    QVERIFY(window_->isWalking());
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QVERIFY(window_->isWalking());
  }
  void ReleaseScan() {
    window_->holdScans(false);
    Settle();
  }

 private slots:
  void initTestCase() {
    QVERIFY(tree_.isValid());
    // a.txt, b.doc and a hidden file at the top, two folders below.
    QVERIFY(scanroll::testsupport::MakeTree(Root(), {},
                                            {{"a.txt", "a"},
                                             {"b.doc", "bb"},
                                             {".versteckt.txt", ""},
                                             {"eins/c.txt", "ccc"},
                                             {"eins/tief/d.txt", "dddd"},
                                             {"zwei/e.txt", "eeeee"}}));
  }

  void init() {
    config_ = std::make_unique<QTemporaryDir>();
    QVERIFY(config_->isValid());
    scanroll::testsupport::UseConfigurationFolder(config_->path());
  }

  void cleanup() {
    if (window_) {
      // A failed test may leave a dialog open; the settings go to a folder
      // that the next test does not read.
      window_->setExportServices({});
      window_.reset();
    }
    config_.reset();
  }

  // ---- Start-up ----

  void startUpRunsNoHandlerBeforeTheWindowShows_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("no settings file") << QByteArray();
    QTest::newRow("every option away from its default")
        << Ini({"Hidden=1", "System=1", "Subdirectories=0", "SubDirLevels=3", "OnlyDirectories=1",
                "IndentDirectories=0", "SizeMode=0", "NameCol=5", "SizeCol=-12", "TimeStampCol=-21",
                "AttributesCol=-6", "Filter=Texte|*.txt|Alle|*.*", "FilterIndex=1"});
    QTest::newRow("no size item") << Ini({"SizeMode=-5"});
  }
  void startUpRunsNoHandlerBeforeTheWindowShows() {
    QFETCH(QByteArray, settings);
    Create(settings.isEmpty() ? nullptr : &settings, {Root()});
    QCOMPARE(window_->scansRun(), 0);
    QCOMPARE(window_->layoutsRun(), 0);
    QVERIFY(window_->entries() != nullptr);
    QCOMPARE(window_->entries()->Count(), std::size_t{0});
    QVERIFY(window_->state().lastWalkMask.empty());
    QVERIFY(window_->previewLines().empty());
    QVERIFY(Status().isEmpty());
  }

  void storedOptionsReachTheControls() {
    Create(nullptr, {});
    window_.reset();
    const QByteArray settings =
        Ini({"Hidden=1", "Subdirectories=0", "SubDirLevels=20000", "SizeMode=7", "NameCol=0",
             "SizeCol=-150", "Filter=Texte|*.txt|Alle|*.*|Bilder|*.png", "FilterIndex=1"});
    Create(&settings, {});
    QVERIFY(Box("hiddenCheck")->isChecked());
    QVERIFY(!Box("subfoldersCheck")->isChecked());
    QVERIFY(!Spin("levelsSpin")->isEnabled());
    QCOMPARE(Spin("levelsSpin")->value(), 9999);
    QVERIFY(Find<QRadioButton>("decimalRadio")->isChecked());
    QVERIFY(!Box("nameCheck")->isChecked());
    QCOMPARE(Spin("nameWidthSpin")->value(), 1);
    QVERIFY(Box("sizeCheck")->isChecked());
    QCOMPARE(Spin("sizeWidthSpin")->value(), 99);
    QCOMPARE(Find<FilterComboBox>("filterCombo")->itemIndex(), 1);
    auto* files = Find<FileListBox>("fileList");
    QCOMPARE(Q(files->mask()), QStringLiteral("*.*"));
    QVERIFY(files->fileKinds().testFlag(scanroll::ui::FileKind::Hidden));
    QVERIFY(!files->fileKinds().testFlag(scanroll::ui::FileKind::System));
    QVERIFY(!window_->state().walksTree);
  }

  void foldersOnlyWithoutSubfoldersStartsInFolderTreeMode() {
    Open(Ini({"Subdirectories=0", "OnlyDirectories=1"}), {Root()});
    QVERIFY(window_->state().walksTree);
    QVERIFY(!Box("subfoldersCheck")->isChecked());
    QVERIFY(Box("foldersOnlyCheck")->isChecked());
    QVERIFY(Spin("levelsSpin")->isEnabled());
    // Folders only: one header per folder of the tree, and nothing else.
    QCOMPARE(window_->previewLines().size(), std::size_t{4});
    for (const std::u16string& line : window_->previewLines()) {
      QVERIFY2(Q(line).trimmed().startsWith(QStringLiteral("==> ")), qPrintable(Q(line)));
    }
    // Checking and unchecking "mit Unterverzeichnissen" leaves the depth
    // disabled and "nur Verzeichnisse" unchecked.
    Box("subfoldersCheck")->click();
    QVERIFY(Spin("levelsSpin")->isEnabled());
    Box("subfoldersCheck")->click();
    QVERIFY(!Spin("levelsSpin")->isEnabled());
    QVERIFY(!Box("foldersOnlyCheck")->isChecked());
    QVERIFY(!window_->state().walksTree);
  }

  void firstListingFollowsTheCommandLineFolder() {
    Open(Ini({"Directory=/gibt/es/nicht"}), {Root()});
    QCOMPARE(Q(Find<FolderTreeView>("folderTree")->path()), Root());
    QCOMPARE(Find<QLabel>("folderLabel")->text(), Root());
    QCOMPARE(Q(Find<FileListBox>("fileList")->folder()), Root());
    QVERIFY(!window_->previewLines().empty());
    QCOMPARE(Q(window_->previewLines().front()), QStringLiteral("==> ") + Root());
    QCOMPARE(Status(), QStringLiteral("4 Verzeichnisse durchsucht\n5 Dateien gefunden"));
    QCOMPARE(Q(window_->state().lastWalkMask), QStringLiteral("*.*"));
  }

  void rememberedFolderThatIsGoneOpensTheDesktop() {
    Open(Ini({"Directory=/gibt/es/nicht", "Subdirectories=0"}), {});
    const QString desktop = Q(FolderTreeView::desktopFolder());
    QCOMPARE(Q(Find<FolderTreeView>("folderTree")->path()), desktop);
    QCOMPARE(Find<QLabel>("folderLabel")->text(), desktop);
    QCOMPARE(Q(Find<FileListBox>("fileList")->folder()), desktop);
  }

  void rulerStandsOnThePreviewsColumns() {
    Open({Root()});
    auto* ruler = Find<ColumnRuler>("ruler");
    auto* preview = Find<PreviewList>("preview");
    QCOMPARE(ruler->pixelsPerUserUnit(), preview->columnWidth());
    QCOMPARE(ruler->mapTo(window_.get(), QPoint(0, 0)).x(),
             preview->viewport()->mapTo(window_.get(), QPoint(0, 0)).x());
    QCOMPARE(ruler->labelInterval(), 10);
    QCOMPARE(ruler->increment(), 1.0);
  }

  // ---- The wiring of the controls ----

  void eachActionRescansOrRelaysOut_data() {
    QTest::addColumn<QString>("mode");  // "tree" or "files"
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("scans");
    QTest::addColumn<int>("layouts");
    const auto row = [](const char* mode, const char* action, int scans, int layouts) {
      QTest::addRow("%s: %s", mode, action)
          << QString::fromLatin1(mode) << QString::fromLatin1(action) << scans << layouts;
    };
    row("tree", "refreshButton", 1, 1);
    row("tree", "levelsSpin", 1, 1);
    row("tree", "bytesRadio", 1, 1);
    row("tree", "hiddenCheck", 1, 1);
    row("tree", "systemCheck", 1, 1);
    row("tree", "foldersOnlyCheck", 1, 1);
    row("tree", "indentCheck", 1, 1);
    row("tree", "subfoldersCheck", 1, 1);
    row("tree", "nameCheck", 0, 1);
    row("tree", "sizeCheck", 0, 1);
    row("tree", "dateCheck", 0, 1);
    row("tree", "attributesCheck", 0, 1);
    row("tree", "nameWidthSpin", 0, 1);
    row("tree", "sizeWidthSpin", 0, 1);
    row("tree", "dateWidthSpin", 0, 1);
    row("tree", "attributesWidthSpin", 0, 1);
    row("tree", "filter with another mask", 1, 1);
    row("tree", "filter with the mask of the last walk", 0, 0);
    row("tree", "file selected", 1, 1);
    row("tree", "tree click on another folder", 1, 1);
    row("tree", "tree click on the shown folder", 1, 1);
    // The file list re-reads on a new file type and asks once more itself:
    // the requests of one turn start one scan.
    row("files", "hiddenCheck", 1, 1);
    row("files", "subfoldersCheck", 1, 1);
    // The file list re-reads on the new mask and asks first.
    row("files", "filter with another mask", 1, 1);
    row("files", "filter with the mask of the last walk", 1, 1);
    row("files", "nameWidthSpin", 0, 1);
    // The click, then the change of the current entry.
    row("files", "file selected", 1, 1);
    // The file list re-reads the new folder and asks first; then the click.
    row("files", "tree click on another folder", 1, 1);
    row("files", "tree click on the shown folder", 1, 1);
  }
  void eachActionRescansOrRelaysOut() {
    QFETCH(QString, mode);
    QFETCH(QString, action);
    QFETCH(int, scans);
    QFETCH(int, layouts);
    const QByteArray filter = "Filter=alle|*.*|Texte|*.txt|nochmals alle|*.*";
    Open(mode == QLatin1String("tree") ? Ini({filter.constData()})
                                       : Ini({filter.constData(), "Subdirectories=0"}),
         {Root()});
    auto* filterBox = Find<FilterComboBox>("filterCombo");
    const std::map<QString, std::function<void()>> actions = {
        {QStringLiteral("refreshButton"), [&] { Find<QPushButton>("refreshButton")->click(); }},
        {QStringLiteral("levelsSpin"), [&] { Spin("levelsSpin")->setValue(2); }},
        {QStringLiteral("bytesRadio"), [&] { Find<QRadioButton>("bytesRadio")->click(); }},
        {QStringLiteral("filter with another mask"),
         [&] { QTest::keyClick(filterBox, Qt::Key_Down); }},
        {QStringLiteral("filter with the mask of the last walk"),
         [&] {
           filterBox->setFocus();
           QTest::keyClick(filterBox, Qt::Key_End);
         }},
        {QStringLiteral("file selected"),
         [&] {
           auto* files = Find<FileListBox>("fileList");
           const QRect first = files->visualRect(files->model()->index(0, 0));
           QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, first.center());
         }},
        {QStringLiteral("tree click on another folder"),
         [&] {
           auto* tree = Find<FolderTreeView>("folderTree");
           QVERIFY(tree->setPath((Below(Root(), QStringLiteral("eins"))).toStdU16String()));
           emit tree->folderClicked();
         }},
        {QStringLiteral("tree click on the shown folder"),
         [&] { emit Find<FolderTreeView>("folderTree")->folderClicked(); }},
    };
    const auto found = actions.find(action);
    const std::function<void()> run =
        found != actions.end() ? found->second : std::function<void()>([&] {
          const QByteArray name = action.toLatin1();
          if (name.endsWith("Spin")) {
            QSpinBox* edit = Spin(name.constData());
            edit->setValue(edit->value() + 1);
          } else {
            Box(name.constData())->click();
          }
        });
    const auto [scansRun, layoutsRun] = Count(run);
    QCOMPARE(scansRun, scans);
    QCOMPARE(layoutsRun, layouts);
    // After every handler: folder-tree mode while either box asks for it.
    QCOMPARE(window_->state().walksTree,
             Box("foldersOnlyCheck")->isChecked() || Box("subfoldersCheck")->isChecked());
  }

  void columnOptionsOfAnInactiveWindowChangeNothing() {
    Open({Root()});
    QWidget other;
    ActivateOtherWindow(other);
    const auto [scans, layouts] = Count([&] {
      Spin("nameWidthSpin")->setValue(30);
      Box("attributesCheck")->click();
    });
    QCOMPARE(scans, 0);
    QCOMPARE(layouts, 0);
  }

  void columnChangeRelaysOutTheEntriesWithoutScanning() {
    Open({Root()});
    const QString status = Status();
    const std::u16string before = window_->previewLines()[1];
    Spin("nameWidthSpin")->setValue(30);
    QCOMPARE(Status(), status);
    QCOMPARE(Q(window_->previewLines()[1]).size(), Q(before).size() + 10);
  }

  void uncheckingSubfoldersUnchecksFoldersOnlyAndRebuildsOnce() {
    Open(Ini({"OnlyDirectories=1"}), {Root()});
    QVERIFY(Box("foldersOnlyCheck")->isChecked());
    const auto [scans, layouts] = Count([&] { Box("subfoldersCheck")->click(); });
    QCOMPARE(scans, 1);
    QCOMPARE(layouts, 1);
    QVERIFY(!Box("foldersOnlyCheck")->isChecked());
    QVERIFY(!window_->state().walksTree);
    QVERIFY(!Spin("levelsSpin")->isEnabled());
    // The named-files mode: the folder's files, without a header.
    QCOMPARE(window_->previewLines().size(), std::size_t{2});
    QCOMPARE(Status(), QStringLiteral("1 Verzeichnisse durchsucht\n2 Dateien gefunden"));
  }

  void foldersOnlyAloneWalksTheTreeWithDepthDisabled() {
    Open(Ini({"Subdirectories=0", "SubDirLevels=0"}), {Root()});
    Box("foldersOnlyCheck")->click();
    Settle();
    QVERIFY(window_->state().walksTree);
    QVERIFY(!Spin("levelsSpin")->isEnabled());
    // Depth 0: the start folder and its direct subfolders.
    QCOMPARE(Status(), QStringLiteral("3 Verzeichnisse durchsucht\n3 Dateien gefunden"));
  }

  void treeClickOnAFolderThatCannotBeEnteredKeepsTheListing() {
    Open(Ini({"Subdirectories=0"}), {Root()});
    QString reported;
    ReportErrorsInto(reported);
    const QString gone = Below(Root(), QStringLiteral("verschwindet"));
    QVERIFY(QDir().mkdir(gone));
    auto* tree = Find<FolderTreeView>("folderTree");
    QVERIFY(tree->setPath(gone.toStdU16String()));
    const std::vector<std::u16string> before = window_->previewLines();
    // Removed after it was selected: the folder cannot be entered any more.
    QVERIFY(QDir().rmdir(gone));
    const auto [scans, layouts] = Count([&] { emit tree->folderClicked(); });
    QVERIFY2(reported.startsWith(gone + QStringLiteral(": ")), qPrintable(reported));
    QCOMPARE(Find<QLabel>("folderLabel")->text(), gone);
    QCOMPARE(Q(Find<FileListBox>("fileList")->folder()), Root());
    QCOMPARE(scans, 0);
    QCOMPARE(layouts, 0);
    QVERIFY(window_->previewLines() == before);
  }

  // The label, the file list and the listing follow the keyboard once it
  // rests on a folder; the folder stored at exit is the one acted on, not a
  // highlight still on its way.
  void keyboardRestInTheTreeActsAsAClick() {
    Open({Root()});
    auto* tree = Find<FolderTreeView>("folderTree");
    tree->expand(tree->currentIndex());
    // eins, zwei, read and sorted
    QTRY_COMPARE(tree->model()->rowCount(tree->currentIndex()), 2);
    QTRY_COMPARE(tree->model()->index(0, 0, tree->currentIndex()).data().toString(),
                 QStringLiteral("eins"));
    tree->setFocus();
    const QString eins = Below(Root(), QStringLiteral("eins"));
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(Q(tree->path()), eins);
    QCOMPARE(Find<QLabel>("folderLabel")->text(), Root());  // not yet
    QTRY_COMPARE(Find<QLabel>("folderLabel")->text(), eins);
    Settle();
    QCOMPARE(Q(Find<FileListBox>("fileList")->folder()), eins);
    QCOMPARE(Q(window_->previewLines().front()), QStringLiteral("==> ") + eins);

    QTest::keyClick(tree, Qt::Key_Down);  // on to "zwei", then closed at once
    QCOMPARE(Q(tree->path()), Below(Root(), QStringLiteral("zwei")));
    CloseWindow();
    QVERIFY(ReadFile(IniPath()).contains("Directory=" + eins.toUtf8() + "\r\n"));
  }

  // The listed folder goes away while the window is open: the error box of a
  // folder that cannot be opened, once, and the window moves to the nearest
  // parent that is left, whether the tree sees it go or a refresh finds it gone.
  void vanishedFolderMovesToItsNearestParent_data() {
    QTest::addColumn<QString>("mode");     // "tree" or "files"
    QTest::addColumn<QString>("how");      // "removed" or "renamed above"
    QTest::addColumn<bool>("refreshNow");  // the refresh button before the tree can look
    QTest::addColumn<QString>("name");     // of the folder that goes
    const QString weg = QStringLiteral("weg");
    QTest::newRow("tree: removed, seen by the tree") << "tree"
                                                     << "removed" << false << weg;
    QTest::newRow("tree: removed, found at refresh") << "tree"
                                                     << "removed" << true << weg;
    QTest::newRow("files: removed, seen by the tree") << "files"
                                                      << "removed" << false << weg;
    QTest::newRow("files: removed, found at refresh") << "files"
                                                      << "removed" << true << weg;
    QTest::newRow("tree: parent renamed") << "tree"
                                          << "renamed above" << false << weg;
#ifndef _WIN32  // Windows allows no control characters in names
    // The box shows the name's control characters as "?", as the listing does.
    QTest::newRow("tree: a name with control characters")
        << "tree"
        << "removed" << false << QStringLiteral("\x1b[31mweg\nzweite Zeile\t");
#endif
  }
  void vanishedFolderMovesToItsNearestParent() {
    QFETCH(QString, mode);
    QFETCH(QString, how);
    QFETCH(bool, refreshNow);
    QFETCH(QString, name);
#ifdef _WIN32
    // The tree watches the folders it shows with a handle open on each; a
    // removed folder that such a handle holds stays, delete pending, until
    // the handle closes (under Wine, and on Windows without POSIX deletes).
    if (how == u"removed") QSKIP("a watched folder stays while the watch holds it open");
#endif
    QTemporaryDir temp;
    const QString base = NativePath(temp.path());
    const QString shown = Below(base, name + QStringLiteral("/unter"));
    WriteFile(shown + QStringLiteral("/datei.txt"), "x");
    WriteFile(Below(base, QStringLiteral("bleibt.txt")), "y");
    Open(mode == QLatin1String("tree") ? Ini({}) : Ini({"Subdirectories=0"}), {shown});
    // One line, its control characters as "?" as in the box; the whole path
    // in the tool tip.
    QString shownInOneLine = shown;
    for (QChar& c : shownInOneLine) {
      if (c.unicode() < 0x20) c = u'?';
    }
    QCOMPARE(Find<QLabel>("folderLabel")->text(), shownInOneLine);
    QCOMPARE(Find<QLabel>("folderLabel")->toolTip(), shown);
    QStringList reported;
    ExportServices services;
    services.reportError = [&](QWidget*, const QString& message) { reported << message; };
    window_->setExportServices(services);

    if (how == QLatin1String("removed")) {
      QVERIFY(QDir(Below(base, name)).removeRecursively());
    } else {
      QVERIFY(QDir(base).rename(name, QStringLiteral("neu")));
    }
    if (refreshNow) Find<QPushButton>("refreshButton")->click();
    QTRY_COMPARE(Find<QLabel>("folderLabel")->text(), base);
    Settle();
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported[0].startsWith(shownInOneLine + QStringLiteral(": ")),
             qPrintable(reported[0]));
    QVERIFY(!reported[0].contains(u'\n'));
    QCOMPARE(Q(Find<FolderTreeView>("folderTree")->path()), base);
    QCOMPARE(Q(Find<FileListBox>("fileList")->folder()), base);
    const QString first = Q(window_->previewLines().front()).trimmed();
    QCOMPARE(first, mode == QLatin1String("tree") ? QStringLiteral("==> ") + base
                                                  : QStringLiteral("bleibt.txt"));
    CloseWindow();
    QVERIFY(ReadFile(IniPath()).contains("Directory=" + base.toUtf8() + "\r\n"));
  }

  // ---- Activation and the dialogs ----

  void closingADialogRebuildsOnlyInTheNamedFilesMode_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("scans");
    QTest::newRow("files: about box") << Ini({"Subdirectories=0"}) << "aboutButton" << 1;
    QTest::newRow("files: filter editor") << Ini({"Subdirectories=0"}) << "editFiltersButton" << 1;
    QTest::newRow("tree: about box") << Ini({}) << "aboutButton" << 0;
    QTest::newRow("tree: filter editor") << Ini({}) << "editFiltersButton" << 0;
  }
  void closingADialogRebuildsOnlyInTheNamedFilesMode() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, button);
    QFETCH(int, scans);
    Open(settings, {Root()});
    QString title;
    WhenModalShows([&](QWidget& dialog) {
      title = dialog.windowTitle();
      QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    const auto [scansRun, layouts] = Count([&] {
      Find<QPushButton>(button.toLatin1().constData())->click();
      window_->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    });
    QCOMPARE(scansRun, scans);
    QCOMPARE(layouts, scans);
    if (button == QLatin1String("editFiltersButton"))
      QCOMPARE(title, QStringLiteral("Dateifilter"));
  }

  void filterEditorIsCreatedOnceAndReused() {
    Open({Root()});
    QSet<QWidget*> dialogs;
    for (int run = 0; run < 2; ++run) {
      WhenModalShows([&](QWidget& dialog) {
        dialogs.insert(&dialog);
        QTest::keyClick(&dialog, Qt::Key_Escape);
      });
      Find<QPushButton>("editFiltersButton")->click();
    }
    QCOMPARE(dialogs.size(), 1);
    QVERIFY(qobject_cast<FilterEditorDialog*>(*dialogs.begin()) != nullptr);
  }

  void returningFromAnotherWindowOfTheProgramRefreshes() {
    Open(Ini({"Subdirectories=0"}), {Root()});
    QWidget other;
    ActivateOtherWindow(other);
    const auto [scans, layouts] = Count([&] {
      window_->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    });
    QCOMPARE(scans, 1);
    QCOMPARE(layouts, 1);
  }

  // ---- Walks ----

  // The window's thread handles its events while a scan runs.
  void eventsAreHandledDuringAWalk() {
    Open({Root()});
    auto* preview = Find<PreviewList>("preview");
    const auto rowsShown = [preview] {
      QStringList rows;
      for (int row = 0; row < preview->count(); ++row) {
        const QModelIndex at = preview->model()->index(row, 0);
        if (preview->viewport()->rect().intersects(preview->visualRect(at))) {
          rows << at.data().toString();
        }
      }
      return rows;
    };
    const QStringList shown = rowsShown();
    QVERIFY(!shown.isEmpty());
    StartHeldScan();
    // The preview keeps the rows it shows while the entry list is refilled.
    QCOMPARE(rowsShown(), shown);
    bool timerRan = false;
    QTimer::singleShot(0, window_.get(), [&] { timerRan = true; });
    window_->resize(900, 600);
    QTRY_VERIFY(timerRan);
    QCOMPARE(Find<QPushButton>("quitButton")->x(), 795 + 900 - 836);
    QVERIFY(window_->isWalking());
    ReleaseScan();
    QCOMPARE(Status(), QStringLiteral("4 Verzeichnisse durchsucht\n5 Dateien gefunden"));
  }

  // Everything that reads the listing waits for the new one: buttons, menu
  // entries and their shortcuts alike.
  void actionsThatReadTheListingAreDisabledDuringAWalk() {
    Open({Root()});
    const char* buttons[] = {"saveButton", "copyButton"};
    const char* actions[] = {"saveAction",    "copyAction",    "printAction",
                             "savePdfAction", "saveCsvAction", "totalsAction"};
    StartHeldScan();
    for (const char* name : buttons) QVERIFY2(!Find<QPushButton>(name)->isEnabled(), name);
    for (const char* name : actions) QVERIFY2(!Find<QAction>(name)->isEnabled(), name);
    // Their shortcuts do nothing: no save dialog, no clipboard text.
    bool asked = false;
    ExportServices services;
    services.askFileName = [&](QWidget*, const scanroll::ui::SaveDialogSetup&) {
      asked = true;
      return std::optional<QString>();
    };
    window_->setExportServices(services);
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
    auto* preview = Find<PreviewList>("preview");
    preview->setFocus();
    QTest::keyClick(preview, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(preview, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!asked);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("vorher"));
    // The other buttons still work.
    QVERIFY(Find<QPushButton>("editFiltersButton")->isEnabled());
    ReleaseScan();
    for (const char* name : buttons) QVERIFY2(Find<QPushButton>(name)->isEnabled(), name);
    for (const char* name : actions) QVERIFY2(Find<QAction>(name)->isEnabled(), name);
  }

  // A request during a walk stops it; one walk with the newest settings
  // follows, however many requests came meanwhile.
  void newRequestDuringAWalkReplacesIt() {
    Open({Root()});
    const int scans = window_->scansRun();
    const int layouts = window_->layoutsRun();
    StartHeldScan();
    Spin("levelsSpin")->setValue(5);
    Box("hiddenCheck")->click();
    Find<QPushButton>("refreshButton")->click();
    Spin("levelsSpin")->setValue(0);
    QVERIFY(window_->isWalking());
    ReleaseScan();
    // The held scan and the one that replaced it; only the last is laid out.
    QCOMPARE(window_->scansRun() - scans, 2);
    QCOMPARE(window_->layoutsRun() - layouts, 1);
    // Depth 0 with the hidden file: the start folder and its two subfolders.
    QCOMPARE(Status(), QStringLiteral("3 Verzeichnisse durchsucht\n5 Dateien gefunden"));
  }

  void filterPickedBackDuringAWalkIsListedAfterIt() {
    Open(Ini({"Filter=alle|*.*|Texte|*.txt"}), {Root()});
    QCOMPARE(Q(window_->state().lastWalkMask), QStringLiteral("*.*"));
    auto* filterBox = Find<FilterComboBox>("filterCombo");
    filterBox->setFocus();
    window_->holdScans(true);
    // The walk with "*.txt" runs; the user goes back to the mask of the walk before.
    QTest::keyClick(filterBox, Qt::Key_Down);
    QVERIFY(window_->isWalking());
    QTest::keyClick(filterBox, Qt::Key_Up);
    ReleaseScan();
    QCOMPARE(Q(Find<FileListBox>("fileList")->mask()), QStringLiteral("*.*"));
    QCOMPARE(Q(window_->state().lastWalkMask), QStringLiteral("*.*"));
    QCOMPARE(Status(), QStringLiteral("4 Verzeichnisse durchsucht\n5 Dateien gefunden"));
  }

  // A dialog opened during a walk runs its own event loop; the walk goes on
  // and its listing is shown while the dialog is still open.
  void dialogOpenedDuringAWalkDoesNotStopIt() {
    Open({Root()});
    StartHeldScan();
    QString statusInside;
    bool walkingInside = true;
    WhenModalShows([&](QWidget& dialog) {
      window_->holdScans(false);
      QTRY_VERIFY(!window_->isWalking());
      walkingInside = false;
      statusInside = Status();
      QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    Find<QPushButton>("aboutButton")->click();
    QVERIFY(!walkingInside);
    QCOMPARE(statusInside, QStringLiteral("4 Verzeichnisse durchsucht\n5 Dateien gefunden"));
  }

  void escapeStopsTheWalk() {
    Open({Root()});
    const auto [scans, layouts] = Count([&] {
      StartHeldScan();
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus ? focus : window_.get(), Qt::Key_Escape);
    });
    QCOMPARE(scans, 1);
    QCOMPARE(layouts, 1);
    window_->holdScans(false);
    // Stopped before its first folder: nothing listed, and it says so.
    QCOMPARE(Status(),
             QStringLiteral("0 Verzeichnisse durchsucht\n0 Dateien gefunden\nSuche abgebrochen"));
    QVERIFY(window_->previewLines().empty());
    QVERIFY(Find<QPushButton>("saveButton")->isEnabled());
    // The next walk runs to its end again.
    Find<QPushButton>("refreshButton")->click();
    Settle();
    QCOMPARE(Status(), QStringLiteral("4 Verzeichnisse durchsucht\n5 Dateien gefunden"));
  }

  void closingDuringAWalkStopsItAndClosesNormally() {
    Open({Root()});
    StartHeldScan();
    Spin("levelsSpin")->setValue(3);
    window_->close();
    QVERIFY(!window_->isVisible());
    QVERIFY(!window_->isWalking());
    window_.reset();
    const QByteArray stored = ReadFile(IniPath());
    QVERIFY(stored.contains("Directory=" + Root().toUtf8() + "\r\n"));
    QVERIFY(stored.contains("SubDirLevels=3\r\n"));
  }

  // ---- Screen readers ----

  // Every control that takes the focus has a name a screen reader reads;
  // a picture button's is its hint.
  void everyFocusableControlHasAnAccessibleName() {
    Open({Root()});
    auto* editor = window_->findChild<FilterEditorDialog*>();
    QVERIFY(editor != nullptr);
    for (QWidget* top : {static_cast<QWidget*>(window_.get()), static_cast<QWidget*>(editor)}) {
      for (QWidget* control : top->findChildren<QWidget*>()) {
        if (control->focusPolicy() == Qt::NoFocus || control->focusProxy() != nullptr) continue;
        if (control->window() != top) continue;  // a drop-down's own list
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible != nullptr);
        QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(control->objectName() + u' ' + control->metaObject()->className()));
      }
    }
    const std::pair<const char*, QString> buttons[] = {
        {"saveButton", QStringLiteral("Liste als Datei speichern")},
        {"copyButton", QStringLiteral("Liste in die Zwischenablage kopieren")},
        {"editFiltersButton", QStringLiteral("Dateifilter bearbeiten")},
        {"aboutButton", QStringLiteral("Informationen")},
        {"quitButton", QStringLiteral("Programm beenden")},
        {"refreshButton", QStringLiteral("Vorschau aktualisieren")}};
    for (const auto& [name, text] : buttons) {
      QCOMPARE(
          QAccessible::queryAccessibleInterface(Find<QPushButton>(name))->text(QAccessible::Name),
          text);
    }
    // A spin box is named by its label, not by its group.
    QCOMPARE(QAccessible::queryAccessibleInterface(Spin("levelsSpin"))->text(QAccessible::Name),
             QStringLiteral("Verzeichnisebenen (-1 = alle)"));
    for (const char* name : {"preview", "ruler"}) {
      QAccessibleInterface* accessible =
          QAccessible::queryAccessibleInterface(window_->findChild<QWidget*>(name));
      QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), name);
      QVERIFY2(!accessible->text(QAccessible::Description).isEmpty(), name);
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(window_.get())->role(), QAccessible::Window);
  }

  // ---- Shut-down ----

  void closingSavesTheSettings_data() {
    QTest::addColumn<bool>("quitButton");
    QTest::newRow("close box") << false;
    QTest::newRow("Programm beenden") << true;
  }
  void closingSavesTheSettings() {
    QFETCH(bool, quitButton);
    Open({Root()});
    if (quitButton) {
      Find<QPushButton>("quitButton")->click();
    } else {
      window_->close();
    }
    QVERIFY(!window_->isVisible());
    window_.reset();
    // The defaults as the window writes them, shared with the end-to-end test
    // of the real program; UTF-8, the locale's set here, begins with its mark
    // (Windows writes its ANSI code page, which has none).
    QByteArray expected = ReadFile(TestData(QStringLiteral("default-settings.ini")));
    QVERIFY(!expected.isEmpty());
    expected.prepend(kTextMark);
    expected.replace("@FOLDER@", Root().toUtf8());
    QCOMPARE(ReadFile(IniPath()), expected);
  }

  void changedOptionsAreStored() {
    Open({Root()});
    Box("systemCheck")->click();
    Box("attributesCheck")->click();
    Spin("attributesWidthSpin")->setValue(6);
    Find<QRadioButton>("bytesRadio")->click();
    Spin("levelsSpin")->setValue(3);
    CloseWindow();
    const QByteArray text = ReadFile(IniPath());
    for (const char* line : {"System=1\r\n", "AttributesCol=-6\r\n", "SizeMode=0\r\n",
                             "SubDirLevels=3\r\n", "Subdirectories=1\r\n"}) {
      QVERIFY2(text.contains(line), line);
    }
  }

  // What the controls received at start is what the file gets back.
  void storedValuesAreWrittenBackFromTheControls_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("no size item") << QByteArray("SizeMode=-5") << QByteArray("SizeMode=-1");
    QTest::newRow("size item held to the last")
        << QByteArray("SizeMode=7") << QByteArray("SizeMode=2");
    QTest::newRow("filter and its item") << QByteArray("Filter=a|*.a|b|*.b|c|*.c\r\nFilterIndex=2")
                                         << QByteArray("Filter=a|*.a|b|*.b|c|*.c\r\nFilterIndex=2");
    QTest::newRow("filter item out of range")
        << QByteArray("Filter=a|*.a|b|*.b\r\nFilterIndex=5") << QByteArray("FilterIndex=0");
    QTest::newRow("folders only, not indented")
        << QByteArray("OnlyDirectories=1\r\nIndentDirectories=0")
        << QByteArray("OnlyDirectories=1\r\nIndentDirectories=0");
    QTest::newRow("hidden as 2") << QByteArray("Hidden=2") << QByteArray("Hidden=1");
    QTest::newRow("columns keep sign and width")
        << QByteArray("NameCol=5\r\nSizeCol=-12\r\nTimeStampCol=-150\r\nAttributesCol=0")
        << QByteArray("NameCol=5\r\nSizeCol=-12\r\nTimeStampCol=-99\r\nAttributesCol=1");
    QTest::newRow("saved listing")
        << QByteArray("Filename=/tmp/liste.txt") << QByteArray("Filename=/tmp/liste.txt");
    QTest::newRow("folder totals") << QByteArray("Totals=1") << QByteArray("Totals=1");
  }
  void storedValuesAreWrittenBackFromTheControls() {
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, written);
    Open(Ini({stored.constData()}), {Root()});
    CloseWindow();
    const QByteArray text = ReadFile(IniPath());
    QVERIFY2(text.contains("\n" + written + "\r\n"), text.constData());
  }

  void settingsThatCannotBeWrittenShowTheErrorBox() {
    Open({Root()});
    QString reported;
    ReportErrorsInto(reported);
    const QString iniName = Q(window_->state().settingsFile);
    QVERIFY(QDir(QFileInfo(iniName).absolutePath()).removeRecursively());
    CloseWindow();
    QVERIFY2(reported.startsWith(QStringLiteral("Datei \"") + iniName +
                                 QStringLiteral("\" kann nicht erstellt werden. ")),
             qPrintable(reported));
    QVERIFY(!QFile::exists(iniName));
  }

  // A settings file too large to be one (a link to a device that never ends,
  // here a sparse file past the limit) gives the defaults and is left alone.
  void settingsFileBeyondTheLimitIsNotReplaced() {
    const QString iniName = IniPath();
    QVERIFY(QDir().mkpath(QFileInfo(iniName).absolutePath()));
    {
      QFile file(iniName);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("[Config]\r\nHidden=1\r\n");
      QVERIFY(file.resize(static_cast<qint64>(scanroll::settings::kMaxSettingsFileBytes) + 1));
    }
    Open({Root()});
    QVERIFY(!Box("hiddenCheck")->isChecked());
    QString reported;
    ReportErrorsInto(reported);
    CloseWindow();
    QCOMPARE(reported, QStringLiteral("Datei \"") + iniName +
                           QStringLiteral("\" kann nicht erstellt werden. größer als 64 MiB"));
    QCOMPARE(QFileInfo(iniName).size(),
             static_cast<qint64>(scanroll::settings::kMaxSettingsFileBytes) + 1);
  }

  // The settings folder shared as /tmp is (sticky, everyone may write), and
  // another user's link at the settings file: at exit it is refused as any
  // settings file that cannot be written, and the file it leads to stays.
  void settingsFileLinkedByAnotherUserInASharedFolderIsNotReplaced() {
#ifdef _WIN32
    QSKIP("links owned by another user in a sticky folder are POSIX's");
#else
    if (!scanroll::testsupport::CanPlantLinks()) QSKIP(scanroll::testsupport::kPlantingNeedsRoot);
    const QString victim = PlantAnotherUsersLink(IniPath());
    QVERIFY(!victim.isEmpty());
    Open({Root()});
    QString reported;
    ReportErrorsInto(reported);
    CloseWindow();
    QCOMPARE(reported, QStringLiteral("Datei \"") + IniPath() + kRefusedLinkReason);
    QCOMPARE(ReadFile(victim), QByteArray("wichtig"));
    QVERIFY(QFileInfo(IniPath()).isSymLink());
#endif
  }

  // ---- Export buttons ----

  // A save through another user's link in a shared folder shows the save
  // error box; the file the link leads to stays, the saved listing's name too.
  void storeButtonRefusesAnotherUsersLinkInASharedFolder() {
#ifdef _WIN32
    QSKIP("links owned by another user in a sticky folder are POSIX's");
#else
    if (!scanroll::testsupport::CanPlantLinks()) QSKIP(scanroll::testsupport::kPlantingNeedsRoot);
    const QString target = Below(config_->path(), QStringLiteral("tmp/liste.txt"));
    const QString victim = PlantAnotherUsersLink(target);
    QVERIFY(!victim.isEmpty());
    Open({Root()});
    QString reported;
    ExportServices services;
    services.askFileName = [&](QWidget*, const auto&) { return std::optional<QString>(target); };
    services.reportError = [&](QWidget*, const QString& message) { reported = message; };
    window_->setExportServices(services);
    Find<QPushButton>("saveButton")->click();
    QCOMPARE(reported, QStringLiteral("Datei \"") + target + kRefusedLinkReason);
    QCOMPARE(ReadFile(victim), QByteArray("wichtig"));
    QVERIFY(window_->state().savedListing.empty());
#endif
  }

  void storeButtonSavesThePreviewAndRemembersTheFile() {
    Open({Root()});
    const QString target = Below(config_->path(), QStringLiteral("liste.txt"));
    ExportServices services;
    services.askFileName = [&](QWidget*, const auto&) { return std::optional<QString>(target); };
    window_->setExportServices(services);
    Find<QPushButton>("saveButton")->click();
    QByteArray expected = kTextMark;
    for (const std::u16string& line : window_->previewLines())
      expected += Q(line).toUtf8() + "\r\n";
    QCOMPARE(ReadFile(target), expected);
    QCOMPARE(Q(window_->state().savedListing), target);
    CloseWindow();
    QVERIFY(ReadFile(IniPath()).contains("Filename=" + target.toUtf8() + "\r\n"));
  }

  void copyButtonPutsThePreviewOnTheClipboard() {
    Open({Root()});
    Find<QPushButton>("copyButton")->click();
    QString expected;
    for (const std::u16string& line : window_->previewLines()) {
      expected += Q(line) + QStringLiteral("\r\n");
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
  }

  // Enter on a focused picture button presses it, as Space does; a held key
  // presses it once. The dialogs that two of them open are closed again.
  void enterOnAFocusedButtonPressesIt_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    for (const char* name : {"saveButton", "copyButton", "editFiltersButton", "aboutButton",
                             "refreshButton", "quitButton"}) {
      QTest::addRow("%s: Return", name) << QString::fromLatin1(name) << int(Qt::Key_Return);
    }
    QTest::newRow("refreshButton: keypad Enter") << "refreshButton" << int(Qt::Key_Enter);
    QTest::newRow("refreshButton: Space") << "refreshButton" << int(Qt::Key_Space);
  }
  void enterOnAFocusedButtonPressesIt() {
    QFETCH(QString, button);
    QFETCH(int, key);
    Open({Root()});
    ExportServices services;
    services.askFileName = [](QWidget*, const auto&) { return std::optional<QString>(); };
    window_->setExportServices(services);
    auto* target = Find<QPushButton>(button.toLatin1().constData());
    if (button == QLatin1String("editFiltersButton") || button == QLatin1String("aboutButton")) {
      WhenModalShows([](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    }
    QSignalSpy clicks(target, &QAbstractButton::clicked);
    target->setFocus();
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(target, Qt::Key(key), modifiers);
    QTRY_COMPARE(clicks.count(), 1);
    if (button == QLatin1String("quitButton")) QVERIFY(!window_->isVisible());
  }

  void heldEnterPressesTheButtonOnce() {
    Open({Root()});
    auto* target = Find<QPushButton>("refreshButton");
    QSignalSpy clicks(target, &QAbstractButton::clicked);
    target->setFocus();
    QTest::keyPress(target, Qt::Key_Return);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(target, &repeat);
    QTest::keyRelease(target, Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
  }

  // ---- The preview's context menu, printing, CSV and totals ----

  // Opens the preview's context menu by `how` ("menu key" or "right click")
  // and runs `action` on it once it shows.
  void WithPreviewMenu(const QString& how, const std::function<void(QMenu&)>& action) {
    auto* preview = Find<PreviewList>("preview");
    preview->setFocus();
    bool shown = false;
    scanroll::testsupport::WhenShown<QMenu>(
        [&](QMenu& menu) {
          shown = true;
          action(menu);
        },
        [](const char* what) { QTest::qFail(what, __FILE__, __LINE__); });
    if (how == QLatin1String("menu key")) {
      // What the platform makes of the menu key: a context menu event of the
      // keyboard for the window, which hands it to the control with the focus.
      QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint());
      QApplication::sendEvent(window_->windowHandle(), &event);
    } else {
      const QPoint at = preview->viewport()->rect().center();
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, preview->viewport()->mapToGlobal(at));
      QApplication::sendEvent(preview->viewport(), &event);
    }
    if (!QTest::qWaitFor([&] { return shown; })) qWarning("no context menu showed");
  }

  // The entries of the preview's context menu opened by `how`: each entry's
  // text, its shortcut after a tab where the menu shows one, and "[ ]" or
  // "[x]" after a checkable entry; "-" for a separator. The menu is closed
  // again.
  QStringList PreviewMenu(const QString& how) {
    QStringList entries;
    WithPreviewMenu(how, [&](QMenu& menu) {
      for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
          entries << QStringLiteral("-");
          continue;
        }
        QString entry = action->text();
        if (!action->shortcut().isEmpty() && action->isShortcutVisibleInContextMenu()) {
          entry += u'\t' + action->shortcut().toString(QKeySequence::NativeText);
        }
        if (action->isCheckable()) {
          entry += action->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
        }
        entries << entry;
      }
      menu.close();
    });
    return entries;
  }

  void contextMenuOffersTheListingsCommands_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("menu key") << QStringLiteral("menu key");
    QTest::newRow("right click") << QStringLiteral("right click");
  }
  void contextMenuOffersTheListingsCommands() {
    QFETCH(QString, how);
    Open({Root()});
    const QStringList expected = {
        QStringLiteral("Drucken\u2026\tCtrl+P"),
        QStringLiteral("Als PDF speichern\u2026"),
        QStringLiteral("Als CSV speichern\u2026"),
        QStringLiteral("Als HTML speichern\u2026"),
        QStringLiteral("-"),
        QStringLiteral("Summen je Verzeichnis [ ]"),
        QStringLiteral("Summen mit Unterverzeichnissen [ ]"),
        QStringLiteral("-"),
        QStringLiteral(".gitignore beachten [ ]"),
        QStringLiteral("Auf einem Dateisystem bleiben [ ]"),
        QStringLiteral("-"),
        QStringLiteral("Kopieren\tCtrl+C"),
    };
    QCOMPARE(PreviewMenu(how), expected);
  }

  // The shortcuts: Ctrl+P and Ctrl+S anywhere in the window, Ctrl+C (the
  // listing) while the preview has the focus.
  void shortcutsActWhereTheyBelong_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("effect");  // "print", "save", "copy", "none"
    QTest::newRow("Ctrl+P in the preview") << "preview" << int(Qt::Key_P) << "print";
    QTest::newRow("Ctrl+P in the tree") << "folderTree" << int(Qt::Key_P) << "print";
    QTest::newRow("Ctrl+S in the preview") << "preview" << int(Qt::Key_S) << "save";
    QTest::newRow("Ctrl+S on a check box") << "hiddenCheck" << int(Qt::Key_S) << "save";
    QTest::newRow("Ctrl+C in the preview") << "preview" << int(Qt::Key_C) << "copy";
    QTest::newRow("Ctrl+C on a check box") << "hiddenCheck" << int(Qt::Key_C) << "none";
  }
  void shortcutsActWhereTheyBelong() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, effect);
    Open({Root()});
    int asked = 0;
    ExportServices services;
    services.askFileName = [&](QWidget*, const auto&) {
      ++asked;
      return std::optional<QString>();
    };
    window_->setExportServices(services);
    bool printed = false;
    if (effect == QLatin1String("print")) {
      WhenModalShows([&](QWidget& dialog) {
        printed = qobject_cast<QPrintPreviewDialog*>(&dialog) != nullptr;
        QTest::keyClick(&dialog, Qt::Key_Escape);
      });
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    QWidget* target = Find<QWidget>(focus.toLatin1().constData());
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);
    Settle();
    QString listing;
    for (const std::u16string& line : window_->previewLines()) listing += Q(line) + "\r\n";
    QCOMPARE(printed, effect == QLatin1String("print"));
    QCOMPARE(asked, effect == QLatin1String("save") ? 1 : 0);
    QCOMPARE(QGuiApplication::clipboard()->text() == listing, effect == QLatin1String("copy"));
  }

  // The keyboard reaches every button of the print preview's tool bar, and
  // Ctrl+P inside the preview prints (with no printer: it asks for a file).
  void printPreviewIsWorkedByTheKeyboard() {
    Open({Root()});
    QSet<QString> buttons, reached;
    bool printAsked = false;
    WhenModalShows([&](QWidget& dialog) {
      dialog.activateWindow();
      QTRY_VERIFY(QApplication::activeWindow() == &dialog);
      QTRY_VERIFY(QApplication::focusWidget() != nullptr &&
                  QApplication::focusWidget()->window() == &dialog);
      for (auto* button : dialog.findChildren<QToolButton*>()) {
        if (button->isVisible() && button->isEnabled()) buttons << button->accessibleName();
      }
      for (int i = 0; i < 3 * buttons.size() + 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (auto* button = qobject_cast<QToolButton*>(QApplication::focusWidget())) {
          reached << button->accessibleName();
        }
      }
      auto* poll = new QTimer(&dialog);
      QObject::connect(poll, &QTimer::timeout, [&, poll] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == &dialog) return;
        poll->stop();
        printAsked = true;
        if (auto* asked = qobject_cast<QDialog*>(modal)) asked->reject();
      });
      poll->start(10);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);

      QTRY_VERIFY(printAsked);
      QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    Find<QAction>("printAction")->trigger();
    QVERIFY(buttons.contains(QCoreApplication::translate("QPrintPreviewDialog", "Print")));
    QVERIFY(!buttons.contains(QString()));
    QCOMPARE(reached, buttons);
    QVERIFY(printAsked);
  }

  // The print preview: A4, portrait unless the lines are too wide for it.
  void printPreviewShowsTheListingOnA4_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("orientation");
    QTest::newRow("narrow lines") << Ini({}) << int(QPageLayout::Portrait);
    QTest::newRow("lines of 400 columns")
        << Ini({"NameCol=99", "SizeCol=-99", "TimeStampCol=-99", "AttributesCol=-99"})
        << int(QPageLayout::Landscape);
  }
  void printPreviewShowsTheListingOnA4() {
    QFETCH(QByteArray, settings);
    QFETCH(int, orientation);
    Open(settings, {Root()});
    int pages = 0;
    QPageLayout layout;
    WhenModalShows([&](QWidget& dialog) {
      if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) pages = preview->pageCount();
      if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
        layout = preview->printer()->pageLayout();
      }
      QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    Find<QAction>("printAction")->trigger();
    QCOMPARE(pages, 1);
    QCOMPARE(layout.pageSize().id(), QPageSize::A4);
    QCOMPARE(int(layout.orientation()), orientation);
  }

  // "Als PDF speichern…" and "Als CSV speichern…" open the save dialog with
  // their type first, beside the text.
  void saveEntriesShowTheirTypeFirst_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("type");
    QTest::newRow("Als PDF speichern") << "savePdfAction" << int(scanroll::ui::SaveFileType::Pdf);
    QTest::newRow("Als CSV speichern") << "saveCsvAction" << int(scanroll::ui::SaveFileType::Csv);
    QTest::newRow("Als HTML speichern")
        << "saveHtmlAction" << int(scanroll::ui::SaveFileType::Html);
    QTest::newRow("Ctrl+S") << "saveAction" << int(scanroll::ui::SaveFileType::Text);
  }
  void saveEntriesShowTheirTypeFirst() {
    QFETCH(QString, entry);
    QFETCH(int, type);
#ifdef _WIN32
    Open(Ini({"Filename=C:\\tmp\\liste.txt"}), {Root()});
#else
    Open(Ini({"Filename=/tmp/liste.txt"}), {Root()});
#endif
    std::vector<scanroll::ui::SaveDialogSetup> asked;
    ExportServices services;
    services.askFileName = [&](QWidget*, const scanroll::ui::SaveDialogSetup& setup) {
      asked.push_back(setup);
      return std::optional<QString>();
    };
    window_->setExportServices(services);
    Find<QAction>(entry.toLatin1().constData())->trigger();
    QCOMPARE(asked.size(), std::size_t{1});
    QCOMPARE(int(asked[0].type), type);
    QCOMPARE(asked[0].types,
             (std::vector{scanroll::ui::SaveFileType::Text, scanroll::ui::SaveFileType::Csv,
                          scanroll::ui::SaveFileType::Html, scanroll::ui::SaveFileType::Pdf}));
    const char* extensions[] = {"txt", "csv", "pdf", "html"};
    QCOMPARE(asked[0].fileName, QStringLiteral("liste.") + QLatin1String(extensions[type]));
  }

  // The CSV is made from the entries, raw, whatever the preview's widths.
  void savedCsvHoldsTheEntriesRaw() {
    Open({Root()});
    Box("sizeCheck")->click();
    Spin("nameWidthSpin")->setValue(3);
    const QString target = Below(config_->path(), QStringLiteral("liste"));
    SaveThrough("saveCsvAction", target, scanroll::ui::SaveFileType::Csv);
    // German formats: the decimal comma makes ";" the separator.
    const QByteArray root = Root().toUtf8();
    const QByteArray expected =
        "\xEF\xBB\xBFVerzeichnis;Name;Gr\xC3\xB6\xC3\x9F"
        "e\r\n" +
        root + ";a.txt;1\r\n" + root + ";b.doc;2\r\n" +
        Below(Root(), QStringLiteral("eins")).toUtf8() + ";c.txt;3\r\n" +
        Below(Root(), QStringLiteral("eins/tief")).toUtf8() + ";d.txt;4\r\n" +
        Below(Root(), QStringLiteral("zwei")).toUtf8() + ";e.txt;5\r\n";
    QCOMPARE(ReadFile(target + QStringLiteral(".csv")), expected);
    QCOMPARE(Q(window_->state().savedListing), target + QStringLiteral(".csv"));
  }

  // The HTML page is made from the entries too, headed by the folder listed.
  void savedHtmlIsAPageOfTheEntries() {
    Open({Root()});
    Box("sizeCheck")->click();
    const QString target = Below(config_->path(), QStringLiteral("liste"));
    SaveThrough("saveHtmlAction", target, scanroll::ui::SaveFileType::Html);
    const QByteArray page = ReadFile(target + QStringLiteral(".html"));
    QVERIFY2(page.startsWith("<!DOCTYPE html>\n<html lang=\"de\">"), page.constData());
    QVERIFY2(page.contains("<h1>" + Root().toUtf8() + "</h1>"), page.constData());
    QVERIFY2(page.contains("<h2>" + Below(Root(), QStringLiteral("eins/tief")).toUtf8() + "</h2>"),
             page.constData());
    QVERIFY2(page.contains("<tr><td>d.txt</td><td class=\"r\" data-bytes=\"4\">4 B</td></tr>"),
             page.constData());
    QCOMPARE(Q(window_->state().savedListing), target + QStringLiteral(".html"));
  }

  void savedPdfIsThePrintedListing() {
    Open({Root()});
    const QString target = Below(config_->path(), QStringLiteral("liste.pdf"));
    SaveThrough("savePdfAction", target, scanroll::ui::SaveFileType::Pdf);
    QVERIFY(ReadFile(target).startsWith("%PDF-"));
#ifdef _WIN32
    QSKIP("the PDF is read back with poppler's tools, which run on Linux only");
#endif
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), target, QStringLiteral("-")});
    QVERIFY2(text.waitForFinished(60000) && text.exitCode() == 0,
             "pdftotext (poppler-utils) is missing or failed");
    const QString extracted = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(extracted.contains(QStringLiteral("==> ") + Root() + u'\n'), qPrintable(extracted));
    QVERIFY2(extracted.contains(QStringLiteral("Seite 1 von 1")), qPrintable(extracted));
  }

  // "Summen je Verzeichnis": a re-layout, stored as Totals and restored.
  void totalsToggleRelaysOutAndIsStored() {
    Open({Root()});
    auto* totals = Find<QAction>("totalsAction");
    QVERIFY(!totals->isChecked());
    const std::size_t before = window_->previewLines().size();
    const auto [scans, layouts] = Count([&] { totals->trigger(); });
    QCOMPARE(scans, 0);
    QCOMPARE(layouts, 1);
    QVERIFY(totals->isChecked());
    // A total per folder, a blank line and the grand total.
    QCOMPARE(window_->previewLines().size(), before + 4 + 2);
    QCOMPARE(Q(window_->previewLines().back()),
             QStringLiteral("Gesamt: 5 Dateien in 4 Verzeichnissen, 15 B"));
    QCOMPARE(window_->previewKinds().back(), scanroll::listing::LineKind::GrandTotal);
    QCOMPARE(window_->previewKinds().size(), window_->previewLines().size());
    CloseWindow();
    QVERIFY(ReadFile(IniPath()).contains("\r\nTotals=1\r\n"));

    Open({Root()});
    QVERIFY(Find<QAction>("totalsAction")->isChecked());
    QCOMPARE(Q(window_->previewLines().back()),
             QStringLiteral("Gesamt: 5 Dateien in 4 Verzeichnissen, 15 B"));
    Find<QAction>("totalsAction")->trigger();
    QCOMPARE(window_->previewLines().size(), before);
    CloseWindow();
    QVERIFY(ReadFile(IniPath()).contains("\r\nTotals=0\r\n"));
  }

  // "Summen mit Unterverzeichnissen": a re-layout where the walk holds the
  // sizes (the files mode), a walk anew in the folders-only mode when the
  // walk did not count the files; stored as TotalsWithSubfolders.
  void subtreeTotalsRelayOutOrWalkAnew() {
    Open({Root()});
    auto* subtrees = Find<QAction>("subtreeTotalsAction");
    auto [scans, layouts] = Count([&] { subtrees->trigger(); });
    QCOMPARE(scans, 0);
    QCOMPARE(layouts, 1);
    QCOMPARE(Q(window_->previewLines().back()),
             QStringLiteral("Gesamt: 5 Dateien in 4 Verzeichnissen, 15 B"));
    QVERIFY(Q(window_->previewLines()[window_->previewLines().size() - 3])
                .contains(QStringLiteral("; mit Unterverzeichnissen 5 Dateien, 15 B")));
    subtrees->trigger();
    Box("foldersOnlyCheck")->click();
    std::tie(scans, layouts) = Count([&] { subtrees->trigger(); });
    QCOMPARE(scans, 1);
    QCOMPARE(Q(window_->previewLines().front()),
             QStringLiteral("==> ") + Root() +
                 QStringLiteral(" (mit Unterverzeichnissen 5 Dateien, 15 B)"));
    // The walk counted them: off and on again is a re-layout.
    std::tie(scans, layouts) = Count([&] {
      subtrees->trigger();
      subtrees->trigger();
    });
    QCOMPARE(scans, 0);
    CloseWindow();
    QVERIFY(ReadFile(IniPath()).contains("\r\nTotalsWithSubfolders=1\r\n"));
  }

  // ".gitignore beachten" and "Auf einem Dateisystem bleiben": each change
  // walks anew; stored as GitIgnore and OneFileSystem, and restored.
  void walkOptionsWalkAnewAndAreStored() {
    QTemporaryDir repo;
    QVERIFY(repo.isValid());
    // A work tree as "git init" leaves it: a ".git" folder with its HEAD.
    QVERIFY(scanroll::testsupport::MakeTree(repo.path(), {".git/objects", ".git/refs"},
                                            {{".git/HEAD", "ref: refs/heads/main\n"},
                                             {".gitignore", "*.doc\n"},
                                             {"a.txt", ""},
                                             {"b.doc", ""}}));
    Open({repo.path()});
    const auto names = [this] {
      QStringList listed;
      for (const std::u16string& line : window_->previewLines()) listed << Q(line).trimmed();
      return listed;
    };
    QVERIFY(names().contains(QStringLiteral("b.doc")));
    for (const char* name : {"gitIgnoreAction", "oneFileSystemAction"}) {
      auto* action = Find<QAction>(name);
      QVERIFY(!action->isChecked());
      const auto [scans, layouts] = Count([&] { action->trigger(); });
      QCOMPARE(scans, 1);
      QCOMPARE(layouts, 1);
    }
    QVERIFY2(!names().contains(QStringLiteral("b.doc")), qPrintable(names().join(u'|')));
    QVERIFY(names().contains(QStringLiteral("a.txt")));
    CloseWindow();
    const QByteArray ini = ReadFile(IniPath());
    QVERIFY(ini.contains("\r\nGitIgnore=1\r\nOneFileSystem=1\r\n"));
    Open({repo.path()});
    QVERIFY(Find<QAction>("gitIgnoreAction")->isChecked());
    QVERIFY(Find<QAction>("oneFileSystemAction")->isChecked());
    QVERIFY(!names().contains(QStringLiteral("b.doc")));
  }

  // Picked in the menu, the entry re-lays out as well, also where the open
  // menu has taken the activation from the window (as on X11).
  void totalsPickedInTheMenuRelaysOut_data() { contextMenuOffersTheListingsCommands_data(); }
  void totalsPickedInTheMenuRelaysOut() {
    QFETCH(QString, how);
    Open({Root()});
    const auto [scans, layouts] = Count([&] {
      WithPreviewMenu(how, [this](QMenu& menu) {
        QAction* totals = nullptr;
        for (QAction* action : menu.actions()) {
          if (action->objectName() == QLatin1String("totalsAction")) totals = action;
        }
        // On X11 the open menu holds the keyboard focus: the window is not
        // the active one. Another window stands in for that here.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        const bool moved = QTest::qWaitFor([&] { return !window_->isActiveWindow(); });
        if (totals != nullptr) {
          QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(totals).center());
        }
        menu.close();
        QVERIFY(totals != nullptr);
        QVERIFY(moved);
      });
      Settle();
    });
    QVERIFY(Find<QAction>("totalsAction")->isChecked());
    QCOMPARE(scans, 0);
    QCOMPARE(layouts, 1);
    QCOMPARE(Q(window_->previewLines().back()),
             QStringLiteral("Gesamt: 5 Dateien in 4 Verzeichnissen, 15 B"));
  }

  // ---- Layout ----

  void controlsKeepTheirAnchorsWhenTheWindowGrows_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");  // in its parent, after growing by 200 x 100
    QTest::newRow("topPanel") << "topPanel" << QRect(0, 0, 1036, 256);
    QTest::newRow("rulerPanel") << "rulerPanel" << QRect(0, 256, 1036, 25);
    QTest::newRow("preview") << "preview" << QRect(0, 281, 1036, 369);
    // Widened to its text, 58 px at the fonts of Linux; the label 8 px after it.
    QTest::newRow("folderCaption") << "folderCaption" << QRect(10, 10, 58, 13);
    QTest::newRow("folderLabel") << "folderLabel" << QRect(76, 10, 753, 13);
    QTest::newRow("folderTree") << "folderTree" << QRect(5, 30, 399, 216);
    QTest::newRow("filterCombo") << "filterCombo" << QRect(415, 30, 211, 21);
    QTest::newRow("fileList") << "fileList" << QRect(415, 55, 211, 191);
    QTest::newRow("displayGroup") << "displayGroup" << QRect(635, 5, 191, 166);
    QTest::newRow("columnsGroup") << "columnsGroup" << QRect(835, 5, 191, 121);
    QTest::newRow("sizeUnitGroup") << "sizeUnitGroup" << QRect(835, 130, 191, 41);
    QTest::newRow("quitButton") << "quitButton" << QRect(995, 180, 31, 31);
    QTest::newRow("refreshButton") << "refreshButton" << QRect(855, 215, 171, 31);
    QTest::newRow("hiddenCheck") << "hiddenCheck" << QRect(15, 15, 146, 17);
  }
  void controlsKeepTheirAnchorsWhenTheWindowGrows() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    Open({Root()});
    window_->resize(1036, 650);
    // Other fonts (Windows' Tahoma) give the caption another width.
    const int wider = std::max(57, Find<QLabel>("folderCaption")->sizeHint().width()) - 58;
    if (name == u"folderCaption") place.setRight(place.right() + wider);
    if (name == u"folderLabel") place.setLeft(place.left() + wider);
    QCOMPARE(window_->findChild<QWidget*>(name)->geometry(), place);
  }

  // Shrunk as far as it goes, the window keeps every control of the top panel
  // whole: inside the panel, clear of the others it was clear of at the
  // designed size, the tree and the preview at least at their own minimum.
  // The tree is what stops the shrinking: it is then as narrow as it can be.
  void topPanelStaysWholeAtTheLeastSize() {
    Open({Root()});
    QWidget* panel = Find<QWidget>("topPanel");
    const QList<QWidget*> controls = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    std::map<QWidget*, QRect> designed;
    for (QWidget* control : controls) designed[control] = control->geometry();

    window_->resize(600, 400);
    QVERIFY(window_->width() > 600);
    window_->resize(1, 1);
    const QSize least = window_->size();
    QVERIFY2(least.width() < 836 && least.height() < 550, "it can still shrink");
    for (QWidget* control : controls) {
      const QString name = control->objectName();
      QVERIFY2(panel->rect().contains(control->geometry()), qPrintable(name));
      for (QWidget* other : controls) {
        if (other == control || designed[control].intersects(designed[other])) continue;
        QVERIFY2(!control->geometry().intersects(other->geometry()),
                 qPrintable(name + QStringLiteral(" / ") + other->objectName()));
      }
    }
    // The tree shows at least 25 average characters of a name.
    auto* tree = Find<FolderTreeView>("folderTree");
    const int leastTree =
        std::max(tree->minimumSizeHint().width(),
                 25 * tree->fontMetrics().averageCharWidth() + 2 * tree->frameWidth());
    QCOMPARE(tree->width(), leastTree);
    QCOMPARE(Find<FilterComboBox>("filterCombo")->width(), 211);
    QCOMPARE(Find<QWidget>("rulerPanel")->height(), 25);
    auto* preview = Find<PreviewList>("preview");
    QVERIFY(preview->height() >= preview->minimumSizeHint().height());
  }

  void windowHasItsDesignedSize() {
    Open({Root()});
    QCOMPARE(window_->pos(), QPoint(375, 126));
    QCOMPARE(window_->size(), QSize(836, 550));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Erstellen von Dateilisten"));
  }

  // Wholly within the screen's available area, at the designed size where
  // it fits (a screen of 1200 x 800 at scale factor 2: moved in from the right).
  void windowLiesWithinItsScreen() {
    Open({Root()});
    const QRect area = window_->screen()->availableGeometry();
    QVERIFY2(area.contains(window_->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                     .arg(window_->x())
                                                                     .arg(window_->y())
                                                                     .arg(window_->width())
                                                                     .arg(window_->height())));
    if (area.contains(QRect(375, 126, 850, 570))) {
      QCOMPARE(window_->pos(), QPoint(375, 126));
      QCOMPARE(window_->size(), QSize(836, 550));
    } else {
      QCOMPARE(window_->size(), QSize(836, 550));
    }
  }

  // A long folder path is cut in the middle to the label's width; its tool
  // tip and accessible name hold the whole path.
  void longFolderPathIsElidedInTheMiddle() {
    const QString deep =
        Below(Root(), QStringLiteral("eins/") + QString(120, u'x') + QStringLiteral("/ende"));
    QVERIFY(QDir().mkpath(deep));
    Open({deep});
    auto* label = Find<QLabel>("folderLabel");
    QVERIFY(label->text() != deep);
    QVERIFY(label->text().contains(QChar(0x2026)));
    QVERIFY(label->text().startsWith(Root().left(4)));
    QVERIFY(label->text().endsWith(NativePath(QStringLiteral("/ende"))));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
    QCOMPARE(label->toolTip(), deep);
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), deep);
    QVERIFY(QDir(Below(Root(), QStringLiteral("eins/") + QString(120, u'x'))).removeRecursively());
  }

  void captionsFitTheirControls() {
    Open({Root()});
    for (QAbstractButton* button : Find<QWidget>("topPanel")->findChildren<QAbstractButton*>()) {
      if (button->text().isEmpty()) continue;
      QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
    }
    // The labels' captions whole at the window's font, also where it is the
    // system's (a wider fallback once cut "Verzeichnis:" to "Verzeichni").
    for (QLabel* label : Find<QWidget>("topPanel")->findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      if (label->wordWrap()) {
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                 qPrintable(label->text()));
      } else {
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
      }
    }
  }

  void tabOrderFollowsTheDesign() {
    Open({Root()});
    const QStringList expected = {
        QStringLiteral("preview"),           QStringLiteral("filterCombo"),
        QStringLiteral("fileList"),          QStringLiteral("copyButton"),
        QStringLiteral("editFiltersButton"), QStringLiteral("quitButton"),
        QStringLiteral("hiddenCheck"),       QStringLiteral("systemCheck"),
        QStringLiteral("subfoldersCheck"),   QStringLiteral("foldersOnlyCheck"),
        QStringLiteral("indentCheck"),       QStringLiteral("levelsSpin"),
        QStringLiteral("sizeCheck"),         QStringLiteral("attributesCheck"),
        QStringLiteral("dateCheck"),         QStringLiteral("nameCheck"),
        QStringLiteral("nameWidthSpin"),     QStringLiteral("sizeWidthSpin"),
        QStringLiteral("dateWidthSpin"),     QStringLiteral("attributesWidthSpin"),
        QStringLiteral("saveButton"),        QStringLiteral("refreshButton"),
        QStringLiteral("folderTree"),        QStringLiteral("aboutButton"),
        QStringLiteral("bytesRadio"),
    };
    QStringList seen;
    QWidget* start = Find<QWidget>("preview");
    QWidget* widget = start;
    do {
      if (expected.contains(widget->objectName()) && !seen.contains(widget->objectName())) {
        seen << widget->objectName();
      }
      widget = widget->nextInFocusChain();
    } while (widget != start);
    QCOMPARE(seen, expected);
  }
};

int main(int argc, char** argv) {
  // Nothing of the real user's: a home of its own, configuration per test.
  QTemporaryDir home;
  if (!scanroll::testsupport::UseHomeIn(home)) return 1;
  qputenv("TZ", "Europe/Berlin");
  QApplication app(argc, argv);
  scanroll::ui::loadApplicationFonts();
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"
