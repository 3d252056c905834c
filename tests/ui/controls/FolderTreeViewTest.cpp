// SPDX-License-Identifier: GPL-3.0-or-later
// The folder tree: its desktop, Path written and read on a temporary tree,
// clicks, and keeping the selected folder in view. The tree's paths are in
// the system's form ("\\" between their parts on Windows), the fixture's in
// Qt's.
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "support/QtFiles.h"
#include "support/ScopedEnvironment.h"
#include "support/TestHome.h"
#include "ui/controls/FolderTreeModel.h"
#include "ui/controls/FolderTreeView.h"
#ifdef _WIN32
#include "platform/UserFolders.h"
#endif

using scanroll::testsupport::MakeFolders;
using scanroll::testsupport::MakeTree;
using scanroll::testsupport::MarkHidden;
using scanroll::testsupport::NativePath;
using scanroll::testsupport::WriteFileBytes;
using scanroll::ui::FolderTreeRoot;
using scanroll::ui::FolderTreeView;

namespace {

QString Str(const std::u16string& text) { return QString::fromStdU16String(text); }
std::u16string U16(const QString& text) { return text.toStdU16String(); }

// The names of the folders the tree shows below `path`, once it has read them.
QStringList ShownNames(FolderTreeView& tree, const QString& path) {
  QFileSystemModel* model = tree.fileSystemModel();
  const QModelIndex parent = model->index(path);
  QStringList names;
  for (int row = 0; row < model->rowCount(parent); ++row)
    names << model->fileName(model->index(row, 0, parent));
  names.sort();
  return names;
}

// Whether the row of `index` shows an expand arrow: anything but the view's
// background in the branch area left of the folder's picture.
bool DrawsExpandArrow(FolderTreeView& tree, const QModelIndex& index) {
  tree.scrollTo(index);
  const QRect row = tree.visualRect(index);
  if (!tree.viewport()->rect().contains(row)) return false;
  const QImage image = tree.viewport()->grab().toImage();
  const QColor background = tree.palette().color(QPalette::Base);
  const int right = row.left();
  for (int x = std::max(0, right - tree.indentation()); x < right; ++x) {
    for (int y = row.top(); y <= row.bottom(); ++y) {
      if (image.pixelColor(x, y) != background) return true;
    }
  }
  return false;
}

}  // namespace

class FolderTreeViewTest : public QObject {
  Q_OBJECT

  // The tree on tree_ (its folders "a", "empty", "x" read and sorted), at
  // "a", shown and focused: where the keyboard tests start.
  void showOnFolderA(FolderTreeView& tree) {
    tree.resize(300, 400);
    tree.setRootIndex(tree.fileSystemModel()->index(tree_));
    QTRY_COMPARE(ShownNames(tree, tree_), (QStringList{"a", "empty", "x"}));
    QTRY_COMPARE(tree.rootIndex().model()->index(2, 0, tree.rootIndex()).data().toString(),
                 QStringLiteral("x"));  // sorted
    QVERIFY(tree.setPath(U16(tree_ + QStringLiteral("/a"))));
    tree.show();
    QVERIFY(QTest::qWaitForWindowActive(&tree));
    tree.setFocus();
  }

  // The tree at `folder`, its subfolders shown, the tree on the screen.
  void showExpandedAt(FolderTreeView& tree, const QString& folder) {
    tree.resize(300, 400);
    QVERIFY(tree.setPath(U16(folder)));
    tree.expand(tree.currentIndex());
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
  }

 private slots:
  void initTestCase() {
    QVERIFY(temp_.isValid());
    QVERIFY(scanroll::testsupport::UseHomeIn(temp_));
    home_ = temp_.filePath(QStringLiteral("home"));
    tree_ = temp_.filePath(QStringLiteral("tree"));
    QVERIFY(MakeTree(tree_, {"a/b/c", "a/.hidden", "x", "empty"}, {{"a/file.txt", "text"}}));
    QVERIFY(MarkHidden(tree_ + QStringLiteral("/a/.hidden")));

    arrows_ = temp_.filePath(QStringLiteral("pfeile"));
    QVERIFY(MakeTree(
        arrows_,
        {"leer", "nurDateien", "mitOrdner/unter", "versteckt/.unter", "verknuepft", "vieleDateien"},
        {{"nurDateien/a.txt", "a"}}));
    QVERIFY(MarkHidden(arrows_ + QStringLiteral("/versteckt/.unter")));
#ifndef _WIN32  // links: Windows has them, but Wine, where the tests run, makes none
    QVERIFY(QFile::link(tree_, arrows_ + QStringLiteral("/verknuepft/ziel")));
#endif
    // More files than a look reads.
    for (int i = 0; i < 1100; ++i)
      QVERIFY(WriteFileBytes(arrows_ + QStringLiteral("/vieleDateien/%1.txt").arg(i), ""));
  }

#ifdef _WIN32
  // Windows: the desktop known folder where it exists, else the profile
  // folder.
  void findsTheDesktopFolder_data() {
    QTest::addColumn<QString>("known");        // the desktop known folder, below a temporary one
    QTest::addColumn<QStringList>("folders");  // made below that temporary folder
    QTest::addColumn<bool>("profile");         // expected: the profile folder, else `known`
    QTest::newRow("known folder") << "Schreibtisch" << QStringList{"Schreibtisch"} << false;
    QTest::newRow("known folder with a trailing delimiter")
        << "Schreibtisch\\" << QStringList{"Schreibtisch"} << false;
    QTest::newRow("known folder missing") << "Schreibtisch" << QStringList{} << true;
  }

  void findsTheDesktopFolder() {
    QFETCH(QString, known);
    QFETCH(QStringList, folders);
    QFETCH(bool, profile);
    QTemporaryDir base;
    for (const QString& folder : folders) QVERIFY(MakeFolders(base.filePath(folder)));
    const scanroll::platform::UserFolderEnvironment before =
        scanroll::platform::UserFolderEnvironment::FromProcess();
    scanroll::platform::UserFolderEnvironment replaced = before;
    replaced.desktop = U16(NativePath(base.path()) + u'\\' + known);
    scanroll::platform::ReplaceKnownFolders(replaced);
    const QString found = Str(FolderTreeView::desktopFolder());
    scanroll::platform::ReplaceKnownFolders(before);
    QCOMPARE(found, NativePath(profile ? QDir::cleanPath(QDir::homePath())
                                       : base.filePath(QStringLiteral("Schreibtisch"))));
  }
#else
  // Linux: the desktop of user-dirs.dirs, else ~/Desktop, else the home folder.
  void findsTheDesktopFolder_data() {
    QTest::addColumn<QString>("userDirs");     // contents of user-dirs.dirs, "" for none
    QTest::addColumn<QStringList>("folders");  // made below the home folder
    QTest::addColumn<QString>("expected");     // below the home folder; "" = home itself
    QTest::newRow("xdg entry below home") << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                          << QStringList{"Schreibtisch"} << "Schreibtisch";
    QTest::newRow("xdg entry with an absolute path")
        << "XDG_DESKTOP_DIR=\"@HOME@/abs/Desk top\"\n"
        << QStringList{"abs/Desk top"} << "abs/Desk top";
    QTest::newRow("xdg entry with escapes") << "XDG_DESKTOP_DIR=\"$HOME/Say \\\"hi\\\"\"\n"
                                            << QStringList{"Say \"hi\""} << "Say \"hi\"";
    QTest::newRow("commented entry is ignored")
        << "#XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
        << QStringList{"Schreibtisch", "Desktop"} << "Desktop";
    QTest::newRow("xdg folder missing, standard one present")
        << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
        << QStringList{"Desktop"} << "Desktop";
    QTest::newRow("no desktop folder at all") << "" << QStringList{} << "";
    QTest::newRow("xdg entry naming home itself") << "XDG_DESKTOP_DIR=\"$HOME/\"\n"
                                                  << QStringList{"Desktop"} << "";
  }

  void findsTheDesktopFolder() {
    QFETCH(QString, userDirs);
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);
    QTemporaryDir home;
    QTemporaryDir config;
    const scanroll::testsupport::ScopedEnvironmentVariable homeVariable(
        "HOME", QFile::encodeName(home.path()).constData());
    const scanroll::testsupport::ScopedEnvironmentVariable configVariable(
        "XDG_CONFIG_HOME", QFile::encodeName(config.path()).constData());
    for (const QString& folder : folders) QVERIFY(MakeFolders(home.filePath(folder)));
    if (!userDirs.isEmpty()) {
      userDirs.replace(QStringLiteral("@HOME@"), home.path());
      QVERIFY(WriteFileBytes(config.filePath(QStringLiteral("user-dirs.dirs")), userDirs.toUtf8()));
    }
    QCOMPARE(Str(FolderTreeView::desktopFolder()),
             expected.isEmpty() ? home.path() : home.filePath(expected));
  }
#endif

  void opensOnTheDesktop() {
    QVERIFY(MakeFolders(home_ + QStringLiteral("/Desktop")));
    FolderTreeView tree;
    QCOMPARE(Str(tree.path()), NativePath(home_ + QStringLiteral("/Desktop")));
    QVERIFY(tree.root() == FolderTreeRoot::Desktop);
    QVERIFY(tree.isExpanded(tree.currentIndex()));
    QVERIFY(tree.isExpanded(tree.currentIndex().parent()));
  }

  void pathWriteSelectsAndExpandsDownToTheFolder_data() {
    QTest::addColumn<QString>("written");  // "@" stands for the temporary tree
    QTest::addColumn<QString>("read");
    QTest::newRow("deep folder") << "@/a/b/c"
                                 << "@/a/b/c";
    QTest::newRow("trailing delimiter") << "@/a/b/"
                                        << "@/a/b";
    QTest::newRow("dot components") << "@/a/./b/../b"
                                    << "@/a/b";
    QTest::newRow("hidden folder") << "@/a/.hidden"
                                   << "@/a/.hidden";
#ifdef _WIN32
    QTest::newRow("the system's delimiters") << "@\\a\\b"
                                             << "@/a/b";
    // The drive of the temporary tree.
    QTest::newRow("drive root") << "@:/"
                                << "@:/";
#else
    QTest::newRow("file system root") << "/"
                                      << "/";
#endif
  }

  void pathWriteSelectsAndExpandsDownToTheFolder() {
    QFETCH(QString, written);
    QFETCH(QString, read);
    for (QString* path : {&written, &read}) {
      path->replace(QStringLiteral("@:"), tree_.left(2));
      path->replace(u'@', path->contains(u'\\') ? NativePath(tree_) : tree_);
    }
    FolderTreeView tree;
    QVERIFY(tree.setPath(U16(written)));
    QCOMPARE(Str(tree.path()), NativePath(read));
    for (QModelIndex up = tree.currentIndex().parent(); up.isValid(); up = up.parent())
      QVERIFY2(tree.isExpanded(up), qPrintable(tree.fileSystemModel()->filePath(up)));
  }

  void pathWriteFailsAndKeepsTheSelection_data() {
    QTest::addColumn<QString>("written");
    QTest::newRow("missing folder") << "@/missing";
    QTest::newRow("below a missing folder") << "@/missing/deeper";
    QTest::newRow("a file") << "@/a/file.txt";
    QTest::newRow("relative path") << "a/b";
    QTest::newRow("empty path") << "";
#ifdef _WIN32
    // "\\x" names a folder of whichever drive is the current one.
    QTest::newRow("without its drive") << "@/x";
#endif
  }

  void pathWriteFailsAndKeepsTheSelection() {
    QFETCH(QString, written);
    const bool withoutDrive = QTest::currentDataTag() == QLatin1String("without its drive");
    written.replace(u'@', withoutDrive ? tree_.mid(2) : tree_);
    FolderTreeView tree;
    QVERIFY(tree.setPath(U16(tree_ + QStringLiteral("/x"))));
    // On the tree's drive, where the path names the folder.
    const QString current = QDir::currentPath();
    if (withoutDrive) QVERIFY(QDir::setCurrent(tree_));
    const bool taken = tree.setPath(U16(written));
    QVERIFY(QDir::setCurrent(current));
    QVERIFY(!taken);
    QCOMPARE(Str(tree.path()), NativePath(tree_ + QStringLiteral("/x")));
  }

  void rootDesktopDoesNothingWhenItIsTheRootAlready() {
    FolderTreeView tree;
    QVERIFY(tree.setPath(U16(tree_ + QStringLiteral("/x"))));
    tree.setRoot(FolderTreeRoot::Desktop);
    QCOMPARE(Str(tree.path()), NativePath(tree_ + QStringLiteral("/x")));
  }

  void showsFoldersOnlyHiddenOnesIncluded() {
    FolderTreeView tree;
    tree.resize(300, 400);
    QVERIFY(tree.setPath(U16(tree_ + QStringLiteral("/a/b"))));
    // Shown, the tree reads the folders it opened (on Windows only then).
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QTRY_COMPARE(ShownNames(tree, tree_ + QStringLiteral("/a")), (QStringList{".hidden", "b"}));
  }

  void clickArrivesWithTheClickedFolderSelected() {
    FolderTreeView tree;
    tree.resize(300, 400);
    QVERIFY(tree.setPath(U16(tree_ + QStringLiteral("/x"))));
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    const QModelIndex target = tree.fileSystemModel()->index(tree_ + QStringLiteral("/empty"));
    tree.scrollTo(target);
    QTRY_VERIFY(tree.visualRect(target).isValid());

    QStringList seen;
    connect(&tree, &FolderTreeView::folderClicked, &tree, [&] { seen << Str(tree.path()); });
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(target).center());
    QCOMPARE(seen, QStringList{NativePath(tree_ + QStringLiteral("/empty"))});
    // Clicking the selected folder again still reports the click.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(target).center());
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.last(), NativePath(tree_ + QStringLiteral("/empty")));
  }

  void rightClickLeavesTheSelection() {
    FolderTreeView tree;
    tree.resize(300, 400);
    QVERIFY(tree.setPath(U16(tree_ + QStringLiteral("/x"))));
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    const QModelIndex other = tree.fileSystemModel()->index(tree_ + QStringLiteral("/empty"));
    tree.scrollTo(other);
    QTRY_VERIFY(tree.visualRect(other).isValid());
    QSignalSpy clicks(&tree, &FolderTreeView::folderClicked);
    const QPoint at = tree.visualRect(other).center();
    QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, at);
    QTest::mouseDClick(tree.viewport(), Qt::RightButton, {}, at);
    QCOMPARE(Str(tree.path()), NativePath(tree_ + QStringLiteral("/x")));
    QCOMPARE(clicks.count(), 0);
  }

  // The keyboard moves the highlight at once and acts on the folder where it
  // comes to rest: once, for the last folder, however many it passed.
  void keyboardActsWhereItComesToRest_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");  // below the tree; "" = no act at all
    QTest::newRow("down") << QList<int>{Qt::Key_Down} << ""
                          << "empty";
    QTest::newRow("down, down, up") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << ""
                                    << "empty";
    QTest::newRow("end") << QList<int>{Qt::Key_End} << ""
                         << "x";
    QTest::newRow("end, home") << QList<int>{Qt::Key_End, Qt::Key_Home} << ""
                               << "a";
    QTest::newRow("typing a name") << QList<int>{} << "x"
                                   << "x";
    QTest::newRow("a key that does not move") << QList<int>{Qt::Key_Space} << ""
                                              << "";
  }
  void keyboardActsWhereItComesToRest() {
    QFETCH(QList<int>, keys);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    FolderTreeView tree;
    showOnFolderA(tree);
    if (QTest::currentTestFailed()) return;
    QSignalSpy acts(&tree, &FolderTreeView::folderClicked);
    for (int key : keys) QTest::keyClick(&tree, Qt::Key(key));
    if (!typed.isEmpty()) QTest::keyClicks(&tree, typed);
    QCOMPARE(acts.count(), 0);  // not while the keys move on
    if (expected.isEmpty()) {
      QTest::qWait(2 * FolderTreeView::kKeyboardRestMs);
      QCOMPARE(acts.count(), 0);
      QCOMPARE(Str(tree.path()), NativePath(tree_ + QStringLiteral("/a")));
      return;
    }
    const QString arrived = NativePath(tree_ + u'/' + expected);
    QCOMPARE(Str(tree.path()), arrived);  // the highlight moved at once
    QVERIFY(acts.wait(5000));
    QTest::qWait(2 * FolderTreeView::kKeyboardRestMs);
    QCOMPARE(acts.count(), 1);
    QCOMPARE(Str(tree.path()), arrived);
  }

  // A click while a keyboard move waits acts at once, and only once.
  void clickTakesOverFromAWaitingKeyboardMove() {
    FolderTreeView tree;
    showOnFolderA(tree);
    if (QTest::currentTestFailed()) return;
    QStringList acted;
    connect(&tree, &FolderTreeView::folderClicked, &tree, [&] { acted << Str(tree.path()); });
    QTest::keyClick(&tree, Qt::Key_Down);
    const QModelIndex x = tree.fileSystemModel()->index(tree_ + QStringLiteral("/x"));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(x).center());
    QTest::qWait(2 * FolderTreeView::kKeyboardRestMs);
    QCOMPARE(acted, QStringList{NativePath(tree_ + QStringLiteral("/x"))});
  }

  // A folder that holds no subfolder shows no expand arrow once the tree has
  // looked, without being opened; hidden folders and links to folders count,
  // and a folder with very many entries keeps it rather than being read through.
  void expandArrowOnlyWhereThereAreSubfolders() {
    const struct {
      const char* folder;
      bool arrow;
    } cases[] = {
        {"leer", false},      {"nurDateien", false},
        {"mitOrdner", true},  {"versteckt", true},  // a hidden subfolder
#ifndef _WIN32
        {"verknuepft", true},  // a link to a folder
#endif
    };
    FolderTreeView tree;
    showExpandedAt(tree, arrows_);
    if (QTest::currentTestFailed()) return;
    QFileSystemModel* model = tree.fileSystemModel();
    for (const auto& c : cases) {
      QTRY_VERIFY(ShownNames(tree, arrows_).contains(QLatin1String(c.folder)));
      const QModelIndex index = model->index(arrows_ + u'/' + QLatin1String(c.folder));
      QVERIFY2(model->canFetchMore(index), c.folder);  // never opened
      tree.scrollTo(index);
      QTRY_VERIFY(tree.viewport()->rect().contains(tree.visualRect(index)));
      QTRY_VERIFY2(model->hasChildren(index) == c.arrow, c.folder);
      QTRY_VERIFY2(DrawsExpandArrow(tree, index) == c.arrow, c.folder);
    }
  }

  // What the look finds, without a view: a folder of very many entries keeps
  // its arrow rather than being read through.
  void lookIntoAFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("hidden");  // the tree shows hidden folders
    QTest::addColumn<bool>("subfolders");
    QTest::newRow("empty") << "leer" << true << false;
    QTest::newRow("files only") << "nurDateien" << true << false;
    QTest::newRow("a subfolder") << "mitOrdner" << true << true;
    QTest::newRow("a hidden subfolder") << "versteckt" << true << true;
    QTest::newRow("a hidden subfolder, hidden ones not shown") << "versteckt" << false << false;
#ifndef _WIN32
    QTest::newRow("a link to a folder") << "verknuepft" << true << true;
#endif
    QTest::newRow("too many files to look through") << "vieleDateien" << true << true;
    QTest::newRow("a folder that is gone") << "gibtsNicht" << true << false;
  }
  void lookIntoAFolder() {
    QFETCH(QString, folder);
    QFETCH(bool, hidden);
    QFETCH(bool, subfolders);
    QDir::Filters shown = QDir::Dirs | QDir::NoDotAndDotDot;
    if (hidden) shown |= QDir::Hidden;
    QCOMPARE(scanroll::ui::mayHoldSubfolders(arrows_ + u'/' + folder, shown), subfolders);
  }

  // A folder the user goes to is looked into again: it may have gained a
  // subfolder since.
  void arrowComesBackWhenTheFolderGainsASubfolder() {
    const QString parent = temp_.filePath(QStringLiteral("waechst"));
    const QString folder = parent + QStringLiteral("/kind");
    QVERIFY(MakeFolders(folder));
    FolderTreeView tree;
    showExpandedAt(tree, parent);
    if (QTest::currentTestFailed()) return;
    QFileSystemModel* model = tree.fileSystemModel();
    QTRY_VERIFY(model->index(folder).isValid());
    const QModelIndex index = model->index(folder);
    tree.scrollTo(index);
    QTRY_VERIFY(tree.viewport()->rect().contains(tree.visualRect(index)));
    QTRY_VERIFY(!model->hasChildren(index));
    QTRY_VERIFY(!DrawsExpandArrow(tree, index));

    QVERIFY(MakeFolders(folder + QStringLiteral("/enkel")));
    QVERIFY(tree.setPath(U16(folder)));
    QVERIFY(tree.setPath(U16(parent)));  // the highlight off it again, to see its arrow
    QTRY_VERIFY(model->hasChildren(index));
    QTRY_VERIFY(DrawsExpandArrow(tree, index));
  }

  // A folder whose subfolders the tree shows follows the disk: subfolders
  // that come or go show or go; files that keep changing in it are gathered
  // into few reads and change no row.
  void shownFolderFollowsTheDiskAndFilesChangeNoRow() {
    const QString parent = temp_.filePath(QStringLiteral("lebendig"));
    QVERIFY(MakeFolders(parent + QStringLiteral("/bleibt")));
    FolderTreeView tree;
    showExpandedAt(tree, parent);
    if (QTest::currentTestFailed()) return;
    auto* model = static_cast<scanroll::ui::FolderTreeModel*>(tree.fileSystemModel());
    const QModelIndex folder = model->index(parent);
    QTRY_COMPARE(model->rowCount(folder), 1);

    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    const int before = model->rereads();
    for (int i = 0; i < 50; ++i) {
      QVERIFY(WriteFileBytes(parent + QStringLiteral("/f%1.tmp").arg(i), "x"));
      QVERIFY(QFile::remove(parent + QStringLiteral("/f%1.tmp").arg(i)));
    }
    QTRY_VERIFY(model->rereads() > before);
    QTest::qWait(2 * scanroll::ui::FolderTreeModel::kGatherMs);
    QVERIFY2(model->rereads() - before < 10, "the changes are gathered");
    // Other folders of the path may still be arriving; none of this one's rows.
    const auto rowsOfFolder = [&](const QSignalSpy& spy) {
      return std::count_if(spy.begin(), spy.end(), [&](const QList<QVariant>& arguments) {
        return arguments.value(0).toModelIndex() == folder;
      });
    };
    QCOMPARE(rowsOfFolder(inserted), 0);
    QCOMPARE(rowsOfFolder(removed), 0);

    QVERIFY(MakeFolders(parent + QStringLiteral("/neu")));
    QTRY_COMPARE(model->rowCount(folder), 2);
    QVERIFY(QDir(parent + QStringLiteral("/neu")).removeRecursively());
    QTRY_COMPARE(model->rowCount(folder), 1);
    QCOMPARE(model->index(0, 0, folder).data().toString(), QStringLiteral("bleibt"));
  }

  void keepsTheSelectedFolderInView() {
    const QString many = temp_.filePath(QStringLiteral("many"));
    for (int i = 0; i < 150; ++i)
      QVERIFY(MakeFolders(many + QStringLiteral("/f%1").arg(i, 3, 10, QChar(u'0'))));
    FolderTreeView tree;
    tree.resize(250, 200);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QVERIFY(tree.setPath(U16(many + QStringLiteral("/f149"))));
    tree.scrollSelectedIntoView();
    // Wait until the siblings are read and sorted above the selected folder.
    QTRY_COMPARE(tree.fileSystemModel()->rowCount(tree.currentIndex().parent()), 150);
    QTRY_VERIFY(tree.currentIndex().row() == 149);
    QTRY_VERIFY(tree.viewport()->rect().contains(tree.visualRect(tree.currentIndex())));
    QVERIFY(tree.verticalScrollBar()->value() > 0);
  }

 private:
  QTemporaryDir temp_;
  QString home_;
  QString tree_;
  QString arrows_;  // folders with and without subfolders
};

QTEST_MAIN(FolderTreeViewTest)
#include "FolderTreeViewTest.moc"
