/*
 * Exercises TFileFilterDialog, a modal editor for a filter string of the form
 * "description|mask|description|mask", by sending it mouse clicks and key presses and comparing
 * its rows, edit fields and focus. Execute blocks until the dialog closes, so a test hands its
 * steps to Run as a lambda, which a timer starts once the modal loop is running. Run returns
 * whether the dialog was confirmed and leaves the resulting filter in the caller's string; Look
 * does the same on a copy and cancels. Rows are counted from 1 because row 0 holds the headings.
 * The later tests cover layout, focus, centring and translation, and main prepares the application
 * object and fonts that the widgets need.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ui/FileFilterDlg.h"
#include "ui/Fonts.h"
#include "ui/Translation.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace scanroll::ui {
namespace {

using Entry = std::pair<QString, QString>;  // description, mask
using Entries = std::vector<Entry>;

enum class Finish { Ok, Cancel, Escape, CloseBox };

// Drives the real dialog: `script` runs inside the modal loop of Execute,
// then the dialog is finished the way `finish` says.
class FileFilterDlgTest : public testing::Test {
 protected:
  // Finds a child of the dialog by its object name, so renaming a control in the dialog breaks the
  // tests that use it. A missing name, or one of another type than T, records a failure that shows
  // the name and gives null.
  template <typename T = QWidget>
  T* Control(const char* name) {
    T* control = dialog_.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  QTableWidget* Grid() { return Control<QTableWidget>("FilterListe"); }
  QLineEdit* NameEdit() { return Control<QLineEdit>("FilterNameEdit"); }
  QLineEdit* MaskEdit() { return Control<QLineEdit>("FilterEdit"); }

  // Everything is scheduled before Execute is called, since that call does not return until the
  // dialog is closed. The lambdas may capture locals by reference for the same reason: this frame
  // outlives the modal loop.
  bool Run(QString& filter, const std::function<void()>& script, Finish finish = Finish::Ok,
           const QString& title = QStringLiteral("Dateifilter")) {
    QTimer watchdog;  // a script that cannot finish the dialog fails instead of hanging
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &dialog_, [this] {
      ADD_FAILURE() << "the dialog did not close";
      dialog_.reject();
    });
    // A zero timer fires on the first pass of an event loop, which here is the one inside Execute,
    // so the dialog is already open when the script starts.
    QTimer::singleShot(0, &dialog_, [&] {
      // The five seconds start with the script and not with Run. The timeout is delivered only
      // while events are being processed, so it catches a dialog that stays open after the script,
      // not a script that loops without returning to Qt.
      watchdog.start(5000);
      EXPECT_TRUE(dialog_.isVisible());
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog_));  // focus checks need it
      script();
      switch (finish) {
        case Finish::Ok:
          Click("OKBtn");
          break;
        case Finish::Cancel:
          Click("CancelBtn");
          break;
        case Finish::Escape:
          // Sent to whichever control has the focus, as a real key press would be, so the test
          // also covers the key reaching the dialog from there.
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
          break;
        case Finish::CloseBox:
          dialog_.close();
          break;
      }
    });
    return dialog_.Execute(title, filter);
  }

  // Runs `script` on `filter` and ends with Cancel.
  void Look(const QString& filter, const std::function<void()>& script) {
    // Run needs a string it can write to; the copy keeps the caller's filter const.
    QString text = filter;
    Run(text, script, Finish::Cancel);
  }

  // Looked up as QAbstractButton because the names cover both tool buttons, such as UpBtn, and
  // push buttons, such as OKBtn.
  void Click(const char* button) {
    QTest::mouseClick(Control<QAbstractButton>(button), Qt::LeftButton);
  }

  // Takes the row as Row() and Cell() count it, from 1. The headings are not part of the grid's
  // model, so ClickRow(3) clicks model row 2.
  void ClickRow(int row, int column = 0) {
    QTableWidget* grid = Grid();
    const QModelIndex index = grid->model()->index(row - 1, column);
    // Scrolling comes first because visualRect gives the position in the viewport as it is now; a
    // row scrolled out of view would put the click outside it. The click goes to the viewport,
    // which is the widget that receives mouse events in a Qt item view.
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
  }

  void Key(QWidget* target, Qt::Key key) {
    target->setFocus();
    QTest::keyClick(target, key);
  }

  // The text goes in as single key presses after the old text is cleared, so the field handles it
  // as typing. The other edit field keeps what it held.
  void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
  }

  // Reads the list as the user sees it. Cell takes the column first and then the row, and the loop
  // starts at 1 to leave out the headings; an empty list gives an empty vector.
  Entries Rows() const {
    Entries rows;
    for (int row = 1; row <= dialog_.LineCount(); ++row) {
      rows.emplace_back(dialog_.Cell(0, row), dialog_.Cell(1, row));
    }
    return rows;
  }

  Entry EditTexts() { return {NameEdit()->text(), MaskEdit()->text()}; }

  // Google Test builds a new fixture for each test, so tests share no dialog. Several Run or Look
  // calls within one test do reuse this one, which the tests of repeated calls depend on.
  TFileFilterDialog dialog_;
};

// "F1|*.e1|F2|*.e2|..." with `count` entries.
QString Numbered(int count) {
  QStringList fields;
  for (int i = 1; i <= count; ++i) {
    fields << QStringLiteral("F%1").arg(i) << QStringLiteral("*.e%1").arg(i);
  }
  return fields.join(QLatin1Char('|'));
}

// The entry that Numbered writes at position i, for use as the expected value: E(3) is "F3" with
// "*.e3". The two must build their texts alike.
Entry E(int i) { return {QStringLiteral("F%1").arg(i), QStringLiteral("*.e%1").arg(i)}; }

// Keeps the given order, so {2, 1, 3} describes a list whose first two entries have been swapped.
Entries NumberedEntries(std::initializer_list<int> numbers) {
  Entries entries;
  for (int i : numbers) entries.push_back(E(i));
  return entries;
}

// --- Opening ---

TEST_F(FileFilterDlgTest, DefaultFilterShowsOneEntryWithRowOneCurrent) {
  // Copied out while the dialog is open and compared after it has closed.
  QString caption;
  Look(QStringLiteral("alle (*.*)|*.*"), [&] {
    caption = dialog_.windowTitle();
    EXPECT_EQ(dialog_.LineCount(), 1);
    EXPECT_EQ(dialog_.Row(), 1);
    EXPECT_EQ(EditTexts(), Entry(QStringLiteral("alle (*.*)"), QStringLiteral("*.*")));
    EXPECT_EQ(dialog_.Cell(0, 0), QStringLiteral("Filtername"));
    EXPECT_EQ(dialog_.Cell(1, 0), QStringLiteral("Filter"));
  });
  EXPECT_EQ(caption, QStringLiteral("Dateifilter"));
}

// A null title selects the dialog's own caption, where the other tests pass "Dateifilter".
TEST_F(FileFilterDlgTest, EmptyTitleGivesTheStandardCaption) {
  QString caption;
  QString filter;
  Run(
      filter, [&] { caption = dialog_.windowTitle(); }, Finish::Cancel, QString());
  EXPECT_EQ(caption, QStringLiteral("Datei-Filter Dialog"));
}

// The list holds at most 14 entries. Of the 20 given, F1 to F14 are taken and F15 to F20 are left
// out.
TEST_F(FileFilterDlgTest, TwentyEntriesFillFourteenRows) {
  Look(Numbered(20), [&] {
    EXPECT_EQ(dialog_.LineCount(), 14);
    EXPECT_EQ(dialog_.Cell(0, 14), QStringLiteral("F14"));
  });
}

// --- The selection rule ---

TEST_F(FileFilterDlgTest, EmptyListRefusesEveryRow) {
  QString filter;
  const bool confirmed = Run(filter, [&] {
    EXPECT_EQ(dialog_.LineCount(), 0);
    Type(NameEdit(), QStringLiteral("getippt"));
    // The first, second and last rows stand for the whole grid. With no entries Row() still
    // reports 1, and the typed text shows that no click loaded an empty row over it.
    for (int row : {1, 2, 14}) {
      ClickRow(row);
      EXPECT_EQ(dialog_.Row(), 1);
      EXPECT_EQ(NameEdit()->text(), QStringLiteral("getippt"));
    }
  });
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(filter, QString()) << "OK with no entries gives the empty filter string";
}

TEST_F(FileFilterDlgTest, ClickingAnEntryLoadsItsTexts) {
  Look(Numbered(3), [&] {
    // Clicks the mask column, while the later click uses the description column; both must select
    // the whole entry.
    ClickRow(3, 1);
    EXPECT_EQ(dialog_.Row(), 3);
    EXPECT_EQ(EditTexts(), E(3));
    // A click on the current row loads it again, over what was typed.
    Type(MaskEdit(), QStringLiteral("*.neu"));
    ClickRow(3);
    EXPECT_EQ(EditTexts(), E(3));
  });
}

TEST_F(FileFilterDlgTest, ClickingPastTheListIsRefused) {
  Look(Numbered(3), [&] {
    ClickRow(2);
    Type(NameEdit(), QStringLiteral("getippt"));
    // Row 4 is the first free row below three entries and 14 is the last row. The mask still
    // belongs to entry 2, so a refused click changes neither field.
    for (int row : {4, 9, 14}) {
      ClickRow(row);
      EXPECT_EQ(dialog_.Row(), 2);
      EXPECT_EQ(EditTexts(), Entry(QStringLiteral("getippt"), E(2).second));
    }
    // The highlight stays on the current row too.
    const QModelIndexList selected = Grid()->selectionModel()->selectedRows();
    // Must be an assertion that stops, since front() on an empty list is undefined. It leaves just
    // this lambda, so Run still cancels the dialog. Model row 1 below is row 2 in the dialog's
    // counting.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), 1);
  });
}

TEST_F(FileFilterDlgTest, GridKeysAreRefusedPastTheListAlike) {
  Look(Numbered(3), [&] {
    ClickRow(3);
    Key(Grid(), Qt::Key_Down);
    EXPECT_EQ(dialog_.Row(), 3);
    // Page Down aims past the last entry and is refused from row 3, just like a single step down.
    // Page Up from row 2 reaches row 1.
    Key(Grid(), Qt::Key_PageDown);
    EXPECT_EQ(dialog_.Row(), 3);
    Key(Grid(), Qt::Key_Up);
    EXPECT_EQ(dialog_.Row(), 2);
    EXPECT_EQ(EditTexts(), E(2));
    Key(Grid(), Qt::Key_PageUp);
    EXPECT_EQ(dialog_.Row(), 1);
    EXPECT_EQ(EditTexts(), E(1));
  });
}

TEST_F(FileFilterDlgTest, UpAndDownInTheDescriptionFieldMoveTheCurrentRow) {
  Look(Numbered(3), [&] {
    Key(NameEdit(), Qt::Key_Up);  // first entry: nothing
    EXPECT_EQ(dialog_.Row(), 1);
    Key(NameEdit(), Qt::Key_Down);
    EXPECT_EQ(dialog_.Row(), 2);
    EXPECT_EQ(EditTexts(), E(2));
    Key(NameEdit(), Qt::Key_Down);
    // The row goes from 1 to 2 to 3 and then stays, with no wrap to the first entry. Each move
    // that succeeds also loads the new row's texts into both fields.
    Key(NameEdit(), Qt::Key_Down);  // last entry: nothing
    EXPECT_EQ(dialog_.Row(), 3);
    EXPECT_EQ(EditTexts(), E(3));
    Key(NameEdit(), Qt::Key_Up);
    EXPECT_EQ(dialog_.Row(), 2);
    EXPECT_EQ(EditTexts(), E(2));
    EXPECT_EQ(Rows(), NumberedEntries({1, 2, 3})) << "moving the row changes no entry";
  });
}

// --- Up and down buttons ---

TEST_F(FileFilterDlgTest, UpAndDownButtonsMoveTheEntry) {
  // The current row follows the entry being moved. F1 goes down from row 1 to 2 and then 3, giving
  // 2, 3, 1; the third press changes nothing, and one press up brings it back to row 2.
  Look(Numbered(3), [&] {
    Click("UpBtn");  // first entry: nothing
    EXPECT_EQ(Rows(), NumberedEntries({1, 2, 3}));
    Click("DownBtn");
    EXPECT_EQ(Rows(), NumberedEntries({2, 1, 3}));
    EXPECT_EQ(dialog_.Row(), 2);
    EXPECT_EQ(EditTexts(), E(1));
    Click("DownBtn");
    Click("DownBtn");  // last entry: nothing
    EXPECT_EQ(Rows(), NumberedEntries({2, 3, 1}));
    EXPECT_EQ(dialog_.Row(), 3);
    Click("UpBtn");
    EXPECT_EQ(Rows(), NumberedEntries({2, 1, 3}));
    EXPECT_EQ(dialog_.Row(), 2);
    EXPECT_EQ(EditTexts(), E(1));
  });
}

// --- Delete ---

TEST_F(FileFilterDlgTest, DeletingTheLastOfSeveralMakesTheOneAboveCurrent) {
  // Row 3 no longer holds an entry after the deletion, so the selection falls back to row 2 and
  // loads F2. The freed cells must be blank, or a deleted entry would still seem to be listed.
  Look(Numbered(3), [&] {
    ClickRow(3);
    Click("DeleteBtn");
    EXPECT_EQ(Rows(), NumberedEntries({1, 2}));
    EXPECT_EQ(dialog_.Row(), 2);
    EXPECT_EQ(EditTexts(), E(2));
    EXPECT_EQ(dialog_.Cell(0, 3), QString());
    EXPECT_EQ(dialog_.Cell(1, 3), QString());
  });
}

TEST_F(FileFilterDlgTest, DeletingInTheMiddleMovesTheLaterEntriesUp) {
  // Row 2 stays current but now holds F3, while the edit fields still show F2. Pressing insert at
  // this point would therefore put F2 back in front of F3.
  Look(Numbered(4), [&] {
    ClickRow(2);
    Click("DeleteBtn");
    EXPECT_EQ(Rows(), NumberedEntries({1, 3, 4}));
    EXPECT_EQ(dialog_.Row(), 2);
    EXPECT_EQ(EditTexts(), E(2)) << "the edit fields keep their texts";
    EXPECT_EQ(dialog_.Cell(0, 4), QString());
  });
}

TEST_F(FileFilterDlgTest, DeletingTheOnlyEntryLeavesAnEmptyList) {
  QString filter = QStringLiteral("alle (*.*)|*.*");
  const bool confirmed = Run(filter, [&] {
    Click("DeleteBtn");
    EXPECT_EQ(dialog_.LineCount(), 0);
    EXPECT_EQ(dialog_.Row(), 1);
    EXPECT_EQ(dialog_.Cell(0, 1), QString());
    EXPECT_EQ(dialog_.Cell(1, 1), QString());
    // The current row is 1 even in an empty list, so the count and not the row has to decide
    // whether there is anything to delete.
    Click("DeleteBtn");  // empty list: nothing
    EXPECT_EQ(dialog_.LineCount(), 0);
  });
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(filter, QString());
}

// --- Insert and replace ---

TEST_F(FileFilterDlgTest, InsertPutsTheEditTextsBeforeTheCurrentEntry) {
  Look(Numbered(5), [&] {
    ClickRow(3);
    Type(NameEdit(), QStringLiteral("Neu"));
    Type(MaskEdit(), QStringLiteral("*.neu"));
    Click("InsertBtn");
    // The new entry takes row 3 and F3 to F5 move to rows 4 to 6. The row number does not change,
    // so the inserted entry is now the current one.
    Entries expected = NumberedEntries({1, 2});
    expected.emplace_back(QStringLiteral("Neu"), QStringLiteral("*.neu"));
    for (int i : {3, 4, 5}) expected.push_back(E(i));
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(dialog_.Row(), 3);
  });
}

TEST_F(FileFilterDlgTest, InsertIntoAnEmptyListMakesRowOne) {
  QString filter;
  Run(filter, [&] {
    Type(NameEdit(), QStringLiteral("Texte"));
    Type(MaskEdit(), QStringLiteral("*.txt"));
    Click("InsertBtn");
    EXPECT_EQ(Rows(), Entries({{QStringLiteral("Texte"), QStringLiteral("*.txt")}}));
    EXPECT_EQ(dialog_.Row(), 1);
  });
  // On OK the description gets its mask added in parentheses, so the returned string differs from
  // the typed texts.
  EXPECT_EQ(filter, QStringLiteral("Texte (*.txt)|*.txt"));
}

TEST_F(FileFilterDlgTest, FullListRefusesInsertAndEnterInTheMaskFieldReplaces) {
  // With 14 entries there is no free row. Insert must not push F14 out, and Enter on the last
  // entry, which otherwise appends, overwrites that entry instead.
  Look(Numbered(14), [&] {
    ClickRow(14);
    Type(NameEdit(), QStringLiteral("Neu"));
    Type(MaskEdit(), QStringLiteral("*.neu"));
    Click("InsertBtn");
    EXPECT_EQ(dialog_.LineCount(), 14);
    EXPECT_EQ(dialog_.Cell(0, 14), QStringLiteral("F14"));
    Key(MaskEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog_.LineCount(), 14);
    EXPECT_EQ(dialog_.Cell(0, 14), QStringLiteral("Neu"));
    EXPECT_EQ(dialog_.Cell(1, 14), QStringLiteral("*.neu"));
    EXPECT_EQ(dialog_.Cell(0, 13), QStringLiteral("F13"));
  });
}

TEST_F(FileFilterDlgTest, ReplaceButtonReplacesTheCurrentEntry) {
  Look(Numbered(3), [&] {
    // The click loads F2 into the description field and only the mask is retyped, so the replaced
    // entry keeps its description.
    ClickRow(2);
    Type(MaskEdit(), QStringLiteral("*.neu"));
    Click("ReplBtn");
    EXPECT_EQ(Rows(), Entries({E(1), {QStringLiteral("F2"), QStringLiteral("*.neu")}, E(3)}));
    EXPECT_EQ(dialog_.Row(), 2);
  });
}

TEST_F(FileFilterDlgTest, ReplaceInAnEmptyListWritesNoRow) {
  QString filter;
  Run(filter, [&] {
    Type(NameEdit(), QStringLiteral("Texte"));
    Type(MaskEdit(), QStringLiteral("*.txt"));
    Click("ReplBtn");
    // The count decides what OK returns, so a text written to row 1 while the count is 0 would be
    // visible and then lost.
    EXPECT_EQ(dialog_.LineCount(), 0);
    EXPECT_EQ(dialog_.Cell(0, 1), QString()) << "no entry shows that OK would drop";
  });
  EXPECT_EQ(filter, QString());
}

// --- Enter in the edit fields ---

TEST_F(FileFilterDlgTest, EnterInTheMaskFieldOnTheLastEntryAppends) {
  // Row 2 is the last entry and the list has room, so Enter adds row 3 and makes it current. Focus
  // returns to the description field, ready for the next entry.
  Look(Numbered(2), [&] {
    ClickRow(2);
    Type(NameEdit(), QStringLiteral("Neu"));
    Type(MaskEdit(), QStringLiteral("*.neu"));
    Key(MaskEdit(), Qt::Key_Return);
    EXPECT_EQ(Rows(), Entries({E(1), E(2), {QStringLiteral("Neu"), QStringLiteral("*.neu")}}));
    EXPECT_EQ(dialog_.Row(), 3);
    EXPECT_EQ(QApplication::focusWidget(), NameEdit());
  });
}

TEST_F(FileFilterDlgTest, EnterInTheMaskFieldOnAnEarlierEntryReplaces) {
  // The same key on row 2 of 3 replaces that entry and keeps the row, so Enter appends only from
  // the last entry.
  Look(Numbered(3), [&] {
    ClickRow(2);
    Type(MaskEdit(), QStringLiteral("*.neu"));
    Key(MaskEdit(), Qt::Key_Return);
    EXPECT_EQ(Rows(), Entries({E(1), {QStringLiteral("F2"), QStringLiteral("*.neu")}, E(3)}));
    EXPECT_EQ(dialog_.Row(), 2);
    EXPECT_EQ(QApplication::focusWidget(), NameEdit());
  });
}

TEST_F(FileFilterDlgTest, TypingDescriptionEnterMaskEnterBuildsTheList) {
  // The edits hold the texts of the current entry; the field that Enter
  // moves to has its text selected, so what is typed replaces it.
  QString filter = QStringLiteral("alle (*.*)|*.*");
  const bool confirmed = Run(filter, [&] {
    NameEdit()->setFocus();
    NameEdit()->selectAll();
    for (const Entry& entry : {Entry(QStringLiteral("Texte"), QStringLiteral("*.txt;*.log")),
                               Entry(QStringLiteral("Bilder"), QStringLiteral("*.png"))}) {
      // Keys go to whatever has the focus and not to a named field, so a wrong focus step would
      // put the text in the wrong place. Each appended entry becomes the current and last one,
      // which is why the second round appends again: one entry grows to three.
      QTest::keyClicks(QApplication::focusWidget(), entry.first);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_EQ(QApplication::focusWidget(), MaskEdit());
      QTest::keyClicks(QApplication::focusWidget(), entry.second);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_EQ(QApplication::focusWidget(), NameEdit());
      EXPECT_TRUE(dialog_.isVisible()) << "Enter must not close the dialog";
    }
    EXPECT_EQ(dialog_.LineCount(), 3);
    EXPECT_EQ(dialog_.Cell(0, 2), QStringLiteral("Texte")) << "Enter types no character";
  });
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(filter,
            QStringLiteral("alle (*.*)|*.*|Texte (*.txt;*.log)|*.txt;*.log|Bilder (*.png)|*.png"));
}

TEST_F(FileFilterDlgTest, EnterInTheGridOrOnNoButtonKeepsTheDialogOpen) {
  Look(Numbered(2), [&] {
    Key(Grid(), Qt::Key_Return);
    EXPECT_TRUE(dialog_.isVisible());
    // In a QDialog, Enter presses the default button, and push buttons are autoDefault there
    // unless told otherwise. Both properties must be off, or Enter in an edit field would also
    // close the dialog.
    for (const char* name : {"OKBtn", "CancelBtn"}) {
      auto* button = Control<QPushButton>(name);
      EXPECT_FALSE(button->isDefault()) << name;
      EXPECT_FALSE(button->autoDefault()) << name;
    }
  });
}

// --- Closing ---

class CancelTest : public FileFilterDlgTest, public testing::WithParamInterface<Finish> {};

// Runs once for each way of closing without OK. The script removes F1 and inserts "Neu" in its
// place, so the dialog's list differs from the caller's string when it is dropped.
TEST_P(CancelTest, LeavesTheCallersFilterAfterChanges) {
  const QString original = Numbered(3);
  QString filter = original;
  const bool confirmed = Run(
      filter,
      [&] {
        Click("DeleteBtn");
        Type(NameEdit(), QStringLiteral("Neu"));
        Click("InsertBtn");
      },
      GetParam());
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(filter, original);
}

// The last argument supplies the readable suffix of each test name; Google Test requires these to
// be unique and free of punctuation. Ok is not among the values and has its case so that the
// switch covers the whole enum.
INSTANTIATE_TEST_SUITE_P(Ways, CancelTest,
                         testing::Values(Finish::Cancel, Finish::Escape, Finish::CloseBox),
                         [](const testing::TestParamInfo<Finish>& paramInfo) -> std::string {
                           switch (paramInfo.param) {
                             case Finish::Cancel:
                               return "CancelButton";
                             case Finish::Escape:
                               return "Escape";
                             case Finish::CloseBox:
                               return "CloseBox";
                             case Finish::Ok:
                               break;
                           }
                           return "Ok";
                         });

// Confirms without touching anything, so the change comes from OK itself. "Texte" gets its mask;
// the other two already contain a parenthesis and stay as they are, although "(privat)" is not a
// mask.
TEST_F(FileFilterDlgTest, OkAddsTheMaskToDescriptionsWithoutParenthesis) {
  QString filter = QStringLiteral("Texte|*.txt;*.log|alle (*.*)|*.*|Notizen (privat)|*.md");
  EXPECT_TRUE(Run(filter, [] {}));
  EXPECT_EQ(filter,
            QStringLiteral("Texte (*.txt;*.log)|*.txt;*.log|alle (*.*)|*.*|Notizen (privat)|*.md"));
}

// Calls the std::u16string overload directly and not through Run, so each call needs its own
// click, scheduled beforehand because Execute blocks. The second call also shows that a cancelled
// dialog can be opened again.
TEST_F(FileFilterDlgTest, StdStringFormReplacesTheFilterOnlyOnOk) {
  std::u16string filter = u"Texte|*.txt";
  QTimer::singleShot(0, &dialog_, [this] { Click("CancelBtn"); });
  EXPECT_FALSE(dialog_.Execute(std::u16string_view(u"Dateifilter"), filter));
  EXPECT_EQ(filter, u"Texte|*.txt");
  QTimer::singleShot(0, &dialog_, [this] { Click("OKBtn"); });
  EXPECT_TRUE(dialog_.Execute(std::u16string_view(u"Dateifilter"), filter));
  EXPECT_EQ(filter, u"Texte (*.txt)|*.txt");
}

// --- Reuse ---

TEST_F(FileFilterDlgTest, NextCallStartsAtRowOneWithNothingLeftBelowTheList) {
  // Row 3 is the last entry, so Enter appends "Neu" with the mask "*.e3" still in its field. That
  // makes four used rows for the next call to clear.
  Look(Numbered(3), [&] {
    ClickRow(3);
    Type(NameEdit(), QStringLiteral("Neu"));
    Key(MaskEdit(), Qt::Key_Return);  // appended as row 4, then cancelled
  });
  Look(Numbered(2), [&] {
    EXPECT_EQ(dialog_.LineCount(), 2);
    EXPECT_EQ(dialog_.Row(), 1);
    EXPECT_EQ(EditTexts(), E(1));
    // Rows 3 and 4 were filled in the first call and lie below the two new entries, so leftovers
    // would show here.
    EXPECT_EQ(dialog_.Cell(0, 3), QString());
    EXPECT_EQ(dialog_.Cell(0, 4), QString());
  });
  // An empty list after a longer one: row 1 is current and shows nothing.
  Look(QString(), [&] {
    EXPECT_EQ(dialog_.LineCount(), 0);
    EXPECT_EQ(dialog_.Row(), 1);
    EXPECT_EQ(EditTexts(), Entry());
  });
  Look(Numbered(1), [&] {
    EXPECT_EQ(dialog_.Row(), 1);
    EXPECT_EQ(EditTexts(), E(1));
  });
}

// --- Look ---

TEST_F(FileFilterDlgTest, ControlsSitAtTheirDesignedPlaces) {
  struct Place {
    const char* Name;
    QRect Geometry;
  };
  const Place places[] = {
      {"FilterListe", {45, 15, 341, 176}}, {"FilterNameEdit", {45, 220, 156, 21}},
      {"FilterEdit", {210, 220, 156, 21}}, {"UpBtn", {5, 35, 31, 31}},
      {"DownBtn", {5, 75, 31, 31}},        {"DeleteBtn", {5, 130, 31, 31}},
      {"InsertBtn", {5, 170, 31, 31}},     {"ReplBtn", {5, 210, 31, 31}},
      {"OKBtn", {204, 255, 77, 31}},       {"CancelBtn", {288, 255, 98, 31}},
  };
  // Execute is not called in this test, so the places and texts must already be set by the
  // constructor. geometry() is relative to the parent widget and leaves out any window frame.
  for (const Place& place : places) {
    EXPECT_EQ(Control(place.Name)->geometry(), place.Geometry) << place.Name;
  }
  EXPECT_EQ(Control<QLabel>("Label2")->pos(), QPoint(45, 200));
  EXPECT_EQ(Control<QLabel>("Label2")->text(), QStringLiteral("Beschreibung:"));
  EXPECT_EQ(Control<QLabel>("Label3")->pos(), QPoint(205, 200));
  EXPECT_EQ(Control<QLabel>("Label3")->text(), QStringLiteral("Filter:"));
  EXPECT_EQ(dialog_.size(), QSize(394, 290));
  EXPECT_EQ(dialog_.minimumSize(), dialog_.maximumSize()) << "fixed size";
  EXPECT_EQ(dialog_.font().family(), WindowFont().family());
  EXPECT_EQ(dialog_.font().pointSize(), 8);
  EXPECT_EQ(Control<QPushButton>("OKBtn")->text(), QStringLiteral("OK"));
  EXPECT_EQ(Control<QPushButton>("CancelBtn")->text(), QStringLiteral("Abbrechen"));
  EXPECT_EQ(Grid()->rowCount() + 1, TFileFilterDialog::kRowCount) << "plus the heading row";
  EXPECT_EQ(Grid()->columnWidth(0), 160);
  EXPECT_EQ(Grid()->rowHeight(0), 16);
}

TEST_F(FileFilterDlgTest, SpeedButtonsTakeNoFocusAndShowTheirHints) {
  const std::pair<const char*, const char*> hints[] = {
      {"UpBtn", "Eine Zeile nach oben"},        {"DownBtn", "Eine Zeile nach unten"},
      {"DeleteBtn", "Aus der Liste entfernen"}, {"InsertBtn", "Zur Liste hinzufügen"},
      {"ReplBtn", "In Liste ersetzen"},
  };
  // A button that takes no focus leaves it in the edit field when clicked, so typing can go on
  // after an insert or delete.
  for (const auto& [name, hint] : hints) {
    auto* button = Control<QToolButton>(name);
    // Decoded as UTF-8 because one hint contains an umlaut in a plain char literal.
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint)) << name;
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << name;
    EXPECT_FALSE(button->icon().isNull()) << name;
    // An icon made from a file name is not null even if the file cannot be read, so only asking
    // for a pixmap proves that the picture is there.
    EXPECT_FALSE(button->icon().pixmap(20, 20).isNull()) << name << ": picture did not load";
  }
  for (const char* name : {"OKBtn", "CancelBtn"}) {
    EXPECT_FALSE(Control<QPushButton>(name)->icon().pixmap(16, 16).isNull()) << name;
  }
}

TEST_F(FileFilterDlgTest, TabOrderRunsFromTheDescriptionFieldToTheGrid) {
  const char* order[] = {"FilterNameEdit", "FilterEdit", "OKBtn", "CancelBtn", "FilterListe"};
  Look(Numbered(1), [&] {
    EXPECT_EQ(QApplication::focusWidget(), NameEdit()) << "the description field comes first";
    // Five names give four steps, each compared with the next name. What Tab does from the grid is
    // not checked.
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
      QWidget* from = Control(order[i]);
      from->setFocus();
      QTest::keyClick(from, Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), Control(order[i + 1])) << "after " << order[i];
    }
  });
}

// The first call leaves the dialog in the corner, so the second passes only if showing it centres
// it again. The frame is read before that move. The sums use the full screen and the window with
// its frame: a 400 wide frame on a 1920 wide screen starts at 760.
TEST_F(FileFilterDlgTest, IsCentredOnTheScreenAtEachShow) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  for (int call = 0; call < 2; ++call) {
    QRect frame;
    Look(Numbered(1), [&] {
      frame = dialog_.frameGeometry();
      dialog_.move(0, 0);  // moved away by the user
    });
    EXPECT_EQ(frame.left(), screen.left() + (screen.width() - frame.width()) / 2);
    EXPECT_EQ(frame.top(), screen.top() + (screen.height() - frame.height()) / 2);
  }
}

// --- Translation ---

// A catalogue of the "dialogs" context that marks every text it is asked for.
class MarkingTranslator : public QTranslator {
 public:
  // A null string tells Qt that this catalogue has no entry, so texts of other contexts fall
  // through to the next catalogue or to the source text.
  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    if (QByteArrayView(context) != "dialogs") return {};
    return QStringLiteral("<%1>").arg(QString::fromUtf8(sourceText));
  }
  // The base class counts a translator with no loaded file as empty, and installTranslator reports
  // failure for an empty one.
  bool isEmpty() const override { return false; }
};

// The caption, headings, labels, button captions and hints of an editor
// made while `translator` is installed (none: no catalogue).
QStringList TextsOfANewEditor(QTranslator* translator) {
  // Installed before the dialog is built, so texts set in the constructor are looked up in it as
  // well.
  if (translator != nullptr) QCoreApplication::installTranslator(translator);
  QStringList texts;
  {
    // The inner scope destroys the dialog before the translator is removed, so the removal cannot
    // change texts on a live dialog.
    TFileFilterDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
      // The order here must match kGermanTexts, since the tests compare the two lists position by
      // position: caption, two headings, two labels, five hints, two buttons. The title passed to
      // Execute is empty, so the caption is the dialog's own.
      texts << dialog.windowTitle() << dialog.Cell(0, 0) << dialog.Cell(1, 0);
      for (const char* name : {"Label2", "Label3"}) {
        texts << dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
      }
      for (const char* name : {"UpBtn", "DownBtn", "DeleteBtn", "InsertBtn", "ReplBtn"}) {
        texts << dialog.findChild<QToolButton*>(QString::fromLatin1(name))->toolTip();
      }
      for (const char* name : {"OKBtn", "CancelBtn"}) {
        texts << dialog.findChild<QPushButton*>(QString::fromLatin1(name))->text();
      }
      dialog.reject();
    });
    std::u16string filter = u"alle (*.*)|*.*";
    dialog.Execute(std::u16string_view(), filter);
  }
  // Translators belong to the whole application; one left installed would change the texts that
  // later tests see.
  if (translator != nullptr) QCoreApplication::removeTranslator(translator);
  return texts;
}

// Also serves as the list of source texts, because the dialog shows them unchanged when no
// catalogue is installed.
const QStringList kGermanTexts = {
    QStringLiteral("Datei-Filter Dialog"),
    QStringLiteral("Filtername"),
    QStringLiteral("Filter"),
    QStringLiteral("Beschreibung:"),
    QStringLiteral("Filter:"),
    QStringLiteral("Eine Zeile nach oben"),
    QStringLiteral("Eine Zeile nach unten"),
    QStringLiteral("Aus der Liste entfernen"),
    QStringLiteral("Zur Liste hinzuf\u00FCgen"),
    QStringLiteral("In Liste ersetzen"),
    QStringLiteral("OK"),
    QStringLiteral("Abbrechen"),
};

TEST(FilterEditorTranslationTest, TextsComeFromTheDialogsContext) {
  EXPECT_EQ(TextsOfANewEditor(nullptr), kGermanTexts);
  MarkingTranslator marking;
  QStringList marked;
  // A text that the dialog did not look up in the "dialogs" context would come back without its
  // angle brackets and fail the comparison.
  for (const QString& text : kGermanTexts) marked << QStringLiteral("<%1>").arg(text);
  EXPECT_EQ(TextsOfANewEditor(&marking), marked);
}

// The program installs the toolkit's own German catalogue; it must leave the
// editor's texts as they are.
TEST(FilterEditorTranslationTest, ToolkitCatalogueLeavesTheTextsAlone) {
  QTranslator* toolkit =
      InstallToolkitTranslation(*QCoreApplication::instance(), QLocale(QLocale::German));
  ASSERT_NE(toolkit, nullptr) << "the toolkit's German translation is not installed";
  // Taken out again because TextsOfANewEditor installs and removes the translator itself.
  QCoreApplication::removeTranslator(toolkit);
  EXPECT_EQ(TextsOfANewEditor(toolkit), kGermanTexts);
  // The test owns the translator, and by now it is no longer installed.
  delete toolkit;
}

}  // namespace
}  // namespace scanroll::ui

// The QApplication must exist before the first widget, and the fonts are loaded before the tests
// run because the layout test compares the dialog's font family. Qt and Google Test each take
// their own options out of the arguments.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  scanroll::ui::LoadApplicationFonts();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
