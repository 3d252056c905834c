#pragma once
// The filter editor: a modal dialog in which the user edits the list of named
// file filters, one description and one mask per entry, in a two-column grid
// with five buttons and two edit fields. One object is created at start-up
// and reused for every call. Its own texts go through Qt's translation in the
// context "dialogs"; while no catalogue holds them they show as written.
#include <QDialog>
#include <QString>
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

class TFileFilterDialog : public QDialog {
  Q_OBJECT

 public:
  // The grid's rows: 0 is the heading row, so the list holds at most 14 entries.
  static constexpr int kRowCount = 15;

  explicit TFileFilterDialog(QWidget* parent = nullptr);
  ~TFileFilterDialog() override;

  // Shows the dialog modally on the entries of `filter`, with `title` as its
  // caption (empty: the standard caption). True exactly when the user
  // confirmed with OK; only then is `filter` replaced by the edited list.
  bool Execute(const QString& title, QString& filter);
  bool Execute(std::u16string_view title, std::u16string& filter);

  // The number of entries, in grid rows 1 to LineCount.
  int LineCount() const { return lineCount_; }
  // The current row, between 1 and the larger of LineCount and 1.
  int Row() const;
  // The text of a grid cell: column 0 descriptions, column 1 masks; row 0
  // holds the headings.
  QString Cell(int column, int row) const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Event handlers, bound to their controls in the constructor.
  void UpBtnClick();
  void DownBtnClick();
  void DeleteBtnClick();
  void InsertBtnClick();
  void ReplBtnClick();
  // The selection rule: rows past the list cannot become current; an allowed
  // move loads the edit fields from the row.
  void FilterListeSelectCell(int column, int row, bool& canSelect);
  void FilterNameEditKeyDown(int key, Qt::KeyboardModifiers shift);
  void FilterEditKeyDown(int key, Qt::KeyboardModifiers shift);
  // Discards a typed Enter character by turning it into the null character.
  void EditKeyPress(QChar& key);

  void SetCell(int column, int row, const QString& text);
  void CopyRow(int from, int to);
  void SwapRows(int a, int b);
  void LoadEdits(int row);
  void StoreEdits(int row);
  // Makes `row` current through the selection rule.
  void SetRow(int row);
  // Makes `row` current without asking the rule.
  void ForceRow(int row);

  QTableWidget* FilterListe;
  QLabel* Label2;
  QLabel* Label3;
  QLineEdit* FilterNameEdit;
  QLineEdit* FilterEdit;
  QToolButton* UpBtn;
  QToolButton* DownBtn;
  QToolButton* DeleteBtn;
  QToolButton* InsertBtn;
  QToolButton* ReplBtn;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  int lineCount_ = 0;
  bool guardOff_ = false;
};

}  // namespace scanroll::ui
