// SPDX-License-Identifier: GPL-3.0-or-later
// The file list control on a temporary folder: what it lists and with which
// picture, when it re-reads, and the order of its click and change events.
// Its folder is in the system's form, the fixture's paths in Qt's.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "listing/MatchingFiles.h"
#include "support/QtFiles.h"
#include "support/TestHome.h"
#include "ui/controls/FileListBox.h"

using scanroll::testsupport::NativePath;
using scanroll::ui::FileKind;
using scanroll::ui::FileKinds;
using scanroll::ui::FileListBox;

namespace {

// Runs the file list box on a folder of sample files created once in initTestCase() and shared by
// the tests. The files differ in extension, hidden and system state and execute bits; each test
// opens the folder in a box of its own and compares rows, selection and recorded signals. Because
// the folder and the process's current folder are shared, a test that changes either puts it back
// before a check can end it early. The helpers convert between the control's UTF-16 strings and
// QString, create the samples and log the order of events.
QString Str(const std::u16string& text) { return QString::fromStdU16String(text); }
std::u16string U16(const QString& text) { return text.toStdU16String(); }

// Reads the rows through the control's own count() and item(), in display order and with
// duplicates kept.
QStringList Items(const FileListBox& box) {
  QStringList names;
  for (int i = 0; i < box.count(); ++i) names << Str(box.item(i));
  return names;
}

QStringList Strings(const std::vector<std::u16string>& texts) {
  QStringList out;
  for (const auto& text : texts) out << Str(text);
  return out;
}

// QVERIFY returns from this helper, not from the test that called it: the failure is recorded, but
// the caller runs on.
void WriteFile(const QString& path,
               QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();
  // Sets the permissions as a whole rather than adding to them. With the default the file has no
  // execute bit, so on Linux only its name can make it a program.
  QVERIFY(file.setPermissions(permissions));
}

// A system file at `path`, hidden as well where `hidden`: a dangling link on
// Linux (where a "." at the start of its name hides it), a file with the
// system attribute on Windows.
void WriteSystemFile(const QString& path, bool hidden) {
#ifdef _WIN32
  WriteFile(path);
  QVERIFY(scanroll::testsupport::AddAttributes(
      path, FILE_ATTRIBUTE_SYSTEM | (hidden ? FILE_ATTRIBUTE_HIDDEN : 0)));
#else
  Q_UNUSED(hidden);
  // The relative target is looked up in the link's own folder, where no file called "nowhere" is
  // created, so the link leads to nothing.
  QVERIFY(QFile::link(QStringLiteral("nowhere"), path));
#endif
}

// Records the control's events in the order they come.
struct EventLog {
  // The connections keep this log's address, so it must stay in place for as long as the box may
  // send events.
  explicit EventLog(FileListBox& box) {
    QObject::connect(&box, &FileListBox::userSelectionChanged, &box,
                     [this] { events << QStringLiteral("selection"); });
    QObject::connect(&box, &FileListBox::changed, &box,
                     [this] { events << QStringLiteral("changed"); });
  }
  // Hands over the events and empties the log, so each comparison sees just what came since the
  // previous one.
  QStringList Take() { return std::exchange(events, {}); }
  QStringList events;
};

}  // namespace

// QtTest calls initTestCase() once before the other slots. They share its folder, while each
// builds its own box, so mask, kinds and selection do not carry over.
class FileListBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(temp_.isValid());
    QVERIFY(scanroll::testsupport::UseHomeIn(temp_));
    // The samples get a subfolder of their own, so that what else lands in the temporary folder
    // does not turn up in the lists.
    dir_ = temp_.filePath(QStringLiteral("files"));
    // Its name fits "*.txt" on purpose: a listing that let folders through would show it. It also
    // serves as a second folder to open and, with "..", as a detour back to the first.
    QVERIFY(QDir().mkpath(dir_ + QStringLiteral("/sub.txt")));  // a folder: never listed
    for (const char* name : {"alpha.txt", "gamma.txt", "beta.log", "setup.EXE", "notes.Bat",
                             "tool.com", "old.pif", "readme", ".hidden.txt"})
      WriteFile(dir_ + u'/' + QLatin1String(name));
    QVERIFY(scanroll::testsupport::MarkHidden(dir_ + QStringLiteral("/.hidden.txt")));
    // Programs by their execute bits on Linux; plain files on Windows.
    WriteFile(dir_ + QStringLiteral("/run.sh"),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup);
    // Executable for others alone, not for its owner: one execute bit of any class is enough to
    // count as a program on Linux.
    WriteFile(dir_ + QStringLiteral("/others.txt.x"), QFile::ReadOwner | QFile::ExeOther);
    // Two system files, one of them hidden as well.
    WriteSystemFile(dir_ + QStringLiteral("/broken.txt"), false);
    WriteSystemFile(dir_ + QStringLiteral("/.both.txt"), true);
  }

  void listsWhatTheFileTypesAdmit_data() {
    QTest::addColumn<int>("types");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("expected");  // in any order
    const int normal = int(FileKind::Normal), hidden = int(FileKind::Hidden),
              system = int(FileKind::System);
    QTest::newRow("normal files") << normal << "*.txt" << QStringList{"alpha.txt", "gamma.txt"};
    // ".both.txt" is missing here and in the next row: a file that is hidden and system at once
    // needs both kinds admitted.
    QTest::newRow("with hidden files")
        << (normal | hidden) << "*.txt" << QStringList{"alpha.txt", "gamma.txt", ".hidden.txt"};
    QTest::newRow("with system files")
        << (normal | system) << "*.txt" << QStringList{"alpha.txt", "gamma.txt", "broken.txt"};
    QTest::newRow("hidden and system files")
        << (normal | hidden | system) << "*.txt"
        << QStringList{"alpha.txt", "gamma.txt", ".hidden.txt", "broken.txt", ".both.txt"};
    // Normal is a kind of its own, not a base that is always included. Without it the plain text
    // files drop out.
    QTest::newRow("hidden only, without normal") << hidden << "*.txt" << QStringList{".hidden.txt"};
    QTest::newRow("hidden and system, without normal")
        << (hidden | system) << "*.txt" << QStringList{".hidden.txt", "broken.txt", ".both.txt"};
    QTest::newRow("no types at all") << 0 << "*.txt" << QStringList{};
    QTest::newRow("two patterns matching one file list it twice")
        << normal << "alpha.txt;*.txt" << QStringList{"alpha.txt", "alpha.txt", "gamma.txt"};
    // The part after the last semicolon is empty and matches nothing, rather than standing for all
    // files.
    QTest::newRow("empty part finds nothing") << normal << "*.log;" << QStringList{"beta.log"};
    QTest::newRow("empty mask") << normal << "" << QStringList{};
  }

  void listsWhatTheFileTypesAdmit() {
    QFETCH(int, types);
    QFETCH(QString, mask);
    QFETCH(QStringList, expected);
    FileListBox box;
    box.setFileKinds(FileKinds::fromInt(types));
    // Kinds and mask are set before the folder is opened, so the list comes from a read with both
    // in place.
    box.setMask(U16(mask));
    QVERIFY(box.openFolder(U16(dir_)));
    // The table states which files are expected, not their order, so both sides are sorted. The
    // order is checked below.
    QStringList sorted = Items(box);
    sorted.sort();
    expected.sort();
    QCOMPARE(sorted, expected);
    const FileKinds kinds = FileKinds::fromInt(types);
    // The engine's function takes switches for hidden and system files but none for normal ones,
    // so a list without normal files has no counterpart to compare with.
    if (kinds.testFlag(FileKind::Normal)) {
      // Exactly the engine's list, in its order.
      QCOMPARE(Items(box), Strings(scanroll::listing::ListMatchingFiles(
                               U16(dir_), U16(mask), kinds.testFlag(FileKind::Hidden),
                               kinds.testFlag(FileKind::System))));
    }
  }

  // Uses the starting mask and kinds, so hidden and system files are not part of the check. The
  // mixed case in "setup.EXE" and "notes.Bat" shows that extensions are recognised in any case.
  void showsTheProgramPictureForProgramsOnly() {
    FileListBox box;
    QVERIFY(box.openFolder(U16(dir_)));
    QStringList programs;
    for (int i = 0; i < box.count(); ++i)
      if (box.isProgram(i)) programs << Str(box.item(i));
    programs.sort();
#ifdef _WIN32
    // Windows knows a program by its extension alone.
    QCOMPARE(programs, (QStringList{"notes.Bat", "old.pif", "setup.EXE", "tool.com"}));
#else
    // "run.sh" and "others.txt.x" are here for their execute bits alone; the other four have none
    // and qualify by extension.
    QCOMPARE(programs, (QStringList{"notes.Bat", "old.pif", "others.txt.x", "run.sh", "setup.EXE",
                                    "tool.com"}));
#endif
    QVERIFY(!box.model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
  }

  void applyingTheSameFolderReadsNothing() {
    FileListBox box;
    QVERIFY(box.openFolder(U16(dir_)));
    QSignalSpy changes(&box, &FileListBox::changed);
    // The selection is a witness: a re-read would lose it, so finding it intact below shows that
    // none took place.
    box.selectionModel()->select(box.model()->index(1, 0), QItemSelectionModel::Select);
    const QString added = dir_ + QStringLiteral("/added.txt");
    WriteFile(added);
    // Three spellings of one folder: as it is, with a trailing slash, and by way of a subfolder
    // and back. They must be recognised as equal after cleaning, not by comparing the text.
    for (const QString& same : {dir_, dir_ + u'/', dir_ + QStringLiteral("/sub.txt/..")}) {
      QVERIFY(box.openFolder(U16(same)));
    }
    // Removed before the checks, since a failing one leaves the test and the extra file would show
    // up in later lists.
    QFile::remove(added);
    QCOMPARE(changes.count(), 0);
    QVERIFY(!Items(box).contains(QStringLiteral("added.txt")));
    QCOMPARE(box.selectedCount(), 1);
    QCOMPARE(Str(box.folder()), NativePath(dir_));
  }

#ifndef _WIN32  // Windows file systems ignore the letter case of names
  // Two folders that differ only in one letter's case must not be taken for the same one, or the
  // second call would read nothing and keep "UPPER.txt".
  void lettersCaseNamesAnotherFolder() {
    const QString upper = temp_.filePath(QStringLiteral("case/Foto"));
    const QString lower = temp_.filePath(QStringLiteral("case/foto"));
    QVERIFY(QDir().mkpath(upper));
    QVERIFY(QDir().mkpath(lower));
    WriteFile(upper + QStringLiteral("/UPPER.txt"));
    WriteFile(lower + QStringLiteral("/lower.txt"));
    FileListBox box;
    QVERIFY(box.openFolder(U16(upper)));
    QVERIFY(box.openFolder(U16(lower)));
    QCOMPARE(Str(box.folder()), lower);
    QCOMPARE(Items(box), QStringList{"lower.txt"});
  }
#endif

  void failingFolderLeavesFolderAndList_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("missing folder") << "@/missing";
    QTest::newRow("a file") << "@/alpha.txt";
    QTest::newRow("empty path") << "";
  }

  void failingFolderLeavesFolderAndList() {
    QFETCH(QString, path);
    // "@" stands for the sample folder, so the rows can be written as plain constants. The empty
    // path has none and stays empty.
    path.replace(u'@', dir_);
    FileListBox box;
    box.setMask(u"*.txt");
    QVERIFY(box.openFolder(U16(dir_)));
    box.selectionModel()->select(box.model()->index(0, 0), QItemSelectionModel::Select);
    const QStringList before = Items(box);
    QSignalSpy changes(&box, &FileListBox::changed);
    std::u16string error;
    QVERIFY(!box.openFolder(U16(path), &error));
    // The message is the path in the system's form, then a colon and a space, then the reason. For
    // the empty path it begins with the colon.
    QVERIFY2(Str(error).startsWith(NativePath(path) + QStringLiteral(": ")),
             qPrintable(Str(error)));
    // The 2 is the length of ": "; anything beyond it means that a reason really follows.
    QVERIFY(Str(error).size() > path.size() + 2);
    QCOMPARE(Str(box.folder()), NativePath(dir_));
    QCOMPARE(Items(box), before);
    QCOMPARE(box.selectedCount(), 1);
    QCOMPARE(changes.count(), 0);
    QVERIFY(!box.openFolder(U16(path)));  // the error text is optional
  }

  // A root keeps its delimiter; a relative path is taken from the current
  // folder (on Windows also one relative to its drive's, "C:x").
  void rootKeepsItsDelimiterAndRelativePathsAreMadeWhole() {
    FileListBox box;
#ifdef _WIN32
    // The first two characters are the drive, such as "C:". With a backslash they name its root;
    // without one, as in the next line, the path is relative to that drive's current folder.
    const QString root = dir_.left(2) + u'\\';
    const QString relative = dir_.left(2) + QStringLiteral("sub.txt");
#else
    const QString root = QStringLiteral("/");
    const QString relative = QStringLiteral("sub.txt");
#endif
    QVERIFY(box.openFolder(U16(root)));
    QCOMPARE(Str(box.folder()), root);
    // Below the root the trailing delimiter is dropped and ".." resolved.
    QVERIFY(box.openFolder(U16(dir_ + QStringLiteral("/sub.txt/../"))));
    QCOMPARE(Str(box.folder()), NativePath(dir_));
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_));
    const bool opened = box.openFolder(U16(relative));
    // The current folder is restored before the result is checked, because a failing QVERIFY would
    // return and leave later tests in the wrong place.
    QVERIFY(QDir::setCurrent(current));
    QVERIFY(opened);
    QCOMPARE(Str(box.folder()), NativePath(dir_ + QStringLiteral("/sub.txt")));
  }

  void maskAndFileTypeReReadOnlyWhenTheyChange() {
    FileListBox box;
    QVERIFY(box.openFolder(U16(dir_)));
    // Created after the first opening, so the count starts at zero without that read.
    QSignalSpy changes(&box, &FileListBox::changed);
    box.setMask(u"*.*");  // the starting mask
    box.setFileKinds(FileKind::Normal);
    QCOMPARE(changes.count(), 0);
    box.setMask(u"*.TXT");  // compared exactly: another mask
    QCOMPARE(changes.count(), 1);
    box.setFileKinds(FileKind::Normal | FileKind::Hidden);
    QCOMPARE(changes.count(), 2);
    // The mask is still "*.TXT", so this also shows that files are matched without regard to case,
    // although two masks are compared with it.
    QVERIFY(Items(box).contains(QStringLiteral(".hidden.txt")));
    box.setFileKinds(FileKind::Normal | FileKind::Hidden);
    QCOMPARE(changes.count(), 2);
  }

  void everyReReadLosesTheSelection() {
    FileListBox box;
    QVERIFY(box.openFolder(U16(dir_)));
    // The four ways to a new read. In the third, QVERIFY leaves just the lambda, but the failure
    // is still recorded.
    const std::function<void()> reReads[] = {
        [&] { box.setMask(u"*.txt"); },
        [&] { box.setFileKinds(FileKind::Normal | FileKind::System); },
        [&] { QVERIFY(box.openFolder(U16(dir_ + QStringLiteral("/sub.txt")))); },
        [&] { box.reread(); },
    };
    for (const auto& reRead : reReads) {
      // Brings the box back to the sample folder after the step that went to "sub.txt"; where it
      // is already there, this reads nothing.
      QVERIFY(box.openFolder(U16(dir_)));
      box.selectAll();
      // Without a selection to lose, the check after the re-read would prove nothing.
      QVERIFY(box.selectedCount() > 0);
      reRead();
      QCOMPARE(box.selectedCount(), 0);
      QVERIFY(!box.currentIndex().isValid());
    }
  }

  void stateIsWhatTheListingReads() {
    FileListBox box;
    box.setMask(u"*.txt;*.log");
    QVERIFY(box.openFolder(U16(dir_)));
    box.selectionModel()->select(box.model()->index(0, 0), QItemSelectionModel::Select);
    box.selectionModel()->select(box.model()->index(2, 0), QItemSelectionModel::Select);
    const scanroll::listing::ScanSource source = box.scanSource();
    QCOMPARE(Str(source.folder), NativePath(dir_));
    QCOMPARE(Str(source.mask), QStringLiteral("*.txt;*.log"));
    QCOMPARE(Strings(source.names), Items(box));
    // One flag per name, in the same order, so the two lists must stay equally long: rows 0 and 2
    // are selected, row 1 is not.
    QCOMPARE(source.selected, (std::vector<bool>{true, false, true}));
    QVERIFY(box.isSelected(2) && !box.isSelected(1));
  }

  void selectionComesBeforeTheChangeItBrings() {
    FileListBox box;
    box.resize(200, 300);
    box.setMask(u"*.txt;*.log");
    QVERIFY(box.openFolder(U16(dir_)));
    box.show();
    // Clicks need a laid-out, visible list, as their positions come from the rows' rectangles.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.count(), 3);
    EventLog log(box);
    const auto at = [&](int row) { return box.visualRect(box.model()->index(row, 0)).center(); };
    const QStringList selectionThenChanged{"selection", "changed"};

    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, at(0));
    QCOMPARE(log.Take(), selectionThenChanged);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, at(0));  // nothing changes
    QCOMPARE(log.Take(), QStringList{});
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ControlModifier, at(2));
    QCOMPARE(log.Take(), selectionThenChanged);
    QCOMPARE(box.selectedCount(), 2);
    // Deselecting the current entry changes the selection, not the current entry.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ControlModifier, at(2));
    QCOMPARE(log.Take(), QStringList{"selection"});
    QCOMPARE(box.selectedCount(), 1);
    // Shift extends the selection and moves the current entry to row 1, so both events come.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(1));
    QCOMPARE(log.Take(), selectionThenChanged);
    // Down moves from row 1 to row 2 and, without a modifier, replaces the extended selection by
    // that single row.
    QTest::keyClick(box.viewport(), Qt::Key_Down);
    QCOMPARE(log.Take(), selectionThenChanged);
    QCOMPARE(box.selectedCount(), 1);
    QVERIFY(box.isSelected(2));

    box.reread();  // a re-read: change alone
    QCOMPARE(log.Take(), QStringList{"changed"});
    // Row 2 was selected before the re-read too. Had that selection survived, this click would
    // bring no events, like the repeated one above.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, at(2));
    QCOMPARE(log.Take(), selectionThenChanged);
  }

  void focusAloneSelectsNothing() {
    FileListBox box;
    // The log starts after the folder is open, so the change from opening is not in it.
    QVERIFY(box.openFolder(U16(dir_)));
    EventLog log(box);
    // Tabbing in marks the first entry without selecting it: a selection
    // would switch the listing to the selected files.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    // Delivered directly, so the test needs neither a shown window nor the real keyboard focus.
    QApplication::sendEvent(&box, &focus);
    QCOMPARE(box.selectedCount(), 0);
    QCOMPARE(log.Take(), QStringList{});
  }

  void firstShowReadsTheCurrentFolder() {
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_));
    FileListBox box;
    // Restored as soon as the box exists: the folder is taken at construction, not when the box is
    // first shown.
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(Str(box.folder()), NativePath(dir_));
    // The folder is known by now, but nothing has been read yet; that waits for the first show.
    QCOMPARE(box.count(), 0);
    QSignalSpy changes(&box, &FileListBox::changed);
    box.show();
    QCOMPARE(changes.count(), 1);
    QVERIFY(Items(box).contains(QStringLiteral("alpha.txt")));
    box.hide();
    // Showing it again reads nothing, so the count below stays at 1.
    box.show();
    QCOMPARE(changes.count(), 1);
  }

 private:
  // Deletes the folder and its contents when the test object is destroyed, so it has to outlive
  // all the slots.
  QTemporaryDir temp_;
  QString dir_;
};

QTEST_MAIN(FileListBoxTest)
#include "FileListBoxTest.moc"
