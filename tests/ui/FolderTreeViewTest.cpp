// SPDX-License-Identifier: GPL-3.0-or-later
// The folder tree: its desktop, Path written and read on a temporary tree,
// clicks, and keeping the selected folder in view.
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "support/TestHome.h"
#include "ui/FolderTreeView.h"

using scanroll::ui::FolderTreeRoot;
using scanroll::ui::FolderTreeView;

namespace {

// Drives a folder tree widget through its public calls and through simulated mouse and keyboard
// input, then compares the path it reports with folders made on disk. The fixture points home and
// configuration at a temporary folder and builds one small tree there, which the tests share by
// its exact names. Paths pass through the helpers here between Qt strings and the UTF-16 strings
// of the widget. The model behind the view reads folders in the background, so checks on its rows
// retry until it has caught up. A failed check in a helper returns from that helper only: the test
// calling it goes on, already marked as failed.
void MakeFolder(const QString& path) { QVERIFY(QDir().mkpath(path)); }

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QString Str(const std::u16string& text) { return QString::fromStdU16String(text); }
std::u16string U16(const QString& text) { return text.toStdU16String(); }

// The names of the folders the tree shows below `path`, once it has read them.
QStringList ShownNames(FolderTreeView& tree, const QString& path) {
  // The row count covers only what the model has loaded so far, so callers retry the comparison
  // rather than ask once.
  QFileSystemModel* model = tree.fileSystemModel();
  const QModelIndex parent = model->index(path);
  QStringList names;
  for (int row = 0; row < model->rowCount(parent); ++row)
    names << model->fileName(model->index(row, 0, parent));
  // Sorting makes the result independent of the row order, which also means that it cannot show
  // whether the model has sorted its rows yet.
  names.sort();
  return names;
}

}  // namespace

// The tests share the fixture's folders but create a view each, so selection and expansion do not
// carry over from one test to the next.
class FolderTreeViewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(temp_.isValid());
    // Must come before the first view is created, since a new view opens on the desktop folder,
    // which is looked up through this environment.
    QVERIFY(scanroll::testsupport::UseHomeIn(temp_));
    home_ = temp_.filePath(QStringLiteral("home"));
    tree_ = temp_.filePath(QStringLiteral("tree"));
    // Directly below the tree lie "a", "empty" and "x", in that sorted order. The keyboard tests
    // count on exactly these three, so another top-level folder here would change their expected
    // rows.
    for (const char* folder : {"a/b/c", "a/.hidden", "x", "empty"})
      MakeFolder(tree_ + u'/' + QLatin1String(folder));
    WriteFile(tree_ + QStringLiteral("/a/file.txt"), "text");
  }

  // "@HOME@" stands for the row's temporary home, whose path is known only at run time, while
  // "$HOME" is written to the file as it is, for the lookup to expand.
  void findsTheDesktopFolder_data() {
    QTest::addColumn<QString>("userDirs");     // contents of user-dirs.dirs, "" for none
    QTest::addColumn<QStringList>("folders");  // made below the home folder
    QTest::addColumn<QString>("expected");     // below the home folder; "" = home itself
    QTest::newRow("xdg entry below home") << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                          << QStringList{"Schreibtisch"} << "Schreibtisch";
    QTest::newRow("xdg entry with an absolute path")
        << "XDG_DESKTOP_DIR=\"@HOME@/abs/Desk top\"\n"
        << QStringList{"abs/Desk top"} << "abs/Desk top";
    // After the C++ escapes the file holds $HOME/Say \"hi\" between plain quotes, and the folder
    // meant is named Say "hi".
    QTest::newRow("xdg entry with escapes") << "XDG_DESKTOP_DIR=\"$HOME/Say \\\"hi\\\"\"\n"
                                            << QStringList{"Say \"hi\""} << "Say \"hi\"";
    // Both folders exist, so a lookup that read the commented line would answer "Schreibtisch" and
    // fail.
    QTest::newRow("commented entry is ignored")
        << "#XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
        << QStringList{"Schreibtisch", "Desktop"} << "Desktop";
    QTest::newRow("xdg folder missing, standard one present")
        << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
        << QStringList{"Desktop"} << "Desktop";
    QTest::newRow("no desktop folder at all") << "" << QStringList{} << "";
    // "Desktop" exists here, yet home is expected: the entry wins over the standard folder, and
    // its trailing slash is gone from the result.
    QTest::newRow("xdg entry naming home itself") << "XDG_DESKTOP_DIR=\"$HOME/\"\n"
                                                  << QStringList{"Desktop"} << "";
  }

  void findsTheDesktopFolder() {
    QFETCH(QString, userDirs);
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);
    // Fresh folders for each row, so that a "Desktop" made for one row cannot satisfy the next.
    QTemporaryDir home;
    QTemporaryDir config;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    for (const QString& folder : folders) MakeFolder(home.filePath(folder));
    if (!userDirs.isEmpty()) {
      userDirs.replace(QStringLiteral("@HOME@"), home.path());
      WriteFile(config.filePath(QStringLiteral("user-dirs.dirs")), userDirs.toUtf8());
    }
    const QString desktop = Str(FolderTreeView::desktopFolder());
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the later tests with a home that no longer exists.
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(desktop, expected.isEmpty() ? home.path() : home.filePath(expected));
  }

  void opensOnTheDesktop() {
    MakeFolder(home_ + QStringLiteral("/Desktop"));
    FolderTreeView tree;
    // No path has been set: the constructor alone must have selected the desktop.
    QCOMPARE(Str(tree.path()), home_ + QStringLiteral("/Desktop"));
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
    QTest::newRow("file system root") << "/"
                                      << "/";
  }

  void pathWriteSelectsAndExpandsDownToTheFolder() {
    QFETCH(QString, written);
    QFETCH(QString, read);
    written.replace(u'@', tree_);
    read.replace(u'@', tree_);
    FolderTreeView tree;
    QVERIFY(tree.setPath(U16(written)));
    QCOMPARE(Str(tree.path()), read);
    // Climbs from the selected folder's parent to the top of the model. For "@/a/b/c" that checks
    // "b", "a", the tree's folder and those above it; the selected folder itself need not be
    // expanded.
    for (QModelIndex up = tree.currentIndex().parent(); up.isValid(); up = up.parent())
      QVERIFY2(tree.isExpanded(up), qPrintable(tree.fileSystemModel()->filePath(up)));
  }

  void pathWriteFailsAndKeepsTheSelection_data() {
    QTest::addColumn<QString>("written");
    QTest::newRow("missing folder") << "@/missing";
    // The write must fail as a whole, not settle on the nearest folder that exists.
    QTest::newRow("below a missing folder") << "@/missing/deeper";
    QTest::newRow("a file") << "@/a/file.txt";
    QTest::newRow("relative path") << "a/b";
    QTest::newRow("empty path") << "";
  }

  void pathWriteFailsAndKeepsTheSelection() {
    QFETCH(QString, written);
    written.replace(u'@', tree_);
    FolderTreeView tree;
    // A known selection other than the desktop the view opens on, so that falling back to the
    // desktop would be noticed.
    QVERIFY(tree.setPath(U16(tree_ + QStringLiteral("/x"))));
    QVERIFY(!tree.setPath(U16(written)));
    QCOMPARE(Str(tree.path()), tree_ + QStringLiteral("/x"));
  }

  void rootDesktopDoesNothingWhenItIsTheRootAlready() {
    FolderTreeView tree;
    QVERIFY(tree.setPath(U16(tree_ + QStringLiteral("/x"))));
    // A new view has this root already, so setting it again must not move the selection back to
    // the desktop.
    tree.setRoot(FolderTreeRoot::Desktop);
    QCOMPARE(Str(tree.path()), tree_ + QStringLiteral("/x"));
  }

  void showsFoldersOnlyHiddenOnesIncluded() {
    FolderTreeView tree;
    QVERIFY(tree.setPath(U16(tree_ + QStringLiteral("/a/b"))));
    // "file.txt" lies in the same folder and must be missing from the names, while ".hidden" must
    // be among them.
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
    // The path is read inside the signal handler, which proves that the selection has changed by
    // the time the click is reported, not just afterwards.
    connect(&tree, &FolderTreeView::folderClicked, &tree, [&] { seen << Str(tree.path()); });
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(target).center());
    QCOMPARE(seen, QStringList{tree_ + QStringLiteral("/empty")});
    // Clicking the selected folder again still reports the click.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(target).center());
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.last(), tree_ + QStringLiteral("/empty"));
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
    // A double click is tried as well, since it reaches the view as an event of its own.
    QTest::mouseDClick(tree.viewport(), Qt::RightButton, {}, at);
    QCOMPARE(Str(tree.path()), tree_ + QStringLiteral("/x"));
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
    // From "a" the highlight goes to "empty", then "x", then back to "empty", and only that last
    // folder may be acted on.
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
    tree.resize(300, 400);
    // With the temporary tree as the view's root, Home and End stay among its three folders
    // instead of reaching the top of the file system.
    tree.setRootIndex(tree.fileSystemModel()->index(tree_));
    QTRY_COMPARE(ShownNames(tree, tree_), (QStringList{"a", "empty", "x"}));
    // Waits for the sorted order itself, as the name check above sorts its own copy. Keys sent
    // earlier could move through rows in another order.
    QTRY_COMPARE(tree.rootIndex().model()->index(2, 0, tree.rootIndex()).data().toString(),
                 QStringLiteral("x"));  // sorted
    QVERIFY(tree.setPath(U16(tree_ + QStringLiteral("/a"))));
    tree.show();
    // Waits for an active window, not just an exposed one, because key presses depend on the
    // keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(&tree));
    tree.setFocus();
    QSignalSpy acts(&tree, &FolderTreeView::folderClicked);
    for (int key : keys) QTest::keyClick(&tree, Qt::Key(key));
    if (!typed.isEmpty()) QTest::keyClicks(&tree, typed);
    QCOMPARE(acts.count(), 0);  // not while the keys move on
    if (expected.isEmpty()) {
      // Twice the rest time, so that an act wrongly waiting would have been reported by now.
      QTest::qWait(2 * FolderTreeView::kKeyboardRestMs);
      QCOMPARE(acts.count(), 0);
      QCOMPARE(Str(tree.path()), tree_ + QStringLiteral("/a"));
      return;
    }
    QCOMPARE(Str(tree.path()), tree_ + u'/' + expected);  // the highlight moved at once
    QVERIFY(acts.wait(5000));
    // The first act has arrived; this further wait gives a second one time to show up before the
    // count is checked.
    QTest::qWait(2 * FolderTreeView::kKeyboardRestMs);
    QCOMPARE(acts.count(), 1);
    QCOMPARE(Str(tree.path()), tree_ + u'/' + expected);
  }

  // A click while a keyboard move waits acts at once, and only once.
  void clickTakesOverFromAWaitingKeyboardMove() {
    FolderTreeView tree;
    tree.resize(300, 400);
    tree.setRootIndex(tree.fileSystemModel()->index(tree_));
    QTRY_COMPARE(ShownNames(tree, tree_), (QStringList{"a", "empty", "x"}));
    QTRY_COMPARE(tree.rootIndex().model()->index(2, 0, tree.rootIndex()).data().toString(),
                 QStringLiteral("x"));  // sorted
    QVERIFY(tree.setPath(U16(tree_ + QStringLiteral("/a"))));
    tree.show();
    QVERIFY(QTest::qWaitForWindowActive(&tree));
    tree.setFocus();
    QStringList acted;
    connect(&tree, &FolderTreeView::folderClicked, &tree, [&] { acted << Str(tree.path()); });
    // Moves the highlight to "empty" and leaves its act waiting when the click on "x" follows.
    QTest::keyClick(&tree, Qt::Key_Down);
    const QModelIndex x = tree.fileSystemModel()->index(tree_ + QStringLiteral("/x"));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(x).center());
    QTest::qWait(2 * FolderTreeView::kKeyboardRestMs);
    // One entry proves both halves: the waiting act for "empty" was dropped, and "x" was not
    // reported again after the rest time.
    QCOMPARE(acted, QStringList{tree_ + QStringLiteral("/x")});
  }

  void keepsTheSelectedFolderInView() {
    const QString many = temp_.filePath(QStringLiteral("many"));
    // Three digits padded with zeros, "f000" to "f149", make the name order the same as the
    // numeric one, so "f149" sorts last, at row 149.
    for (int i = 0; i < 150; ++i)
      MakeFolder(many + QStringLiteral("/f%1").arg(i, 3, 10, QChar(u'0')));
    FolderTreeView tree;
    tree.resize(250, 200);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QVERIFY(tree.setPath(U16(many + QStringLiteral("/f149"))));
    // Asked for while the siblings may still be loading. Rows that arrive above the selected
    // folder push it down, and the view has to follow.
    tree.scrollSelectedIntoView();
    // Wait until the siblings are read and sorted above the selected folder.
    QTRY_COMPARE(tree.fileSystemModel()->rowCount(tree.currentIndex().parent()), 150);
    QTRY_VERIFY(tree.currentIndex().row() == 149);
    QTRY_VERIFY(tree.viewport()->rect().contains(tree.visualRect(tree.currentIndex())));
    // Shows that the view really scrolled, so the folder is not in sight merely because all rows
    // fit.
    QVERIFY(tree.verticalScrollBar()->value() > 0);
  }

 private:
  // Owns the folders on disk and removes them when the test object is destroyed; the two paths
  // below point into it.
  QTemporaryDir temp_;
  QString home_;
  QString tree_;
};

// Supplies a main function that creates the application object widgets need and runs the private
// slots, with each "_data" slot feeding rows to the test of the same name.
QTEST_MAIN(FolderTreeViewTest)
#include "FolderTreeViewTest.moc"
