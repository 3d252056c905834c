// The file list control on a temporary folder: what it lists and with which
// picture, when it re-reads, and the order of its click and change events.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "support/TestHome.h"
#include "ui/ScanrollBox.h"

using scanroll::ui::ftHidden;
using scanroll::ui::ftNormal;
using scanroll::ui::ftSystem;
using scanroll::ui::TFileType;
using scanroll::ui::TScanrollBox;

namespace {

QString Str(const std::u16string& text) { return QString::fromStdU16String(text); }
std::u16string U16(const QString& text) { return text.toStdU16String(); }

// Keeps the box's own order and any duplicates; tests that do not care about order sort the result
// themselves.
QStringList Items(const TScanrollBox& box) {
  QStringList names;
  for (int i = 0; i < box.Count(); ++i) names << Str(box.Item(i));
  return names;
}

QStringList Strings(const std::vector<std::u16string>& texts) {
  QStringList out;
  for (const auto& text : texts) out << Str(text);
  return out;
}

// Has to return void because QVERIFY leaves with a plain return. A failure marks the running test
// as failed but leaves this helper alone, and the caller goes on. The default permissions hold no
// execute bit, so such a file can count as a program by its name alone.
void WriteFile(const QString& path,
               QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();
  // Set explicitly after writing, since the permissions of a newly created file depend on the
  // process's umask.
  QVERIFY(file.setPermissions(permissions));
}

// Records the control's events in the order they come.
struct EventLog {
  explicit EventLog(TScanrollBox& box) {
    QObject::connect(&box, &TScanrollBox::Click, &box,
                     [this] { events << QStringLiteral("click"); });
    QObject::connect(&box, &TScanrollBox::Change, &box,
                     [this] { events << QStringLiteral("change"); });
  }
  // Hands over the events and empties the record in one step, so each check sees just what came
  // since the last one.
  QStringList Take() { return std::exchange(events, {}); }
  QStringList events;
};

}  // namespace

// initTestCase runs once, before the tests, and fills one folder that they share through dir_.
// Several tests compare its exact contents, so a test that adds a file there must remove it again
// or work elsewhere under temp_. Each test makes its own box, so mask, file type and selection
// start afresh.
class ScanrollBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(temp_.isValid());
    QVERIFY(scanroll::testsupport::UseHomeIn(temp_));
    dir_ = temp_.filePath(QStringLiteral("files"));
    // The name matches *.txt, so nothing but being a folder keeps it out of the lists below. It
    // also serves as an empty folder to change into.
    QVERIFY(QDir().mkpath(dir_ + QStringLiteral("/sub.txt")));  // a folder: never listed
    // Extensions in capitals and mixed case stand beside plain ones, to show that program names
    // are recognised in any case.
    for (const char* name : {"alpha.txt", "gamma.txt", "beta.log", "setup.EXE", "notes.Bat",
                             "tool.com", "old.pif", "readme", ".hidden.txt"})
      WriteFile(dir_ + u'/' + QLatin1String(name));
    // The extension says nothing here; the execute bits make it a program.
    WriteFile(dir_ + QStringLiteral("/run.sh"),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup);
    // Execution is allowed to others alone, not to the owner, and must still count.
    WriteFile(dir_ + QStringLiteral("/others.txt.x"), QFile::ReadOwner | QFile::ExeOther);
    // Dangling links are system files; one of them hidden as well.
    QVERIFY(QFile::link(QStringLiteral("nowhere"), dir_ + QStringLiteral("/broken.txt")));
    QVERIFY(QFile::link(QStringLiteral("nowhere"), dir_ + QStringLiteral("/.both.txt")));
  }

  void listsWhatTheFileTypesAdmit_data() {
    QTest::addColumn<int>("types");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("expected");  // in any order
    const int normal = int(ftNormal), hidden = int(ftHidden), system = int(ftSystem);
    // The starting point for the rows below: hidden files and dangling links match the mask too
    // but stay out.
    QTest::newRow("normal files") << normal << "*.txt" << QStringList{"alpha.txt", "gamma.txt"};
    QTest::newRow("with hidden files")
        << (normal | hidden) << "*.txt" << QStringList{"alpha.txt", "gamma.txt", ".hidden.txt"};
    // Only broken.txt joins. The link .both.txt is hidden as well and needs both types admitted.
    QTest::newRow("with system files")
        << (normal | system) << "*.txt" << QStringList{"alpha.txt", "gamma.txt", "broken.txt"};
    QTest::newRow("hidden and system files")
        << (normal | hidden | system) << "*.txt"
        << QStringList{"alpha.txt", "gamma.txt", ".hidden.txt", "broken.txt", ".both.txt"};
    // Without the normal type, files that are neither hidden nor system drop out, and .both.txt
    // still lacks the system type.
    QTest::newRow("hidden only, without normal") << hidden << "*.txt" << QStringList{".hidden.txt"};
    QTest::newRow("hidden and system, without normal")
        << (hidden | system) << "*.txt" << QStringList{".hidden.txt", "broken.txt", ".both.txt"};
    QTest::newRow("no types at all") << 0 << "*.txt" << QStringList{};
    // Each pattern is searched by itself and the results are joined, so alpha.txt comes once from
    // its own name and once from *.txt.
    QTest::newRow("two patterns matching one file list it twice")
        << normal << "alpha.txt;*.txt" << QStringList{"alpha.txt", "alpha.txt", "gamma.txt"};
    QTest::newRow("empty part finds nothing") << normal << "*.log;" << QStringList{"beta.log"};
    QTest::newRow("empty mask") << normal << "" << QStringList{};
  }

  void listsWhatTheFileTypesAdmit() {
    QFETCH(int, types);
    QFETCH(QString, mask);
    QFETCH(QStringList, expected);
    TScanrollBox box;
    // Type and mask are set before the folder, so the reading that ApplyFilePath does already uses
    // both.
    box.SetFileType(TFileType::fromInt(types));
    box.SetMask(U16(mask));
    QVERIFY(box.ApplyFilePath(U16(dir_)));
    // Sorting both sides removes the order but keeps duplicates, so a file listed twice must be
    // expected twice.
    QStringList sorted = Items(box);
    sorted.sort();
    expected.sort();
    QCOMPARE(sorted, expected);
    // ReadFileList takes flags for hidden and system files but none for normal ones, so the lists
    // are comparable only when normal files are admitted. This comparison is unsorted and so
    // checks the order as well.
    if (types & ftNormal) {
      // Exactly the engine's list, in its order.
      QCOMPARE(Items(box), Strings(scanroll::listing::ReadFileList(
                               U16(dir_), U16(mask), types & ftHidden, types & ftSystem)));
    }
  }

  void showsTheProgramPictureForProgramsOnly() {
    TScanrollBox box;
    QVERIFY(box.ApplyFilePath(U16(dir_)));
    QStringList programs;
    for (int i = 0; i < box.Count(); ++i)
      if (box.IsProgram(i)) programs << Str(box.Item(i));
    programs.sort();
    // Four get in by extension and two by an execute bit. readme and the .txt and .log files have
    // neither and must be missing.
    QCOMPARE(programs, (QStringList{"notes.Bat", "old.pif", "others.txt.x", "run.sh", "setup.EXE",
                                    "tool.com"}));
    // Row 0 must have a picture whether or not it is a program.
    QVERIFY(!box.model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
  }

  void applyingTheSameFolderReadsNothing() {
    TScanrollBox box;
    QVERIFY(box.ApplyFilePath(U16(dir_)));
    QSignalSpy changes(&box, &TScanrollBox::Change);
    // The spy is already listening, so the count of 0 below also shows that selecting through the
    // model sends no Change.
    box.selectionModel()->select(box.model()->index(1, 0), QItemSelectionModel::Select);
    // The new file is the witness: any re-reading in the loop below would bring it into the list.
    const QString added = dir_ + QStringLiteral("/added.txt");
    WriteFile(added);
    // The same folder as it stands, with a trailing slash, and by way of a subfolder and back.
    // Paths must be compared after tidying, not as typed.
    for (const QString& same : {dir_, dir_ + u'/', dir_ + QStringLiteral("/sub.txt/..")}) {
      QVERIFY(box.ApplyFilePath(U16(same)));
    }
    // Removed before the closing checks, because a failing check leaves the test at once and the
    // file would disturb the tests that follow. The list examined next is the box's own and does
    // not depend on the disk.
    QFile::remove(added);
    QCOMPARE(changes.count(), 0);
    QVERIFY(!Items(box).contains(QStringLiteral("added.txt")));
    QCOMPARE(box.SelCount(), 1);
    QCOMPARE(Str(box.Directory()), dir_);
  }

  void lettersCaseNamesAnotherFolder() {
    // The two folders differ in one letter's case, so a comparison that ignored case would take
    // the second call for the same folder and keep UPPER.txt.
    const QString upper = temp_.filePath(QStringLiteral("case/Foto"));
    const QString lower = temp_.filePath(QStringLiteral("case/foto"));
    QVERIFY(QDir().mkpath(upper));
    QVERIFY(QDir().mkpath(lower));
    WriteFile(upper + QStringLiteral("/UPPER.txt"));
    WriteFile(lower + QStringLiteral("/lower.txt"));
    TScanrollBox box;
    QVERIFY(box.ApplyFilePath(U16(upper)));
    QVERIFY(box.ApplyFilePath(U16(lower)));
    QCOMPARE(Str(box.Directory()), lower);
    QCOMPARE(Items(box), QStringList{"lower.txt"});
  }

  void failingFolderLeavesDirectoryAndList_data() {
    QTest::addColumn<QString>("path");
    // The @ stands for the shared folder and is replaced in the test.
    QTest::newRow("missing folder") << "@/missing";
    QTest::newRow("a file") << "@/alpha.txt";
    QTest::newRow("empty path") << "";
  }

  void failingFolderLeavesDirectoryAndList() {
    QFETCH(QString, path);
    path.replace(u'@', dir_);
    TScanrollBox box;
    box.SetMask(u"*.txt");
    QVERIFY(box.ApplyFilePath(U16(dir_)));
    // A selected entry would be lost by any refilling of the list, even with equal names, so it
    // shows that the old list was left untouched.
    box.selectionModel()->select(box.model()->index(0, 0), QItemSelectionModel::Select);
    const QStringList before = Items(box);
    QSignalSpy changes(&box, &TScanrollBox::Change);
    std::u16string error;
    QVERIFY(!box.ApplyFilePath(U16(path), &error));
    QVERIFY2(Str(error).startsWith(path + QStringLiteral(": ")), qPrintable(Str(error)));
    // Beyond the path and ": " there must be a reason. For the empty path this means a message
    // longer than two characters.
    QVERIFY(Str(error).size() > path.size() + 2);
    QCOMPARE(Str(box.Directory()), dir_);
    QCOMPARE(Items(box), before);
    QCOMPARE(box.SelCount(), 1);
    QCOMPARE(changes.count(), 0);
    QVERIFY(!box.ApplyFilePath(U16(path)));  // the error text is optional
  }

  void rootFolderKeepsItsDelimiter() {
    TScanrollBox box;
    // The root consists of nothing but its delimiter, so cutting the trailing one would leave an
    // empty path; for other folders, as below, it is cut.
    QVERIFY(box.ApplyFilePath(u"/"));
    QCOMPARE(Str(box.Directory()), QStringLiteral("/"));
    QVERIFY(box.ApplyFilePath(U16(dir_ + QStringLiteral("/sub.txt/../"))));
    QCOMPARE(Str(box.Directory()), dir_);
  }

  void maskAndFileTypeReReadOnlyWhenTheyChange() {
    TScanrollBox box;
    QVERIFY(box.ApplyFilePath(U16(dir_)));
    QSignalSpy changes(&box, &TScanrollBox::Change);
    // Setting the values a new box already has must not read again, so the count stays at 0.
    box.SetMask(u"*.*");  // the starting mask
    box.SetFileType(ftNormal);
    QCOMPARE(changes.count(), 0);
    // The capitals make it a different mask, and one re-reading follows even if the same files
    // should match.
    box.SetMask(u"*.TXT");  // compared exactly: another mask
    QCOMPARE(changes.count(), 1);
    box.SetFileType(ftNormal | ftHidden);
    QCOMPARE(changes.count(), 2);
    QVERIFY(Items(box).contains(QStringLiteral(".hidden.txt")));
    box.SetFileType(ftNormal | ftHidden);
    QCOMPARE(changes.count(), 2);
  }

  void everyReReadLosesTheSelection() {
    TScanrollBox box;
    QVERIFY(box.ApplyFilePath(U16(dir_)));
    // Four ways to a re-reading: mask, file type, another folder, and an explicit Update, which
    // reads although nothing has changed.
    const std::function<void()> reReads[] = {
        [&] { box.SetMask(u"*.txt"); },
        [&] { box.SetFileType(ftNormal | ftSystem); },
        [&] { QVERIFY(box.ApplyFilePath(U16(dir_ + QStringLiteral("/sub.txt")))); },
        [&] { box.Update(); },
    };
    for (const auto& reRead : reReads) {
      // The third action leaves the box in the empty subfolder, so each round first returns to the
      // shared one. Mask and file type carry over from round to round.
      QVERIFY(box.ApplyFilePath(U16(dir_)));
      box.selectAll();
      // With nothing selected, the check for 0 afterwards would prove nothing.
      QVERIFY(box.SelCount() > 0);
      reRead();
      QCOMPARE(box.SelCount(), 0);
      QVERIFY(!box.currentIndex().isValid());
    }
  }

  void stateIsWhatTheListingReads() {
    TScanrollBox box;
    // The mask admits three files, so rows 0 and 2 leave an unselected one between them.
    box.SetMask(u"*.txt;*.log");
    QVERIFY(box.ApplyFilePath(U16(dir_)));
    box.selectionModel()->select(box.model()->index(0, 0), QItemSelectionModel::Select);
    box.selectionModel()->select(box.model()->index(2, 0), QItemSelectionModel::Select);
    const scanroll::listing::FileListState state = box.State();
    QCOMPARE(Str(state.directory), dir_);
    QCOMPARE(Str(state.mask), QStringLiteral("*.txt;*.log"));
    QCOMPARE(Strings(state.items), Items(box));
    // One flag per item, in the order of the items: selecting rows 0 and 2 of 3 gives true, false,
    // true.
    QCOMPARE(state.selected, (std::vector<bool>{true, false, true}));
    QVERIFY(box.IsSelected(2) && !box.IsSelected(1));
  }

  void clickComesBeforeTheChangeItBrings() {
    TScanrollBox box;
    box.resize(200, 300);
    box.SetMask(u"*.txt;*.log");
    QVERIFY(box.ApplyFilePath(U16(dir_)));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.Count(), 3);
    // Created after the folder is read and the box shown, so the record starts empty.
    EventLog log(box);
    const auto at = [&](int row) { return box.visualRect(box.model()->index(row, 0)).center(); };
    const QStringList clickThenChange{"click", "change"};

    // The first click both selects a row and makes it current, so both events come. The steps
    // below build on one another; their order matters.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, at(0));
    QCOMPARE(log.Take(), clickThenChange);
    // The row is already current and the sole selection, so not even a click is reported.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, at(0));  // nothing changes
    QCOMPARE(log.Take(), QStringList{});
    // The current entry moves to row 2 while row 0 stays selected: both events, two selected.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ControlModifier, at(2));
    QCOMPARE(log.Take(), clickThenChange);
    QCOMPARE(box.SelCount(), 2);
    // Deselecting the current entry changes the selection, not the current entry.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ControlModifier, at(2));
    QCOMPARE(log.Take(), QStringList{"click"});
    QCOMPARE(box.SelCount(), 1);
    // The current entry moves from row 2 to row 1, which brings the change after the click.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(1));
    QCOMPARE(log.Take(), clickThenChange);
    // Keys report the same pair as the mouse. From row 1 the key goes to row 2 and leaves it as
    // the sole selection.
    QTest::keyClick(box.viewport(), Qt::Key_Down);
    QCOMPARE(log.Take(), clickThenChange);
    QCOMPARE(box.SelCount(), 1);
    QVERIFY(box.IsSelected(2));

    box.Update();  // a re-read: change alone
    QCOMPARE(log.Take(), QStringList{"change"});
    // Row 2 was current before the re-reading, which dropped the current entry, so clicking it
    // again counts as a change.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, at(2));
    QCOMPARE(log.Take(), clickThenChange);
  }

  void focusAloneSelectsNothing() {
    TScanrollBox box;
    QVERIFY(box.ApplyFilePath(U16(dir_)));
    EventLog log(box);
    // Tabbing in marks the first entry without selecting it: a selection
    // would switch the listing to the selected files.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &focus);
    QCOMPARE(box.SelCount(), 0);
    QCOMPARE(log.Take(), QStringList{});
  }

  void firstShowReadsTheCurrentFolder() {
    const QString before = QDir::currentPath();
    // The folder is taken when the box is constructed, so the process must stand in it just then.
    QVERIFY(QDir::setCurrent(dir_));
    TScanrollBox box;
    // Going back before the box is shown proves that it remembers the folder from its
    // construction, and keeps the process-wide setting from reaching other tests.
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(Str(box.Directory()), dir_);
    // The folder is known but not yet read; showing the box brings the first reading.
    QCOMPARE(box.Count(), 0);
    QSignalSpy changes(&box, &TScanrollBox::Change);
    box.show();
    QCOMPARE(changes.count(), 1);
    QVERIFY(Items(box).contains(QStringLiteral("alpha.txt")));
    box.hide();
    box.show();
    // Only the first show reads; hiding and showing again leaves the count at 1.
    QCOMPARE(changes.count(), 1);
  }

 private:
  // Deletes the folder and its contents when the test object goes, so it must live as long as the
  // tests that use dir_.
  QTemporaryDir temp_;
  QString dir_;
};

QTEST_MAIN(ScanrollBoxTest)
#include "ScanrollBoxTest.moc"
