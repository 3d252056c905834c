// SPDX-License-Identifier: GPL-3.0-or-later
// The filter box: its entries read from the filter string, the "same text does
// nothing" rule, and the mask it hands to the linked file list.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "support/TestHome.h"
#include "ui/controls/FileListBox.h"
#include "ui/controls/FilterComboBox.h"

using scanroll::ui::FileListBox;
using scanroll::ui::FilterComboBox;

namespace {

// Runs the filter box against a real file list opened on a temporary folder holding one .txt and
// one .log file. Each test gets a fresh list and a box linked to it; the folder is shared by the
// whole run. Tests write a filter text, pick entries by index or by key press, then compare the
// box's entries, index and mask with the mask that reached the list. A signal spy or a connected
// lambda shows whether a change was raised and what the list held at that moment.
QString Str(const std::u16string& text) { return QString::fromStdU16String(text); }
std::u16string U16(const QString& text) { return text.toStdU16String(); }

QStringList Texts(const QComboBox& box) {
  QStringList texts;
  for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
  return texts;
}

}  // namespace

class FilterComboBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(temp_.isValid());
    QVERIFY(scanroll::testsupport::UseHomeIn(temp_));
    for (const char* name : {"a.txt", "b.log"}) {
      QFile file(temp_.filePath(QLatin1String(name)));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
  }

  // The list has to exist and have its folder open before the box is linked, since tests read
  // matching files straight from it.
  void init() {
    list_ = std::make_unique<FileListBox>();
    QVERIFY(list_->openFolder(U16(temp_.path())));
    box_ = std::make_unique<FilterComboBox>();
    box_->setFileList(list_.get());
  }
  void cleanup() {
    box_.reset();
    list_.reset();
  }

  void startsWithTheDefaultFilter() {
    FilterComboBox box;
    QCOMPARE(Str(box.filter()), QStringLiteral("alle (*.*)|*.*"));
    QCOMPARE(Texts(box), QStringList{"alle (*.*)"});
    QCOMPARE(box.itemIndex(), 0);
    QCOMPARE(Str(box.mask()), QStringLiteral("*.*"));
    QVERIFY(!box.isEditable());
  }

  void readsItsEntriesFromTheFilterString_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("mask");  // of the selected first entry
    QTest::newRow("two entries") << "A|B|C|D" << QStringList{"A", "C"} << "B";
    QTest::newRow("odd field count drops the last") << "A|B|C" << QStringList{"A"} << "B";
    QTest::newRow("lone mask gives no entry") << "A" << QStringList{} << "*.*";
    QTest::newRow("empty text") << "" << QStringList{} << "*.*";
    // The separator alone makes the second field exist, so "A|" yields an entry with an empty mask
    // while "A" yields none.
    QTest::newRow("description with the separator only") << "A|" << QStringList{"A"} << "";
    QTest::newRow("empty mask between separators") << "A||C|D" << QStringList{"A", "C"} << "";
    QTest::newRow("two patterns") << "Texte (*.txt;*.log)|*.txt;*.log"
                                  << QStringList{"Texte (*.txt;*.log)"} << "*.txt;*.log";
    QStringList twenty;
    QString filter;
    for (int i = 1; i <= 20; ++i) {
      twenty << QStringLiteral("F%1").arg(i);
      filter += QStringLiteral("F%1|*.%1|").arg(i);
    }
    // Drops the trailing separator, leaving 40 fields for 20 pairs; the first pair is "F1|*.1",
    // hence the expected mask "*.1".
    filter.chop(1);
    QTest::newRow("twenty entries, no limit") << filter << twenty << "*.1";
  }

  void readsItsEntriesFromTheFilterString() {
    QFETCH(QString, filter);
    QFETCH(QStringList, texts);
    QFETCH(QString, mask);
    // Starts from an entry selected with mask "*.x", so index -1 and "*.*" in the rows without
    // entries must come from the new text.
    box_->setFilter(u"something else|*.x");
    QSignalSpy changes(box_.get(), &FilterComboBox::filterChanged);
    box_->setFilter(U16(filter));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(Str(box_->filter()), filter);
    QCOMPARE(Texts(*box_), texts);
    QCOMPARE(box_->itemIndex(), texts.isEmpty() ? -1 : 0);
    QCOMPARE(Str(box_->mask()), mask);
    QCOMPARE(Str(list_->mask()), mask);
  }

  void sameTextIgnoringCaseDoesNothing() {
    box_->setFilter(u"Texte|*.txt|Alle|*.*");
    box_->setItemIndex(1);
    // A marker set behind the box's back: if either write below were taken as new, the list would
    // get "*.txt" in its place. Index 1 serves likewise, since new text selects entry 0.
    list_->setMask(u"*.log");
    QSignalSpy changes(box_.get(), &FilterComboBox::filterChanged);
    box_->setFilter(u"TEXTE|*.TXT|alle|*.*");
    box_->setFilter(u"Texte|*.txt|Alle|*.*");
    QCOMPARE(changes.count(), 0);
    QCOMPARE(Str(box_->filter()), QStringLiteral("Texte|*.txt|Alle|*.*"));
    QCOMPARE(box_->itemIndex(), 1);
    QCOMPARE(Str(list_->mask()), QStringLiteral("*.log"));
  }

  void newTextHandsTheMaskOverBeforeItsChange() {
    box_->setItemIndex(0);
    QString maskSeen;
    // Reads the list's mask while the signal is being delivered; checking it after setFilter
    // returns would not prove the order.
    connect(box_.get(), &FilterComboBox::filterChanged, box_.get(),
            [&] { maskSeen = Str(list_->mask()); });
    box_->setFilter(u"Protokolle|*.log|Texte|*.txt");
    QCOMPARE(maskSeen, QStringLiteral("*.log"));
    QCOMPARE(list_->count(), 1);
    QCOMPARE(Str(list_->item(0)), QStringLiteral("b.log"));
  }

  void emptyFilterGivesTheListEveryFile() {
    box_->setFilter(u"Texte|*.txt");
    box_->setFilter(u"");
    QCOMPARE(box_->count(), 0);
    QCOMPARE(Str(list_->mask()), QStringLiteral("*.*"));
  }

  void userSelectionSetsTheMaskThenRaisesChange() {
    box_->setFilter(u"Texte|*.txt|Protokolle|*.log");
    QStringList seen;
    connect(box_.get(), &FilterComboBox::filterChanged, box_.get(),
            [&] { seen << Str(list_->mask()); });
    // A key press takes the user's route through the combo box, which raises the change, unlike
    // setItemIndex.
    QTest::keyClick(box_.get(), Qt::Key_Down);
    QCOMPARE(box_->itemIndex(), 1);
    QCOMPARE(seen, QStringList{"*.log"});
    QTest::keyClick(box_.get(), Qt::Key_Up);
    QCOMPARE(seen, (QStringList{"*.log", "*.txt"}));
  }

  void indexSetByTheProgramRaisesNothing() {
    box_->setFilter(u"A|*.a|B|*.b|C|*.c");
    QSignalSpy changes(box_.get(), &FilterComboBox::filterChanged);
    box_->setItemIndex(2);
    QCOMPARE(box_->itemIndex(), 2);
    // The list still has the mask of entry 0 from setFilter: moving the index by program does not
    // hand over "*.c".
    QCOMPARE(Str(list_->mask()), QStringLiteral("*.a"));
    box_->setItemIndex(5);  // out of range: nothing selected
    QCOMPARE(box_->itemIndex(), -1);
    QCOMPARE(changes.count(), 0);
  }

  void maskWithNothingSelectedSelectsTheLastEntry() {
    box_->setFilter(u"A|*.a|B|*.b|C|*.c");
    box_->setItemIndex(-1);
    // Reading the mask is what moves the index from -1 to 2, so this line must come before the
    // index check.
    QCOMPARE(Str(box_->mask()), QStringLiteral("*.c"));
    QCOMPARE(box_->itemIndex(), 2);
  }

  void outlivesItsFileList() {
    // Reverses the order used in cleanup: the box is still linked when its list is destroyed, and
    // setFilter must then work without it.
    list_.reset();
    box_->setFilter(u"Texte|*.txt");
    QCOMPARE(Str(box_->mask()), QStringLiteral("*.txt"));
  }

 private:
  QTemporaryDir temp_;
  std::unique_ptr<FileListBox> list_;
  std::unique_ptr<FilterComboBox> box_;
};

QTEST_MAIN(FilterComboBoxTest)
#include "FilterComboBoxTest.moc"
