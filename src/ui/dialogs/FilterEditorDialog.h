// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The filter editor: a modal dialog in which the user edits the list of named
// file filters, one description and one mask per entry, in a two-column grid
// with five buttons and two edit fields. One object is created at start-up
// and reused for every call. Its own texts go through Qt's translation in the
// context "dialogs"; while no catalogue holds them they show as written.
#include <QDialog>
#include <string>
#include <string_view>

class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTableWidget;
class QToolButton;

namespace scanroll::ui {

class FilterEditorDialog : public QDialog {
  Q_OBJECT

 public:
  // The grid's rows: 0 is the heading row, so the list holds at most 14 entries.
  static constexpr int kRowCount = 15;

  explicit FilterEditorDialog(QWidget* parent = nullptr);
  ~FilterEditorDialog() override;

  // Shows the dialog modally on the entries of `filter`, with `title` as its
  // caption (empty: the standard caption). True exactly when the user
  // confirmed with OK; only then is `filter` replaced by the edited list.
  bool editFilter(std::u16string_view title, std::u16string& filter);

  // The number of entries, in grid rows 1 to entryCount.
  int entryCount() const { return entryCount_; }
  // The current row, between 1 and the larger of entryCount and 1.
  int currentRow() const;
  // The text of a grid cell: column 0 descriptions, column 1 masks; row 0
  // holds the headings.
  QString cell(int column, int row) const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Event handlers, bound to their controls in the constructor.
  void onUpClicked();
  void onDownClicked();
  void onDeleteClicked();
  void onInsertClicked();
  void onReplaceClicked();
  // The selection rule, asked before `row` becomes current: rows past the
  // list cannot; an allowed move loads the edit fields from the row.
  bool onRowSelecting(int row);
  void onDescriptionKeyPressed(int key);
  void onMaskKeyPressed(int key);
  // Discards a typed Enter character by turning it into the null character.
  void onCharacterTyped(QChar& typed);

  // The edit fields' texts into the current entry; nothing past the list.
  void replaceCurrentEntry();
  void setCell(int column, int row, const QString& text);
  void copyRow(int from, int to);
  void swapRows(int a, int b);
  void loadEdits(int row);
  void storeEdits(int row);
  // Makes `row` current through the selection rule.
  void selectRow(int row);
  // Makes `row` current without asking the rule.
  void forceRow(int row);

  QTableWidget* filterGrid_;
  QLabel* descriptionCaption_;
  QLabel* maskCaption_;
  QLineEdit* descriptionEdit_;
  QLineEdit* maskEdit_;
  QToolButton* upButton_;
  QToolButton* downButton_;
  QToolButton* deleteButton_;
  QToolButton* insertButton_;
  QToolButton* replaceButton_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;

  int entryCount_ = 0;
  bool guardOff_ = false;  // rows become current without the selection rule
};

}  // namespace scanroll::ui
