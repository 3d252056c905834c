// SPDX-License-Identifier: GPL-3.0-or-later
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

#include "ui/Fonts.h"
#include "ui/Translation.h"
#include "ui/dialogs/FilterEditorDialog.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace scanroll::ui {
namespace {

using Entry = std::pair<QString, QString>;  // description, mask
using Entries = std::vector<Entry>;

// How the dialog is finished: a click on OK or Cancel, Enter on the focused
// button, Esc, the close box.
enum class Finish { Ok, Cancel, EnterOnOk, EnterOnCancel, Escape, CloseBox };

// Drives the real dialog: `script` runs inside the modal loop of editFilter,
// then the dialog is finished the way `finish` says.
class FilterEditorDialogTest : public testing::Test {
 protected:
  // Finds a child of the dialog by object name and by type, so a control of another class counts
  // as missing too. EXPECT_NE records the failure but does not end the test, and the null pointer
  // still goes back to the caller.
  template <typename T = QWidget>
  T* Control(const char* name) {
    T* control = dialog_.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  QTableWidget* Grid() { return Control<QTableWidget>("filterGrid"); }
  QLineEdit* DescriptionEdit() { return Control<QLineEdit>("descriptionEdit"); }
  QLineEdit* MaskEdit() { return Control<QLineEdit>("maskEdit"); }

  // Plays one whole call of editFilter. The call blocks in the modal loop, so the script and the
  // closing action are queued beforehand and run from inside it. `filter` is written back after a
  // cancel as well, which lets a test compare it with what it passed in.
  bool Run(QString& filter, const std::function<void()>& script, Finish finish = Finish::Ok,
           const QString& title = QStringLiteral("Dateifilter")) {
    QTimer watchdog;  // a script that cannot finish the dialog fails instead of hanging
    watchdog.setSingleShot(true);
    // reject() ends the modal loop, so editFilter returns and the test goes on to its other checks
    // with the failure recorded. The timer is local to Run, so a dialog that closes in time takes
    // the watchdog with it.
    QObject::connect(&watchdog, &QTimer::timeout, &dialog_, [this] {
      ADD_FAILURE() << "the dialog did not close";
      dialog_.reject();
    });
    // A delay of zero means the next pass of the event loop, which here is the one editFilter
    // starts. The lambda may hold references to Run's locals because Run is still on the stack
    // while it runs.
    QTimer::singleShot(0, &dialog_, [&] {
      // Started only once the loop is running, so the five seconds cover the wait for activation,
      // the script and the closing action.
      watchdog.start(5000);
      EXPECT_TRUE(dialog_.isVisible());
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog_));  // focus checks need it
      script();
      switch (finish) {
        case Finish::Ok:
          Click("okButton");
          break;
        case Finish::Cancel:
          Click("cancelButton");
          break;
        case Finish::EnterOnOk:
          // Return is the main key and Enter the one on the keypad. OK is tried with the first and
          // Cancel with the second, so both key codes are exercised.
          Key(Control("okButton"), Qt::Key_Return);
          break;
        case Finish::EnterOnCancel:
          Key(Control("cancelButton"), Qt::Key_Enter);
          break;
        case Finish::Escape:
          // Sent to whichever control has the focus, as a real key press would be, so the edit
          // field or grid sees Escape before the dialog does.
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
          break;
        case Finish::CloseBox:
          dialog_.close();
          break;
      }
    });
    // editFilter works on UTF-16 standard strings while the tests compare QStrings. The text is
    // converted on the way in and back again after the dialog has closed.
    std::u16string text = filter.toStdU16String();
    const bool confirmed = dialog_.editFilter(title.toStdU16String(), text);
    filter = QString::fromStdU16String(text);
    return confirmed;
  }

  // Runs `script` on `filter` and ends with Cancel.
  void Look(const QString& filter, const std::function<void()>& script) {
    // Run writes its result into the string it is given, so it gets a copy. The result itself is
    // dropped, because these tests check only what happens while the dialog is open.
    QString text = filter;
    Run(text, script, Finish::Cancel);
  }

  // QAbstractButton is the common base of the tool buttons and the push buttons, so one helper
  // serves both. Without a position, mouseClick hits the centre of the button.
  void Click(const char* button) {
    QTest::mouseClick(Control<QAbstractButton>(button), Qt::LeftButton);
  }

  // Rows count from 1 as in the dialog, where row 0 is the heading. The grid's model has no
  // heading row and counts from 0, so row 3 here is model row 2.
  void ClickRow(int row, int column = 0) {
    QTableWidget* grid = Grid();
    const QModelIndex index = grid->model()->index(row - 1, column);
    // Must come before visualRect. With rows 16 pixels high, fourteen need 224 pixels, more than
    // the grid's height of 176, so a click on row 14 would otherwise land outside the viewport.
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
  }

  // The focus is set first because several tests look at where it stands after the key, and that
  // says something only if it started on `target`.
  void Key(QWidget* target, Qt::Key key) {
    target->setFocus();
    QTest::keyClick(target, key);
  }

  // Goes through key events, as a user's typing does, instead of setText. The field usually holds
  // the texts of the current entry, so without clear() the new text would be added to them.
  void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
  }

  // Reads the entries back through cell(column, row), which takes the column first. It starts at
  // row 1 to skip the heading and stops at entryCount, so text left below the list does not show
  // here; tests that care about it read those cells directly.
  Entries Rows() const {
    Entries rows;
    for (int row = 1; row <= dialog_.entryCount(); ++row) {
      rows.emplace_back(dialog_.cell(0, row), dialog_.cell(1, row));
    }
    return rows;
  }

  Entry EditTexts() { return {DescriptionEdit()->text(), MaskEdit()->text()}; }

  // Each test gets a new fixture and so a new dialog. Several Run or Look calls within one test
  // share it, which is what the reuse tests depend on.
  FilterEditorDialog dialog_;
};

// "F1|*.e1|F2|*.e2|..." with `count` entries.
QString Numbered(int count) {
  // A count of 0 leaves the list without fields and gives the empty string, not a lone separator.
  QStringList fields;
  for (int i = 1; i <= count; ++i) {
    fields << QStringLiteral("F%1").arg(i) << QStringLiteral("*.e%1").arg(i);
  }
  return fields.join(QLatin1Char('|'));
}

// The entry that Numbered puts at place i. The number stays with the entry when it moves, so a
// row's text tells where the entry came from.
Entry E(int i) { return {QStringLiteral("F%1").arg(i), QStringLiteral("*.e%1").arg(i)}; }

// Names an expected order by the original places: {2, 1, 3} is the list after the first two
// entries have changed places.
Entries NumberedEntries(std::initializer_list<int> numbers) {
  Entries entries;
  for (int i : numbers) entries.push_back(E(i));
  return entries;
}

// --- Opening ---

TEST_F(FilterEditorDialogTest, DefaultFilterShowsOneEntryWithRowOneCurrent) {
  QString caption;
  Look(QStringLiteral("alle (*.*)|*.*"), [&] {
    caption = dialog_.windowTitle();
    EXPECT_EQ(dialog_.entryCount(), 1);
    EXPECT_EQ(dialog_.currentRow(), 1);
    EXPECT_EQ(EditTexts(), Entry(QStringLiteral("alle (*.*)"), QStringLiteral("*.*")));
    EXPECT_EQ(dialog_.cell(0, 0), QStringLiteral("Filtername"));
    EXPECT_EQ(dialog_.cell(1, 0), QStringLiteral("Filter"));
  });
  EXPECT_EQ(caption, QStringLiteral("Dateifilter"));
}

TEST_F(FilterEditorDialogTest, EmptyTitleGivesTheStandardCaption) {
  QString caption;
  QString filter;
  Run(
      filter, [&] { caption = dialog_.windowTitle(); }, Finish::Cancel, QString());
  EXPECT_EQ(caption, QStringLiteral("Datei-Filter Dialog"));
}

TEST_F(FilterEditorDialogTest, TwentyEntriesFillFourteenRows) {
  Look(Numbered(20), [&] {
    // The list is cut at its end: F1 to F14 stay and F15 to F20 find no row, so row 14 shows F14
    // and not F20.
    EXPECT_EQ(dialog_.entryCount(), 14);
    EXPECT_EQ(dialog_.cell(0, 14), QStringLiteral("F14"));
  });
}

// --- The selection rule ---

TEST_F(FilterEditorDialogTest, EmptyListRefusesEveryRow) {
  QString filter;
  const bool confirmed = Run(filter, [&] {
    EXPECT_EQ(dialog_.entryCount(), 0);
    // The typed text is a probe. Had a click been accepted, the row's own texts would have been
    // loaded over it.
    Type(DescriptionEdit(), QStringLiteral("getippt"));
    for (int row : {1, 2, 14}) {
      ClickRow(row);
      // In an empty list row 1 is still the current one, although it holds no entry. Code that
      // uses the current row therefore has to look at the entry count as well.
      EXPECT_EQ(dialog_.currentRow(), 1);
      EXPECT_EQ(DescriptionEdit()->text(), QStringLiteral("getippt"));
    }
  });
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(filter, QString()) << "OK with no entries gives the empty filter string";
}

TEST_F(FilterEditorDialogTest, ClickingAnEntryLoadsItsTexts) {
  Look(Numbered(3), [&] {
    // Clicks the mask column, while the later click takes the description column. Either one
    // selects the whole entry.
    ClickRow(3, 1);
    EXPECT_EQ(dialog_.currentRow(), 3);
    EXPECT_EQ(EditTexts(), E(3));
    // A click on the current row loads it again, over what was typed.
    Type(MaskEdit(), QStringLiteral("*.neu"));
    ClickRow(3);
    EXPECT_EQ(EditTexts(), E(3));
  });
}

TEST_F(FilterEditorDialogTest, ClickingPastTheListIsRefused) {
  Look(Numbered(3), [&] {
    ClickRow(2);
    Type(DescriptionEdit(), QStringLiteral("getippt"));
    for (int row : {4, 9, 14}) {
      ClickRow(row);
      EXPECT_EQ(dialog_.currentRow(), 2);
      EXPECT_EQ(EditTexts(), Entry(QStringLiteral("getippt"), E(2).second));
    }
    // The highlight stays on the current row too.
    const QModelIndexList selected = Grid()->selectionModel()->selectedRows();
    // ASSERT returns from the script only, so Run still closes the dialog. It also keeps front()
    // from being called on an empty selection.
    ASSERT_EQ(selected.size(), 1);
    // The selection model counts from 0, so its row 1 is the dialog's row 2.
    EXPECT_EQ(selected.front().row(), 1);
  });
}

TEST_F(FilterEditorDialogTest, GridKeysAreRefusedPastTheListAlike) {
  Look(Numbered(3), [&] {
    ClickRow(3);
    // The grid has rows below the third, so the key would move the highlight there if the rule
    // held for the mouse alone.
    Key(Grid(), Qt::Key_Down);
    EXPECT_EQ(dialog_.currentRow(), 3);
    Key(Grid(), Qt::Key_PageDown);
    EXPECT_EQ(dialog_.currentRow(), 3);
    Key(Grid(), Qt::Key_Up);
    EXPECT_EQ(dialog_.currentRow(), 2);
    EXPECT_EQ(EditTexts(), E(2));
    Key(Grid(), Qt::Key_PageUp);
    EXPECT_EQ(dialog_.currentRow(), 1);
    EXPECT_EQ(EditTexts(), E(1));
  });
}

TEST_F(FilterEditorDialogTest, UpAndDownInTheDescriptionFieldMoveTheCurrentRow) {
  Look(Numbered(3), [&] {
    // The field is a single line, so Up and Down have no use inside it and step through the
    // entries instead. The step stops at both ends and does not wrap round.
    Key(DescriptionEdit(), Qt::Key_Up);  // first entry: nothing
    EXPECT_EQ(dialog_.currentRow(), 1);
    Key(DescriptionEdit(), Qt::Key_Down);
    EXPECT_EQ(dialog_.currentRow(), 2);
    EXPECT_EQ(EditTexts(), E(2));
    Key(DescriptionEdit(), Qt::Key_Down);
    Key(DescriptionEdit(), Qt::Key_Down);  // last entry: nothing
    EXPECT_EQ(dialog_.currentRow(), 3);
    EXPECT_EQ(EditTexts(), E(3));
    Key(DescriptionEdit(), Qt::Key_Up);
    EXPECT_EQ(dialog_.currentRow(), 2);
    EXPECT_EQ(EditTexts(), E(2));
    EXPECT_EQ(Rows(), NumberedEntries({1, 2, 3})) << "moving the row changes no entry";
  });
}

// --- Up and down buttons ---

TEST_F(FilterEditorDialogTest, UpAndDownButtonsMoveTheEntry) {
  Look(Numbered(3), [&] {
    Click("upButton");  // first entry: nothing
    EXPECT_EQ(Rows(), NumberedEntries({1, 2, 3}));
    Click("downButton");
    EXPECT_EQ(Rows(), NumberedEntries({2, 1, 3}));
    // The current row travels with the entry. F1 starts in row 1 and goes to 2, then 3, then back
    // to 2, and the edit fields hold F1's texts all the way.
    EXPECT_EQ(dialog_.currentRow(), 2);
    EXPECT_EQ(EditTexts(), E(1));
    Click("downButton");
    Click("downButton");  // last entry: nothing
    EXPECT_EQ(Rows(), NumberedEntries({2, 3, 1}));
    EXPECT_EQ(dialog_.currentRow(), 3);
    Click("upButton");
    EXPECT_EQ(Rows(), NumberedEntries({2, 1, 3}));
    EXPECT_EQ(dialog_.currentRow(), 2);
    EXPECT_EQ(EditTexts(), E(1));
  });
}

// --- Delete ---

TEST_F(FilterEditorDialogTest, DeletingTheLastOfSeveralMakesTheOneAboveCurrent) {
  Look(Numbered(3), [&] {
    ClickRow(3);
    Click("deleteButton");
    EXPECT_EQ(Rows(), NumberedEntries({1, 2}));
    // The deleted row no longer holds an entry, so the current row steps from 3 to 2 and loads
    // that entry. This differs from deleting in the middle, where the edit fields are left alone.
    EXPECT_EQ(dialog_.currentRow(), 2);
    EXPECT_EQ(EditTexts(), E(2));
    // Row 3 lies past the new end, where Rows() does not look, so its cells are read directly to
    // see that they were blanked.
    EXPECT_EQ(dialog_.cell(0, 3), QString());
    EXPECT_EQ(dialog_.cell(1, 3), QString());
  });
}

TEST_F(FilterEditorDialogTest, DeletingInTheMiddleMovesTheLaterEntriesUp) {
  Look(Numbered(4), [&] {
    ClickRow(2);
    Click("deleteButton");
    EXPECT_EQ(Rows(), NumberedEntries({1, 3, 4}));
    EXPECT_EQ(dialog_.currentRow(), 2);
    // Row 2 now holds F3 while the fields still show F2. Pressing Insert next would put the
    // deleted entry back in its old place.
    EXPECT_EQ(EditTexts(), E(2)) << "the edit fields keep their texts";
    EXPECT_EQ(dialog_.cell(0, 4), QString());
  });
}

TEST_F(FilterEditorDialogTest, DeletingTheOnlyEntryLeavesAnEmptyList) {
  QString filter = QStringLiteral("alle (*.*)|*.*");
  const bool confirmed = Run(filter, [&] {
    Click("deleteButton");
    EXPECT_EQ(dialog_.entryCount(), 0);
    EXPECT_EQ(dialog_.currentRow(), 1);
    EXPECT_EQ(dialog_.cell(0, 1), QString());
    EXPECT_EQ(dialog_.cell(1, 1), QString());
    Click("deleteButton");  // empty list: nothing
    EXPECT_EQ(dialog_.entryCount(), 0);
  });
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(filter, QString());
}

// --- Insert and replace ---

TEST_F(FilterEditorDialogTest, InsertPutsTheEditTextsBeforeTheCurrentEntry) {
  Look(Numbered(5), [&] {
    ClickRow(3);
    Type(DescriptionEdit(), QStringLiteral("Neu"));
    Type(MaskEdit(), QStringLiteral("*.neu"));
    Click("insertButton");
    // Inserting at row 3 gives F1, F2, Neu, F3, F4, F5. The current row number stays 3 and so now
    // means the new entry.
    Entries expected = NumberedEntries({1, 2});
    expected.emplace_back(QStringLiteral("Neu"), QStringLiteral("*.neu"));
    for (int i : {3, 4, 5}) expected.push_back(E(i));
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(dialog_.currentRow(), 3);
  });
}

TEST_F(FilterEditorDialogTest, InsertIntoAnEmptyListMakesRowOne) {
  QString filter;
  Run(filter, [&] {
    Type(DescriptionEdit(), QStringLiteral("Texte"));
    Type(MaskEdit(), QStringLiteral("*.txt"));
    Click("insertButton");
    EXPECT_EQ(Rows(), Entries({{QStringLiteral("Texte"), QStringLiteral("*.txt")}}));
    EXPECT_EQ(dialog_.currentRow(), 1);
  });
  // The grid showed plain "Texte" while the dialog was open. The mask in parentheses appears only
  // in the string that OK hands back.
  EXPECT_EQ(filter, QStringLiteral("Texte (*.txt)|*.txt"));
}

TEST_F(FilterEditorDialogTest, FullListRefusesInsertAndEnterInTheMaskFieldReplaces) {
  Look(Numbered(14), [&] {
    ClickRow(14);
    Type(DescriptionEdit(), QStringLiteral("Neu"));
    Type(MaskEdit(), QStringLiteral("*.neu"));
    Click("insertButton");
    // The insert is refused outright and does not push the last entry out to make room.
    EXPECT_EQ(dialog_.entryCount(), 14);
    EXPECT_EQ(dialog_.cell(0, 14), QStringLiteral("F14"));
    // On the last entry Enter would normally append. With all fourteen rows taken there is no
    // room, so it replaces row 14 instead, and F13 above it stays.
    Key(MaskEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog_.entryCount(), 14);
    EXPECT_EQ(dialog_.cell(0, 14), QStringLiteral("Neu"));
    EXPECT_EQ(dialog_.cell(1, 14), QStringLiteral("*.neu"));
    EXPECT_EQ(dialog_.cell(0, 13), QStringLiteral("F13"));
  });
}

TEST_F(FilterEditorDialogTest, ReplaceButtonReplacesTheCurrentEntry) {
  Look(Numbered(3), [&] {
    ClickRow(2);
    // Only the mask is typed. The description still holds "F2", loaded by the click, so the
    // replaced entry keeps its name.
    Type(MaskEdit(), QStringLiteral("*.neu"));
    Click("replaceButton");
    EXPECT_EQ(Rows(), Entries({E(1), {QStringLiteral("F2"), QStringLiteral("*.neu")}, E(3)}));
    EXPECT_EQ(dialog_.currentRow(), 2);
  });
}

TEST_F(FilterEditorDialogTest, ReplaceInAnEmptyListWritesNoRow) {
  QString filter;
  Run(filter, [&] {
    Type(DescriptionEdit(), QStringLiteral("Texte"));
    Type(MaskEdit(), QStringLiteral("*.txt"));
    Click("replaceButton");
    EXPECT_EQ(dialog_.entryCount(), 0);
    EXPECT_EQ(dialog_.cell(0, 1), QString()) << "no entry shows that OK would drop";
  });
  EXPECT_EQ(filter, QString());
}

// --- Enter in the edit fields ---

TEST_F(FilterEditorDialogTest, EnterInTheMaskFieldOnTheLastEntryAppends) {
  // Row 2 of 2 is the last entry, and that alone makes Enter append. On an earlier row the same
  // key replaces the entry, as the next test shows.
  Look(Numbered(2), [&] {
    ClickRow(2);
    Type(DescriptionEdit(), QStringLiteral("Neu"));
    Type(MaskEdit(), QStringLiteral("*.neu"));
    Key(MaskEdit(), Qt::Key_Return);
    EXPECT_EQ(Rows(), Entries({E(1), E(2), {QStringLiteral("Neu"), QStringLiteral("*.neu")}}));
    EXPECT_EQ(dialog_.currentRow(), 3);
    // The focus goes back to the description field, ready for the next entry to be typed without
    // the mouse.
    EXPECT_EQ(QApplication::focusWidget(), DescriptionEdit());
  });
}

TEST_F(FilterEditorDialogTest, EnterInTheMaskFieldOnAnEarlierEntryReplaces) {
  Look(Numbered(3), [&] {
    ClickRow(2);
    Type(MaskEdit(), QStringLiteral("*.neu"));
    Key(MaskEdit(), Qt::Key_Return);
    EXPECT_EQ(Rows(), Entries({E(1), {QStringLiteral("F2"), QStringLiteral("*.neu")}, E(3)}));
    EXPECT_EQ(dialog_.currentRow(), 2);
    EXPECT_EQ(QApplication::focusWidget(), DescriptionEdit());
  });
}

TEST_F(FilterEditorDialogTest, TypingDescriptionEnterMaskEnterBuildsTheList) {
  // The edits hold the texts of the current entry; the field that Enter
  // moves to has its text selected, so what is typed replaces it.
  QString filter = QStringLiteral("alle (*.*)|*.*");
  const bool confirmed = Run(filter, [&] {
    DescriptionEdit()->setFocus();
    // Only the first round needs this selection made by hand. Later rounds rely on the one that
    // Enter leaves in the field it moves to.
    DescriptionEdit()->selectAll();
    for (const Entry& entry : {Entry(QStringLiteral("Texte"), QStringLiteral("*.txt;*.log")),
                               Entry(QStringLiteral("Bilder"), QStringLiteral("*.png"))}) {
      // The keys go to whatever has the focus and not to a named field, so the round works only if
      // Enter moved the focus correctly.
      QTest::keyClicks(QApplication::focusWidget(), entry.first);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_EQ(QApplication::focusWidget(), MaskEdit());
      QTest::keyClicks(QApplication::focusWidget(), entry.second);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_EQ(QApplication::focusWidget(), DescriptionEdit());
      EXPECT_TRUE(dialog_.isVisible()) << "Enter must not close the dialog";
    }
    // The given entry is row 1 and the last, so Texte is appended as row 2. That makes Texte the
    // last, and Bilder becomes row 3.
    EXPECT_EQ(dialog_.entryCount(), 3);
    EXPECT_EQ(dialog_.cell(0, 2), QStringLiteral("Texte")) << "Enter types no character";
  });
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(filter,
            QStringLiteral("alle (*.*)|*.*|Texte (*.txt;*.log)|*.txt;*.log|Bilder (*.png)|*.png"));
}

TEST_F(FilterEditorDialogTest, EnterInTheGridOrOnNoButtonKeepsTheDialogOpen) {
  Look(Numbered(2), [&] {
    Key(Grid(), Qt::Key_Return);
    EXPECT_TRUE(dialog_.isVisible());
    for (const char* name : {"okButton", "cancelButton"}) {
      auto* button = Control<QPushButton>(name);
      // QDialog passes an Enter that no control has used to its default button, and an autoDefault
      // button can become that one. Both properties have to be off, or Enter in the grid could
      // close the dialog.
      EXPECT_FALSE(button->isDefault()) << name;
      EXPECT_FALSE(button->autoDefault()) << name;
    }
  });
}

// --- Closing ---

class CancelTest : public FilterEditorDialogTest, public testing::WithParamInterface<Finish> {};

TEST_P(CancelTest, LeavesTheCallersFilterAfterChanges) {
  const QString original = Numbered(3);
  QString filter = original;
  // Deletes F1 and inserts Neu with F1's mask, which the edit field still holds. The list again
  // has three entries but differs from the original, so a dialog that wrote back on cancel would
  // be noticed.
  const bool confirmed = Run(
      filter,
      [&] {
        Click("deleteButton");
        Type(DescriptionEdit(), QStringLiteral("Neu"));
        Click("insertButton");
      },
      GetParam());
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(filter, original);
}

// The last argument names each case by how the dialog is closed instead of by index. GoogleTest
// requires these names to be unique and accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, CancelTest,
                         testing::Values(Finish::Cancel, Finish::EnterOnCancel, Finish::Escape,
                                         Finish::CloseBox),
                         [](const testing::TestParamInfo<Finish>& paramInfo) -> std::string {
                           // Has a case for every value and no default, so compilers that check
                           // enum switches can report one that is added later. Ok leaves the
                           // switch and gets its name from the return below.
                           switch (paramInfo.param) {
                             case Finish::Cancel:
                               return "CancelButton";
                             case Finish::EnterOnCancel:
                               return "EnterOnCancel";
                             case Finish::EnterOnOk:
                               return "EnterOnOk";
                             case Finish::Escape:
                               return "Escape";
                             case Finish::CloseBox:
                               return "CloseBox";
                             case Finish::Ok:
                               break;
                           }
                           return "Ok";
                         });

TEST_F(FilterEditorDialogTest, OkAddsTheMaskToDescriptionsWithoutParenthesis) {
  // The script is empty, so OK rewrites even entries nobody touched. "Texte" gains its mask, while
  // "Notizen (privat)" stays as it is: a parenthesis counts even when it does not hold the mask.
  QString filter = QStringLiteral("Texte|*.txt;*.log|alle (*.*)|*.*|Notizen (privat)|*.md");
  EXPECT_TRUE(Run(filter, [] {}));
  EXPECT_EQ(filter,
            QStringLiteral("Texte (*.txt;*.log)|*.txt;*.log|alle (*.*)|*.*|Notizen (privat)|*.md"));
}

TEST_F(FilterEditorDialogTest, EnterOnTheFocusedOkButtonConfirms) {
  QString filter = Numbered(2);
  EXPECT_TRUE(Run(
      filter, [&] { Click("deleteButton"); }, Finish::EnterOnOk));
  // F1 was deleted, so only F2 comes back, with its mask added because its description had no
  // parenthesis.
  EXPECT_EQ(filter, QStringLiteral("F2 (*.e2)|*.e2"));
}

TEST_F(FilterEditorDialogTest, FilterIsReplacedOnlyOnOk) {
  // Calls editFilter directly, since Run hands it a converted copy. Here the caller's own string
  // is the one the dialog may or may not change.
  std::u16string filter = u"Texte|*.txt";
  QTimer::singleShot(0, &dialog_, [this] { Click("cancelButton"); });
  EXPECT_FALSE(dialog_.editFilter(std::u16string_view(u"Dateifilter"), filter));
  EXPECT_EQ(filter, u"Texte|*.txt");
  // The single shot from the first call is used up, so the second call needs its own, queued
  // before it blocks.
  QTimer::singleShot(0, &dialog_, [this] { Click("okButton"); });
  EXPECT_TRUE(dialog_.editFilter(std::u16string_view(u"Dateifilter"), filter));
  EXPECT_EQ(filter, u"Texte (*.txt)|*.txt");
}

// --- Reuse ---

TEST_F(FilterEditorDialogTest, NextCallStartsAtRowOneWithNothingLeftBelowTheList) {
  Look(Numbered(3), [&] {
    ClickRow(3);
    Type(DescriptionEdit(), QStringLiteral("Neu"));
    // Row 3 is the last entry, so Enter appends. This leaves four filled rows in the grid, and the
    // next call with two entries has to clear rows 3 and 4.
    Key(MaskEdit(), Qt::Key_Return);  // appended as row 4, then cancelled
  });
  Look(Numbered(2), [&] {
    EXPECT_EQ(dialog_.entryCount(), 2);
    EXPECT_EQ(dialog_.currentRow(), 1);
    EXPECT_EQ(EditTexts(), E(1));
    EXPECT_EQ(dialog_.cell(0, 3), QString());
    EXPECT_EQ(dialog_.cell(0, 4), QString());
  });
  // An empty list after a longer one: row 1 is current and shows nothing.
  Look(QString(), [&] {
    EXPECT_EQ(dialog_.entryCount(), 0);
    EXPECT_EQ(dialog_.currentRow(), 1);
    // QString treats null and empty as equal, so this holds whichever of the two the fields
    // return.
    EXPECT_EQ(EditTexts(), Entry());
  });
  // Row 1 was already current in the empty list before. Its texts must be loaded all the same,
  // even though the row number does not change.
  Look(Numbered(1), [&] {
    EXPECT_EQ(dialog_.currentRow(), 1);
    EXPECT_EQ(EditTexts(), E(1));
  });
}

// --- Look ---

TEST_F(FilterEditorDialogTest, ControlsSitAtTheirDesignedPlaces) {
  struct Place {
    const char* name;
    QRect geometry;
  };
  // Each rectangle is x, y, width and height relative to the parent widget. The dialog is not
  // shown in this test, so the places have to be set by the time it is constructed.
  const Place places[] = {
      {"filterGrid", {45, 15, 341, 176}}, {"descriptionEdit", {45, 220, 156, 21}},
      {"maskEdit", {210, 220, 156, 21}},  {"upButton", {5, 35, 31, 31}},
      {"downButton", {5, 75, 31, 31}},    {"deleteButton", {5, 130, 31, 31}},
      {"insertButton", {5, 170, 31, 31}}, {"replaceButton", {5, 210, 31, 31}},
      {"okButton", {204, 255, 77, 31}},   {"cancelButton", {288, 255, 98, 31}},
  };
  for (const Place& place : places) {
    EXPECT_EQ(Control(place.name)->geometry(), place.geometry) << place.name;
  }
  EXPECT_EQ(Control<QLabel>("descriptionCaption")->pos(), QPoint(45, 200));
  EXPECT_EQ(Control<QLabel>("descriptionCaption")->text(), QStringLiteral("Beschreibung:"));
  EXPECT_EQ(Control<QLabel>("maskCaption")->pos(), QPoint(205, 200));
  EXPECT_EQ(Control<QLabel>("maskCaption")->text(), QStringLiteral("Filter:"));
  EXPECT_EQ(dialog_.size(), QSize(394, 290));
  EXPECT_EQ(dialog_.minimumSize(), dialog_.maximumSize()) << "fixed size";
  EXPECT_EQ(dialog_.font().family(), windowFont().family());
  EXPECT_EQ(dialog_.font().pointSize(), 8);
  EXPECT_EQ(Control<QPushButton>("okButton")->text(), QStringLiteral("OK"));
  EXPECT_EQ(Control<QPushButton>("cancelButton")->text(), QStringLiteral("Abbrechen"));
  // kRowCount includes the heading row, while the table widget's rowCount covers the entry rows
  // only.
  EXPECT_EQ(Grid()->rowCount() + 1, FilterEditorDialog::kRowCount) << "plus the heading row";
  EXPECT_EQ(Grid()->columnWidth(0), 160);
  EXPECT_EQ(Grid()->rowHeight(0), 16);
}

TEST_F(FilterEditorDialogTest, SpeedButtonsTakeNoFocusAndShowTheirHints) {
  const std::pair<const char*, const char*> hints[] = {
      {"upButton", "Eine Zeile nach oben"},        {"downButton", "Eine Zeile nach unten"},
      {"deleteButton", "Aus der Liste entfernen"}, {"insertButton", "Zur Liste hinzufügen"},
      {"replaceButton", "In Liste ersetzen"},
  };
  for (const auto& [name, hint] : hints) {
    auto* button = Control<QToolButton>(name);
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint)) << name;
    // Without focus of their own, these buttons leave the cursor in the edit field when they are
    // clicked.
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << name;
    EXPECT_FALSE(button->icon().isNull()) << name;
    // An icon made from a file name is not null even if the file cannot be read. Only asking it
    // for a pixmap shows whether there is a picture.
    EXPECT_FALSE(button->icon().pixmap(20, 20).isNull()) << name << ": picture did not load";
  }
  for (const char* name : {"okButton", "cancelButton"}) {
    EXPECT_FALSE(Control<QPushButton>(name)->icon().pixmap(16, 16).isNull()) << name;
  }
}

TEST_F(FilterEditorDialogTest, TabOrderRunsFromTheDescriptionFieldToTheGrid) {
  const char* order[] = {"descriptionEdit", "maskEdit", "okButton", "cancelButton", "filterGrid"};
  Look(Numbered(1), [&] {
    EXPECT_EQ(QApplication::focusWidget(), DescriptionEdit())
        << "the description field comes first";
    // Five controls give four steps; the way on from the grid is not checked. Each step sets the
    // focus afresh, so one wrong stop does not upset the checks after it.
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
      QWidget* from = Control(order[i]);
      from->setFocus();
      QTest::keyClick(from, Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), Control(order[i + 1])) << "after " << order[i];
    }
  });
}

TEST_F(FilterEditorDialogTest, IsCentredOnTheScreenAtEachShow) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  std::vector<QPoint> clientCorners;
  for (int call = 0; call < 2; ++call) {
    QRect frame;
    Look(Numbered(1), [&] {
      // Taken inside the script because the size of the window frame is reliable only while the
      // window is shown.
      frame = dialog_.frameGeometry();
      clientCorners.push_back(dialog_.geometry().topLeft());
      // Leaves the dialog in the corner, so the second call passes only if it centres the window
      // again and does not reuse the last position.
      dialog_.move(0, 0);  // moved away by the user
    });
    // Whole-number division drops an odd pixel: a frame 394 wide on a screen 1001 wide starts at
    // 303, with 303 free on the left and 304 on the right.
    EXPECT_EQ(frame.left(), screen.left() + (screen.width() - frame.width()) / 2);
    EXPECT_EQ(frame.top(), screen.top() + (screen.height() - frame.height()) / 2);
  }
  // Compares the corners without the frame. A first show that centred before the frame's size was
  // known would be off by part of the frame, and the second would not.
  EXPECT_EQ(clientCorners[0], clientCorners[1]) << "the first show lands where the next one does";
}

// A fixed dialog frame: the window manager is asked for a title and a close
// button only, so minimising cannot hide the program behind its modal dialog.
TEST_F(FilterEditorDialogTest, FrameOffersNeitherMinimiseNorMaximise) {
  const Qt::WindowFlags flags = dialog_.windowFlags();
  // Qt::Dialog contains the bit of Qt::Window, so testing a single bit would also accept other
  // window types. The mask isolates the type for an exact comparison.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_EQ(dialog_.minimumSize(), dialog_.maximumSize());
}

// --- Translation ---

// A catalogue of the "dialogs" context that marks every text it is asked for.
class MarkingTranslator : public QTranslator {
 public:
  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    // The view compares the characters and not the pointers. A null QString means no translation,
    // so texts from other contexts keep their source wording.
    if (QByteArrayView(context) != "dialogs") return {};
    return QStringLiteral("<%1>").arg(QString::fromUtf8(sourceText));
  }
  // The base class counts a translator without loaded data as empty. This one loads nothing and
  // still answers through translate, so it has to say otherwise.
  bool isEmpty() const override { return false; }
};

// The caption, headings, labels, button captions and hints of an editor
// made while `translator` is installed (none: no catalogue).
QStringList TextsOfANewEditor(QTranslator* translator) {
  // Installed before the dialog is built, so texts that are fetched only once, during
  // construction, go through the translator too.
  if (translator != nullptr) QCoreApplication::installTranslator(translator);
  QStringList texts;
  {
    FilterEditorDialog dialog;
    // Collects the texts while the dialog is open and then rejects it, which lets editFilter below
    // return. The order of collection must match kGermanTexts, since the two lists are compared
    // item by item.
    QTimer::singleShot(0, &dialog, [&] {
      texts << dialog.windowTitle() << dialog.cell(0, 0) << dialog.cell(1, 0);
      for (const char* name : {"descriptionCaption", "maskCaption"}) {
        texts << dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
      }
      for (const char* name :
           {"upButton", "downButton", "deleteButton", "insertButton", "replaceButton"}) {
        texts << dialog.findChild<QToolButton*>(QString::fromLatin1(name))->toolTip();
      }
      for (const char* name : {"okButton", "cancelButton"}) {
        texts << dialog.findChild<QPushButton*>(QString::fromLatin1(name))->text();
      }
      dialog.reject();
    });
    std::u16string filter = u"alle (*.*)|*.*";
    // The empty title makes the dialog use its standard caption, which is a translatable text; a
    // title from the caller would not test it.
    dialog.editFilter(std::u16string_view(), filter);
  }
  // The dialog is already destroyed at the end of the inner block, so removing the translator
  // cannot change it, and the next test starts without a catalogue.
  if (translator != nullptr) QCoreApplication::removeTranslator(translator);
  return texts;
}

// The caption, two headings, two labels, five hints and two button texts, in the order in which
// TextsOfANewEditor collects them.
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
  // Each expected text is its source in angle brackets, such as <OK>. A text that bypassed
  // translation or used another context would arrive without them.
  for (const QString& text : kGermanTexts) marked << QStringLiteral("<%1>").arg(text);
  EXPECT_EQ(TextsOfANewEditor(&marking), marked);
}

// The program installs the toolkit's own German catalogue; it must leave the
// editor's texts as they are.
TEST(FilterEditorTranslationTest, ToolkitCatalogueLeavesTheTextsAlone) {
  QTranslator* toolkit =
      installToolkitTranslation(*QCoreApplication::instance(), QLocale(QLocale::German),
                                translationsFolder(QStringLiteral(SCANROLL_BUILD_DATADIR)));
  // Has to end the test here. With a null pointer the helper would install nothing and the
  // comparison below would succeed without testing the catalogue.
  ASSERT_NE(toolkit, nullptr) << "the toolkit's German translation is not installed";
  // Taken out first because the helper installs it again itself and removes it afterwards.
  QCoreApplication::removeTranslator(toolkit);
  EXPECT_EQ(TextsOfANewEditor(toolkit), kGermanTexts);
  // By now the helper has removed it from the application, so nothing still looks texts up in it
  // when it is deleted.
  delete toolkit;
}

}  // namespace
}  // namespace scanroll::ui

int main(int argc, char** argv) {
  // Widgets need the application object, and the fixtures that hold them are created only in
  // RUN_ALL_TESTS. QApplication takes Qt's own options out of argv before GoogleTest reads the
  // rest.
  QApplication app(argc, argv);
  scanroll::ui::loadApplicationFonts();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
