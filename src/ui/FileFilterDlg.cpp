/*
 * Turns a filter string into an editable list and back: Execute reads the string into rows, fills
 * the grid and the two edit fields, runs the dialog modally and, after OK, writes the rows back
 * into a string. While the dialog runs, the grid's cells hold the edited list and lineCount_ says
 * how many of its rows count. Row numbers in the dialog's methods start at 1 below the heading row
 * 0, while the table widget counts from 0, so the two differ by one. Moves to another row pass
 * through a guarded selection model, which loads the edit fields; their text goes back into the
 * grid only through StoreEdits.
 */
#include "ui/FileFilterDlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolButton>
#include <functional>
#include <utility>
#include <vector>

#include "filter/FilterString.h"
#include "ui/Fonts.h"

// The pictures live in a static library, so their resource is registered by hand.
static void InitDialogIcons() { Q_INIT_RESOURCE(dialog_icons); }

namespace scanroll::ui {

namespace {

// The heading is drawn by the header and takes no table row, so the table itself gets 15 - 1 = 14
// rows.
constexpr int kMaxEntries = TFileFilterDialog::kRowCount - 1;

// QChar has the size and layout of char16_t, so the text is read in place and copied into the new
// string. The length is passed along, so the view needs no terminator.
QString FromU16(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// Every way a row can become current (a click, a drag, the grid's own keys,
// a search by typing, a handler) passes through the selection model, so the
// selection rule is kept here: a refused move changes neither the current row
// nor the highlight.
class RowGuardSelectionModel : public QItemSelectionModel {
 public:
  using Guard = std::function<bool(const QModelIndex&)>;  // decides a move, may act on it
  using Allowed = std::function<bool(int tableRow)>;      // only tells

  // Two callbacks are needed because the base class's setCurrentIndex() calls select() in its
  // turn: the guard may load the edit fields, while the check made for a highlight must have no
  // side effect.
  RowGuardSelectionModel(QAbstractItemModel* model, QObject* parent, Guard guard, Allowed allowed)
      : QItemSelectionModel(model, parent),
        guard_(std::move(guard)),
        allowed_(std::move(allowed)) {}

  using QItemSelectionModel::select;

  void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override {
    // An invalid index stands for "no current cell" and has no row to judge, so it passes unasked.
    if (index.isValid() && !guard_(index)) return;
    QItemSelectionModel::setCurrentIndex(index, command);
  }

  void select(const QItemSelection& selection, SelectionFlags command) override {
    // One row past the list refuses the whole request, not just that row. An empty selection has
    // no range that could fail, so the highlight can still be cleared.
    for (const QItemSelectionRange& range : selection) {
      for (int row = range.top(); row <= range.bottom(); ++row) {
        if (!allowed_(row)) return;
      }
    }
    QItemSelectionModel::select(selection, command);
  }

 private:
  Guard guard_;
  Allowed allowed_;
};

QToolButton* MakeSpeedButton(QWidget* parent, const char* name, const char* picture,
                             const QString& hint, int left, int top) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(QIcon(QStringLiteral(":/dialog-icons/") + QString::fromLatin1(picture)));
  button->setIconSize(QSize(20, 20));
  button->setToolTip(hint);
  // A click leaves the keyboard focus in the edit field, so the user can go on typing after moving
  // or inserting an entry.
  button->setFocusPolicy(Qt::NoFocus);
  button->setGeometry(left, top, 31, 31);
  return button;
}

QPushButton* MakeBitButton(QWidget* parent, const char* name, const QString& caption,
                           const char* picture, int left, int top, int width) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(QIcon(QStringLiteral(":/dialog-icons/") + QString::fromLatin1(picture)));
  button->setIconSize(QSize(16, 16));
  // No default button: Enter in the edit fields must not close the dialog.
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setGeometry(left, top, width, 31);
  return button;
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Enter moves on to the other field with its text selected, so that what the
// user types next replaces it instead of being added to it.
void EnterField(QLineEdit* edit) {
  edit->setFocus(Qt::TabFocusReason);
  edit->selectAll();
}

}  // namespace

TFileFilterDialog::TFileFilterDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  InitDialogIcons();
  setObjectName(QStringLiteral("FileFilterDialog"));
  setFont(WindowFont());
  setFixedSize(394, 290);

  FilterListe = new QTableWidget(kMaxEntries, 2, this);
  FilterListe->setObjectName(QStringLiteral("FilterListe"));
  FilterListe->setGeometry(45, 15, 341, 176);
  // The empty labels create the two header items. SetCell writes only to items that exist, so
  // without them the headings set in Execute would be lost.
  FilterListe->setHorizontalHeaderLabels({QString(), QString()});
  FilterListe->verticalHeader()->hide();
  FilterListe->verticalHeader()->setMinimumSectionSize(16);
  FilterListe->verticalHeader()->setDefaultSectionSize(16);
  FilterListe->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FilterListe->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FilterListe->horizontalHeader()->setSectionsClickable(false);
  FilterListe->horizontalHeader()->setHighlightSections(false);
  FilterListe->horizontalHeader()->setFixedHeight(18);
  FilterListe->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FilterListe->setColumnWidth(0, 160);
  FilterListe->setColumnWidth(1, 160);
  FilterListe->setShowGrid(true);
  FilterListe->setWordWrap(false);
  FilterListe->setSelectionBehavior(QAbstractItemView::SelectRows);
  FilterListe->setSelectionMode(QAbstractItemView::SingleSelection);
  FilterListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FilterListe->setTabKeyNavigation(false);
  // Each cell gets its item once, here, and later calls only change its text. The flags leave out
  // editing, so the list changes only through the buttons and edit fields.
  for (int row = 0; row < kMaxEntries; ++row) {
    for (int column = 0; column < 2; ++column) {
      auto* item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
      FilterListe->setItem(row, column, item);
    }
  }
  QItemSelectionModel* old = FilterListe->selectionModel();
  // The new model belongs to the grid and is deleted with it. The grid does not delete the model
  // it had before, so that one is deleted by hand below.
  FilterListe->setSelectionModel(new RowGuardSelectionModel(
      FilterListe->model(), FilterListe,
      [this](const QModelIndex& index) {
        // Starts as true because the handler returns without touching it while guardOff_ is set,
        // which must let the move through.
        bool canSelect = true;
        FilterListeSelectCell(index.column(), index.row() + 1, canSelect);
        return canSelect;
      },
      [this](int tableRow) { return guardOff_ || tableRow + 1 <= lineCount_; }));
  delete old;

  Label2 = new QLabel(QCoreApplication::translate("dialogs", "Beschreibung:"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->move(45, 200);
  Label2->adjustSize();
  Label3 = new QLabel(QCoreApplication::translate("dialogs", "Filter:"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->move(205, 200);
  Label3->adjustSize();

  FilterNameEdit = new QLineEdit(this);
  FilterNameEdit->setObjectName(QStringLiteral("FilterNameEdit"));
  FilterNameEdit->setGeometry(45, 220, 156, 21);
  FilterNameEdit->installEventFilter(this);
  FilterEdit = new QLineEdit(this);
  FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
  FilterEdit->setGeometry(210, 220, 156, 21);
  FilterEdit->installEventFilter(this);

  UpBtn = MakeSpeedButton(this, "UpBtn", "up.svg",
                          QCoreApplication::translate("dialogs", "Eine Zeile nach oben"), 5, 35);
  DownBtn = MakeSpeedButton(this, "DownBtn", "down.svg",
                            QCoreApplication::translate("dialogs", "Eine Zeile nach unten"), 5, 75);
  DeleteBtn =
      MakeSpeedButton(this, "DeleteBtn", "delete.svg",
                      QCoreApplication::translate("dialogs", "Aus der Liste entfernen"), 5, 130);
  InsertBtn =
      MakeSpeedButton(this, "InsertBtn", "insert.svg",
                      QCoreApplication::translate("dialogs", "Zur Liste hinzufügen"), 5, 170);
  ReplBtn = MakeSpeedButton(this, "ReplBtn", "replace.svg",
                            QCoreApplication::translate("dialogs", "In Liste ersetzen"), 5, 210);

  OKBtn = MakeBitButton(this, "OKBtn", QCoreApplication::translate("dialogs", "OK"), "ok.svg", 204,
                        255, 77);
  CancelBtn = MakeBitButton(this, "CancelBtn", QCoreApplication::translate("dialogs", "Abbrechen"),
                            "cancel.svg", 288, 255, 98);
  OKBtn->installEventFilter(this);
  CancelBtn->installEventFilter(this);

  connect(UpBtn, &QToolButton::clicked, this, [this] { UpBtnClick(); });
  connect(DownBtn, &QToolButton::clicked, this, [this] { DownBtnClick(); });
  connect(DeleteBtn, &QToolButton::clicked, this, [this] { DeleteBtnClick(); });
  connect(InsertBtn, &QToolButton::clicked, this, [this] { InsertBtnClick(); });
  connect(ReplBtn, &QToolButton::clicked, this, [this] { ReplBtnClick(); });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  setTabOrder(FilterNameEdit, FilterEdit);
  setTabOrder(FilterEdit, OKBtn);
  setTabOrder(OKBtn, CancelBtn);
  setTabOrder(CancelBtn, FilterListe);

  // The list is still empty, so the rule would refuse even row 1 (1 <= 0 is false); the move has
  // to be forced.
  ForceRow(1);
  FilterNameEdit->setFocus();
}

TFileFilterDialog::~TFileFilterDialog() {
  // The grid goes first, while the handlers that its selection model calls
  // still find every control; no move is judged on the way out.
  guardOff_ = true;
  delete FilterListe;
  FilterListe = nullptr;
}

// Works on a UTF-16 copy, so the caller's string is untouched unless the user confirmed.
bool TFileFilterDialog::Execute(const QString& title, QString& filter) {
  std::u16string text = filter.toStdU16String();
  const bool confirmed = Execute(title.toStdU16String(), text);
  if (confirmed) filter = FromU16(text);
  return confirmed;
}

bool TFileFilterDialog::Execute(std::u16string_view title, std::u16string& filter) {
  setWindowTitle(title.empty() ? QCoreApplication::translate("dialogs", "Datei-Filter Dialog")
                               : FromU16(title));
  SetCell(0, 0, QCoreApplication::translate("dialogs", "Filtername"));
  SetCell(1, 0, QCoreApplication::translate("dialogs", "Filter"));
  FilterNameEdit->clear();
  FilterEdit->clear();

  const std::vector<FilterString::FilterRow> rows = FilterString::ReadEditorRows(filter, kRowCount);
  const int n = static_cast<int>(rows.size());
  for (int row = 1; row <= kMaxEntries; ++row) {
    // Rows past the entries are emptied, so that nothing a cancelled call
    // left there stays visible below the list.
    const bool entry = row <= n;
    SetCell(0, row, entry ? FromU16(rows[row - 1].Description) : QString());
    SetCell(1, row, entry ? FromU16(rows[row - 1].Mask) : QString());
  }
  // lineCount_ still belongs to the previous call here, so the rule cannot judge the move. A
  // forced move does not load the edit fields, which is why LoadEdits follows.
  ForceRow(1);
  LoadEdits(1);
  lineCount_ = n;

  // After a cancel the grid keeps the abandoned edits; that does no harm because the next call
  // fills every row anew.
  if (exec() != QDialog::Accepted) return false;

  std::vector<FilterString::FilterRow> edited;
  // Only the rows that count are written. Text typed into the edit fields but not yet put into the
  // list is not part of the result.
  for (int row = 1; row <= lineCount_; ++row) {
    edited.push_back({Cell(0, row).toStdU16String(), Cell(1, row).toStdU16String()});
  }
  filter = FilterString::WriteEditorRows(edited);
  return true;
}

// Without a current cell the answer is 1, and it is 1 for an empty list too. Callers therefore
// compare it with lineCount_ before they treat it as an entry.
int TFileFilterDialog::Row() const {
  const QModelIndex current = FilterListe->currentIndex();
  return current.isValid() ? current.row() + 1 : 1;
}

QString TFileFilterDialog::Cell(int column, int row) const {
  // Row 0 is found in the header, row 1 in table row 0, and so on. A position without an item
  // reads as empty text.
  const QTableWidgetItem* item =
      row == 0 ? FilterListe->horizontalHeaderItem(column) : FilterListe->item(row - 1, column);
  return item != nullptr ? item->text() : QString();
}

void TFileFilterDialog::SetCell(int column, int row, const QString& text) {
  QTableWidgetItem* item =
      row == 0 ? FilterListe->horizontalHeaderItem(column) : FilterListe->item(row - 1, column);
  if (item != nullptr) item->setText(text);
}

void TFileFilterDialog::CopyRow(int from, int to) {
  SetCell(0, to, Cell(0, from));
  SetCell(1, to, Cell(1, from));
}

// Row a is saved first because CopyRow overwrites it before row b is written.
void TFileFilterDialog::SwapRows(int a, int b) {
  const QString description = Cell(0, a);
  const QString mask = Cell(1, a);
  CopyRow(b, a);
  SetCell(0, b, description);
  SetCell(1, b, mask);
}

void TFileFilterDialog::LoadEdits(int row) {
  FilterNameEdit->setText(Cell(0, row));
  FilterEdit->setText(Cell(1, row));
}

void TFileFilterDialog::StoreEdits(int row) {
  SetCell(0, row, FilterNameEdit->text());
  SetCell(1, row, FilterEdit->text());
}

// Keeps the current column, or takes column 0 when there is none (-1). The guard decides the move,
// and when it agrees it replaces the text of both edit fields with that of the row; anything to be
// kept must be stored before this call.
void TFileFilterDialog::SetRow(int row) {
  const int column = qMax(FilterListe->currentColumn(), 0);
  FilterListe->selectionModel()->setCurrentIndex(
      FilterListe->model()->index(row - 1, column),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The flag is cleared at the end whatever it was before, so this must not be called from code that
// relies on guardOff_ staying set.
void TFileFilterDialog::ForceRow(int row) {
  guardOff_ = true;
  SetRow(row);
  guardOff_ = false;
}

void TFileFilterDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for instance when the window is restored; the
  // dialog then stays where the user put it.
  if (event->spontaneous()) return;
  // Centred on the screen at each show: the screen of the window that opened
  // the dialog, else the primary one.
  const QWidget* active = QApplication::activeWindow();
  const QScreen* screen = active != nullptr && active != this ? active->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  // The frame with its title bar is centred, not just the client area. On a screen that starts at
  // x = 1920 and is 1920 wide, a 400 pixel wide frame goes to 1920 + (1920 - 400) / 2 = 2680.
  const QSize outer = frameGeometry().size();
  move(area.left() + (area.width() - outer.width()) / 2,
       area.top() + (area.height() - outer.height()) / 2);
}

// Sees the keys of the edit fields and the two lower buttons before they do. Returning true ends
// the event there; returning false lets the control handle the key as usual.
bool TFileFilterDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* keyEvent = static_cast<QKeyEvent*>(event);
  if (watched == OKBtn || watched == CancelBtn) {
    // Neither button is the default one, but Enter presses the one that has the focus.
    if (IsEnter(keyEvent->key())) {
      static_cast<QPushButton*>(watched)->click();
      return true;
    }
    return false;
  }
  if (watched != FilterNameEdit && watched != FilterEdit) return false;

  // The key handler runs before the character is judged, so Enter has already done its work when
  // its character is discarded below.
  if (watched == FilterNameEdit) {
    FilterNameEditKeyDown(keyEvent->key(), keyEvent->modifiers());
  } else {
    FilterEditKeyDown(keyEvent->key(), keyEvent->modifiers());
  }
  QChar typed = keyEvent->text().isEmpty() ? QChar() : keyEvent->text().at(0);
  // An Enter event may carry no text; it is given its character here so that it is discarded like
  // the others and does not travel on to the dialog.
  if (IsEnter(keyEvent->key()) && typed.isNull()) typed = QLatin1Char('\r');
  if (!typed.isNull()) {
    EditKeyPress(typed);
    if (typed.isNull()) return true;  // discarded
  }
  return false;
}

void TFileFilterDialog::FilterListeSelectCell(int column, int row, bool& canSelect) {
  static_cast<void>(column);
  // A forced move leaves canSelect as the caller set it and the edit fields as they are.
  if (guardOff_) return;
  canSelect = row <= lineCount_;
  if (canSelect) LoadEdits(row);
}

// The rows are swapped before the move because SetRow loads the edit fields from the target row.
// With row 3 current, entries 3 and 2 change places and row 2 becomes current, so the selection
// follows the entry.
void TFileFilterDialog::UpBtnClick() {
  const int r = Row();
  if (r < 2 || r > lineCount_) return;
  SwapRows(r, r - 1);
  SetRow(r - 1);
}

void TFileFilterDialog::DownBtnClick() {
  const int r = Row();
  // Covers the last entry and the empty list alike, where Row() is 1 and lineCount_ is 0.
  if (r >= lineCount_) return;
  SwapRows(r, r + 1);
  SetRow(r + 1);
}

// Closes the gap by moving the later entries up. With 3 entries and row 2 current, m is 2, row 3
// is copied to row 2 and row 3 is emptied.
void TFileFilterDialog::DeleteBtnClick() {
  if (lineCount_ <= 0) return;
  const int r = Row();
  const int m = --lineCount_;
  for (int i = r; i <= m; ++i) CopyRow(i + 1, i);
  SetCell(0, m + 1, QString());
  SetCell(1, m + 1, QString());
  // When the last entry went, the current row now lies past the list and has to step back. Row 1
  // stays current even when the list has become empty.
  if (r == m + 1 && r > 1) SetRow(r - 1);
}

// Puts the edit fields' text in front of the current entry, and the new entry becomes the current
// one without a move. In an empty list the loop does not run and row 1 is filled. A full list is
// left alone.
void TFileFilterDialog::InsertBtnClick() {
  if (lineCount_ >= kMaxEntries) return;
  const int r = Row();
  // Runs from the end so that each row is copied before it is overwritten: with 3 entries and row
  // 2 current, 3 goes to 4, then 2 to 3.
  for (int i = lineCount_; i >= r; --i) CopyRow(i, i + 1);
  StoreEdits(r);
  ++lineCount_;
}

void TFileFilterDialog::ReplBtnClick() {
  const int r = Row();
  // With an empty list there is no entry to replace; writing row 1 would
  // show an entry that OK then drops.
  if (r > lineCount_) return;
  StoreEdits(r);
}

void TFileFilterDialog::FilterNameEditKeyDown(int key, Qt::KeyboardModifiers shift) {
  static_cast<void>(shift);
  const int r = Row();
  if (IsEnter(key)) {
    EnterField(FilterEdit);
  } else if (key == Qt::Key_Down) {
    // The arrow keys browse the list from the description field. Each move loads the fields anew,
    // so typed text that was not stored is replaced.
    if (r < lineCount_) SetRow(r + 1);
  } else if (key == Qt::Key_Up) {
    if (r > 1) SetRow(r - 1);
  }
}

void TFileFilterDialog::FilterEditKeyDown(int key, Qt::KeyboardModifiers shift) {
  static_cast<void>(shift);
  if (!IsEnter(key)) return;
  const int r = Row();
  // Enter replaces the current entry unless it is the last one and there is room, in which case
  // the text is appended. With 3 entries, Enter on row 2 rewrites row 2 and Enter on row 3 creates
  // row 4; an empty list gets row 1. With 14 entries the last one is replaced.
  if (r < lineCount_ || lineCount_ >= kMaxEntries) {
    ReplBtnClick();
  } else {
    // The order matters: the count must rise first or the rule refuses the new row, and the text
    // must be stored before SetRow loads the fields from that row.
    ++lineCount_;
    StoreEdits(lineCount_);
    SetRow(lineCount_);
  }
  EnterField(FilterNameEdit);
}

void TFileFilterDialog::EditKeyPress(QChar& key) {
  if (key == QLatin1Char('\r')) key = QChar();
}

}  // namespace scanroll::ui
