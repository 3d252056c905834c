// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/FilterEditorDialog.h"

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
#include "ui/Pictures.h"
#include "ui/controls/EnterPressesButton.h"
#include "ui/dialogs/WindowPlacement.h"

namespace scanroll::ui {

namespace {

// Turns a filter string into a list of description and mask pairs, lets the user edit it in a
// modal dialog and writes it back on OK. Rows count from 1 here, with row 0 as the heading, so row
// r is table row r - 1 and one row fewer than kRowCount can hold entries. Rows 1 to entryCount_
// are the entries and the rest are blank. Each move to another row passes the guard of the
// selection model, which refuses blank rows and loads the entry into the two edit fields. The
// buttons and Enter carry the fields' text back into the cells, and the result is read from the
// cells alone.
constexpr int kMaxEntries = FilterEditorDialog::kRowCount - 1;

// QChar and char16_t are both 16 bits wide, so the text is copied as it stands. The length is
// passed along, so the view needs no terminating null.
QString fromU16(std::u16string_view text) {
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

  RowGuardSelectionModel(QAbstractItemModel* model, QObject* parent, Guard guard, Allowed allowed)
      : QItemSelectionModel(model, parent),
        guard_(std::move(guard)),
        allowed_(std::move(allowed)) {}

  using QItemSelectionModel::select;

  // The guard runs before the base class moves, so currentRow() still names the old row while the
  // new entry is loaded. An invalid index means no current row and passes unasked.
  void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override {
    if (index.isValid() && !guard_(index)) return;
    QItemSelectionModel::setCurrentIndex(index, command);
  }

  // The base class's setCurrentIndex comes through here as well, after the guard has already
  // acted, so this test uses the callback without side effects. One refused row rejects the whole
  // selection; an empty selection passes, so clearing still works.
  void select(const QItemSelection& selection, SelectionFlags command) override {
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

QToolButton* makeToolButton(QWidget* parent, const char* name, const char* picture,
                            const QString& hint, int left, int top) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(pictureIcon(QStringLiteral("dialog-icons/") + QString::fromLatin1(picture)));
  button->setIconSize(QSize(20, 20));
  button->setToolTip(hint);
  // The button shows only a picture, so the hint is also the name that a screen reader gets.
  button->setAccessibleName(hint);
  // A click leaves the focus in the edit field, so the user can go on typing after inserting or
  // moving an entry.
  button->setFocusPolicy(Qt::NoFocus);
  button->setGeometry(left, top, 31, 31);
  return button;
}

QPushButton* makeDialogButton(QWidget* parent, const char* name, const QString& caption,
                              const char* picture, int left, int top, int width) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(pictureIcon(QStringLiteral("dialog-icons/") + QString::fromLatin1(picture)));
  button->setIconSize(QSize(16, 16));
  // No default button: Enter in the edit fields must not close the dialog.
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setGeometry(left, top, width, 31);
  return button;
}

// The frame around a visible window, as far as the window manager has told it.
FrameMargins frameMarginsOf(const QWidget* window) {
  // Gives left, top, right and bottom in that order. QRect's right() and bottom() lie one pixel
  // inside the true edge, but on both rectangles, so the difference comes out exact. While no
  // frame is known the two rectangles are equal and all four margins are 0.
  const QRect inner = window->geometry();
  const QRect outer = window->frameGeometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

// Qt reports the main key as Key_Return and the one on the keypad as Key_Enter.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Enter moves on to the other field with its text selected, so that what the
// user types next replaces it instead of being added to it.
void enterField(QLineEdit* edit) {
  edit->setFocus(Qt::TabFocusReason);
  edit->selectAll();
}

}  // namespace

FilterEditorDialog::FilterEditorDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("filterEditor"));
  setFont(windowFont());
  setFixedSize(394, 290);

  filterGrid_ = new QTableWidget(kMaxEntries, 2, this);
  filterGrid_->setObjectName(QStringLiteral("filterGrid"));
  filterGrid_->setGeometry(45, 15, 341, 176);
  // The empty labels create the heading items. Without them setCell would find no item for row 0
  // and the column titles set by editFilter would be dropped silently.
  filterGrid_->setHorizontalHeaderLabels({QString(), QString()});
  filterGrid_->verticalHeader()->hide();
  // The minimum is lowered first, because a header's own minimum follows the font and style and
  // may be above 16 pixels.
  filterGrid_->verticalHeader()->setMinimumSectionSize(16);
  filterGrid_->verticalHeader()->setDefaultSectionSize(16);
  filterGrid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  filterGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  filterGrid_->horizontalHeader()->setSectionsClickable(false);
  filterGrid_->horizontalHeader()->setHighlightSections(false);
  filterGrid_->horizontalHeader()->setFixedHeight(18);
  filterGrid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  filterGrid_->setColumnWidth(0, 160);
  filterGrid_->setColumnWidth(1, 160);
  filterGrid_->setShowGrid(true);
  filterGrid_->setWordWrap(false);
  filterGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  filterGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  filterGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the grid for the next control instead of stepping from cell to cell.
  filterGrid_->setTabKeyNavigation(false);
  // A new table has no items in its cells, and setCell skips a cell without one, so every cell
  // gets its item here. Leaving out the editable flag keeps the texts changeable through the edit
  // fields alone.
  for (int row = 0; row < kMaxEntries; ++row) {
    for (int column = 0; column < 2; ++column) {
      auto* item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
      filterGrid_->setItem(row, column, item);
    }
  }
  // A view does not delete the selection model it is given a replacement for, so the old one is
  // deleted here once the new one is in place. Both callbacks add 1 to turn a table row into the
  // row numbers used by the rest of the dialog.
  QItemSelectionModel* old = filterGrid_->selectionModel();
  filterGrid_->setSelectionModel(new RowGuardSelectionModel(
      filterGrid_->model(), filterGrid_,
      [this](const QModelIndex& index) { return onRowSelecting(index.row() + 1); },
      [this](int tableRow) { return guardOff_ || tableRow + 1 <= entryCount_; }));
  delete old;

  descriptionCaption_ = new QLabel(QCoreApplication::translate("dialogs", "Beschreibung:"), this);
  descriptionCaption_->setObjectName(QStringLiteral("descriptionCaption"));
  descriptionCaption_->move(45, 200);
  descriptionCaption_->adjustSize();
  maskCaption_ = new QLabel(QCoreApplication::translate("dialogs", "Filter:"), this);
  maskCaption_->setObjectName(QStringLiteral("maskCaption"));
  maskCaption_->move(205, 200);
  maskCaption_->adjustSize();

  descriptionEdit_ = new QLineEdit(this);
  descriptionEdit_->setObjectName(QStringLiteral("descriptionEdit"));
  descriptionEdit_->setGeometry(45, 220, 156, 21);
  descriptionEdit_->installEventFilter(this);
  maskEdit_ = new QLineEdit(this);
  maskEdit_->setObjectName(QStringLiteral("maskEdit"));
  maskEdit_->setGeometry(210, 220, 156, 21);
  maskEdit_->installEventFilter(this);
  descriptionCaption_->setBuddy(descriptionEdit_);
  maskCaption_->setBuddy(maskEdit_);
  filterGrid_->setAccessibleName(QCoreApplication::translate("dialogs", "Filterliste"));

  upButton_ = makeToolButton(this, "upButton", "up",
                             QCoreApplication::translate("dialogs", "Eine Zeile nach oben"), 5, 35);
  downButton_ =
      makeToolButton(this, "downButton", "down",
                     QCoreApplication::translate("dialogs", "Eine Zeile nach unten"), 5, 75);
  deleteButton_ =
      makeToolButton(this, "deleteButton", "delete",
                     QCoreApplication::translate("dialogs", "Aus der Liste entfernen"), 5, 130);
  insertButton_ =
      makeToolButton(this, "insertButton", "insert",
                     QCoreApplication::translate("dialogs", "Zur Liste hinzufügen"), 5, 170);
  replaceButton_ =
      makeToolButton(this, "replaceButton", "replace",
                     QCoreApplication::translate("dialogs", "In Liste ersetzen"), 5, 210);

  okButton_ = makeDialogButton(this, "okButton", QCoreApplication::translate("dialogs", "OK"), "ok",
                               204, 255, 77);
  cancelButton_ =
      makeDialogButton(this, "cancelButton", QCoreApplication::translate("dialogs", "Abbrechen"),
                       "cancel", 288, 255, 98);
  // Neither button is the default one, but Enter presses the one that has the focus.
  pressOnEnter(okButton_);
  pressOnEnter(cancelButton_);

  connect(upButton_, &QToolButton::clicked, this, [this] { onUpClicked(); });
  connect(downButton_, &QToolButton::clicked, this, [this] { onDownClicked(); });
  connect(deleteButton_, &QToolButton::clicked, this, [this] { onDeleteClicked(); });
  connect(insertButton_, &QToolButton::clicked, this, [this] { onInsertClicked(); });
  connect(replaceButton_, &QToolButton::clicked, this, [this] { onReplaceClicked(); });
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  // The tool buttons take no focus and so have no place in this chain.
  setTabOrder(descriptionEdit_, maskEdit_);
  setTabOrder(maskEdit_, okButton_);
  setTabOrder(okButton_, cancelButton_);
  setTabOrder(cancelButton_, filterGrid_);

  // Goes past the guard, which would refuse row 1 as long as the list has no entries.
  forceRow(1);
  descriptionEdit_->setFocus();
}

FilterEditorDialog::~FilterEditorDialog() {
  // The grid goes first, while the handlers that its selection model calls
  // still find every control; no move is judged on the way out.
  guardOff_ = true;
  // Deleting the grid also takes it out of the dialog's children, so the base class does not
  // delete it a second time.
  delete filterGrid_;
  filterGrid_ = nullptr;
}

// The filter is both input and result: it is rewritten on OK and left untouched on cancel. The
// grid is filled anew on each call, so one dialog object can be used repeatedly.
bool FilterEditorDialog::editFilter(std::u16string_view title, std::u16string& filter) {
  setWindowTitle(title.empty() ? QCoreApplication::translate("dialogs", "Datei-Filter Dialog")
                               : fromU16(title));
  setCell(0, 0, QCoreApplication::translate("dialogs", "Filtername"));
  setCell(1, 0, QCoreApplication::translate("dialogs", "Filter"));
  descriptionEdit_->clear();
  maskEdit_->clear();

  const std::vector<filter::FilterRow> rows = filter::ReadFilterRows(filter, kMaxEntries);
  const int n = static_cast<int>(rows.size());
  for (int row = 1; row <= kMaxEntries; ++row) {
    // Rows past the entries are emptied, so that nothing a cancelled call
    // left there stays visible below the list.
    const bool entry = row <= n;
    setCell(0, row, entry ? fromU16(rows[row - 1].description) : QString());
    setCell(1, row, entry ? fromU16(rows[row - 1].mask) : QString());
  }
  // entryCount_ still holds the count of the previous call here, so row 1 is selected with the
  // guard off. The guard then loads nothing, which is why the fields are filled by hand. With an
  // empty filter row 1 is blank, and so are the fields.
  forceRow(1);
  loadEdits(1);
  entryCount_ = n;

  if (exec() != QDialog::Accepted) return false;

  std::vector<filter::FilterRow> edited;
  // Text that stands in the edit fields without having been stored by insert, replace or Enter is
  // not part of the result.
  for (int row = 1; row <= entryCount_; ++row) {
    edited.push_back({cell(0, row).toStdU16String(), cell(1, row).toStdU16String()});
  }
  filter = filter::WriteFilterRows(edited);
  return true;
}

// Without a current row this is 1. In an empty list that is above entryCount_, which the handlers
// test for, while insert can use it as the place of the first entry.
int FilterEditorDialog::currentRow() const {
  const QModelIndex current = filterGrid_->currentIndex();
  return current.isValid() ? current.row() + 1 : 1;
}

QString FilterEditorDialog::cell(int column, int row) const {
  const QTableWidgetItem* item =
      row == 0 ? filterGrid_->horizontalHeaderItem(column) : filterGrid_->item(row - 1, column);
  return item != nullptr ? item->text() : QString();
}

void FilterEditorDialog::setCell(int column, int row, const QString& text) {
  QTableWidgetItem* item =
      row == 0 ? filterGrid_->horizontalHeaderItem(column) : filterGrid_->item(row - 1, column);
  if (item != nullptr) item->setText(text);
}

void FilterEditorDialog::copyRow(int from, int to) {
  setCell(0, to, cell(0, from));
  setCell(1, to, cell(1, from));
}

// Only the cells change places. The edit fields and the selection stay as they are, so the callers
// select the moved entry afterwards.
void FilterEditorDialog::swapRows(int a, int b) {
  const QString description = cell(0, a);
  const QString mask = cell(1, a);
  copyRow(b, a);
  setCell(0, b, description);
  setCell(1, b, mask);
}

void FilterEditorDialog::loadEdits(int row) {
  descriptionEdit_->setText(cell(0, row));
  maskEdit_->setText(cell(1, row));
}

void FilterEditorDialog::storeEdits(int row) {
  setCell(0, row, descriptionEdit_->text());
  setCell(1, row, maskEdit_->text());
}

// Goes through the guard: a row past entryCount_ is refused, any other has its cells loaded into
// the edit fields. Callers must therefore bring the cells and entryCount_ up to date first. The
// current column is kept; it is -1 when there is none, which becomes 0.
void FilterEditorDialog::selectRow(int row) {
  const int column = qMax(filterGrid_->currentColumn(), 0);
  filterGrid_->selectionModel()->setCurrentIndex(
      filterGrid_->model()->index(row - 1, column),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Switches off both callbacks for a single move. Nothing is loaded into the edit fields, so the
// caller sees to that where it matters.
void FilterEditorDialog::forceRow(int row) {
  guardOff_ = true;
  selectRow(row);
  guardOff_ = false;
}

void FilterEditorDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for instance on restoring a minimised window,
  // and must not move the dialog from where the user put it.
  if (event->spontaneous()) return;
  // Centred on the screen at each show: the screen of the window that opened
  // the dialog, else the primary one.
  const QWidget* active = QApplication::activeWindow();
  const QScreen* screen = active != nullptr && active != this ? active->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // At the first show the window manager has not framed the dialog yet; the
  // opener's frame stands in, so that the first show is centred as the later
  // ones are. The client area is placed, so that a frame still unknown does
  // not shift the point.
  const QWidget* opener = parentWidget() != nullptr ? parentWidget()->window() : active;
  const QRect area = screen->geometry();
  // The far edges are left + width and top + height, because QRect::right() would be one less: a
  // screen from 0 with width 1920 gives 1920 here, not 1919.
  const ScreenPoint at = centredClientTopLeft(
      {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()}, width(),
      height(), frameMarginsOf(this), opener != nullptr ? frameMarginsOf(opener) : FrameMargins{});
  setGeometry(at.x, at.y, width(), height());
}

// Sees the keys of both edit fields before the fields do. False lets the field handle the key as
// well, so a letter is still inserted; true swallows it. Enter is swallowed after its handler has
// run, so it reaches neither the field nor the dialog.
bool FilterEditorDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  if (watched != descriptionEdit_ && watched != maskEdit_) return false;
  auto* keyEvent = static_cast<QKeyEvent*>(event);

  if (watched == descriptionEdit_) {
    onDescriptionKeyPressed(keyEvent->key());
  } else {
    onMaskKeyPressed(keyEvent->key());
  }
  QChar typed = keyEvent->text().isEmpty() ? QChar() : keyEvent->text().at(0);
  // A key event may carry no text, so Enter gets its carriage return here and is discarded like
  // one that has it.
  if (isEnter(keyEvent->key()) && typed.isNull()) typed = QLatin1Char('\r');
  if (!typed.isNull()) {
    onCharacterTyped(typed);
    if (typed.isNull()) return true;  // discarded
  }
  return false;
}

// Loading replaces whatever is in the edit fields, stored or not. A refused row leaves them alone.
bool FilterEditorDialog::onRowSelecting(int row) {
  if (guardOff_) return true;
  const bool allowed = row <= entryCount_;
  if (allowed) loadEdits(row);
  return allowed;
}

// Row 3 changes places with row 2 and stays selected as row 2. The swap comes first, because
// selecting reloads the fields from the cells.
void FilterEditorDialog::onUpClicked() {
  const int r = currentRow();
  if (r < 2 || r > entryCount_) return;
  swapRows(r, r - 1);
  selectRow(r - 1);
}

void FilterEditorDialog::onDownClicked() {
  const int r = currentRow();
  // Covers the last entry and also the empty list, where r is 1 and the count 0.
  if (r >= entryCount_) return;
  swapRows(r, r + 1);
  selectRow(r + 1);
}

// The entries below move up by one. With 4 entries and row 2 current, m is 3: row 3 goes to 2, row
// 4 to 3, and row 4 is blanked. The selection moves only when the last entry went, as its row is
// now past the count; after the sole entry it stays on the blank row 1.
void FilterEditorDialog::onDeleteClicked() {
  if (entryCount_ <= 0) return;
  const int r = currentRow();
  const int m = --entryCount_;
  for (int i = r; i <= m; ++i) copyRow(i + 1, i);
  setCell(0, m + 1, QString());
  setCell(1, m + 1, QString());
  if (r == m + 1 && r > 1) selectRow(r - 1);
}

// Puts the fields' text in front of the current entry. With 3 entries and row 2 current, row 3
// goes to 4, then row 2 to 3, and row 2 is written. Copying from the bottom up is essential: from
// the top, row 2 would overwrite row 3 before it was saved. The limit test keeps the copy to i + 1
// inside the grid.
void FilterEditorDialog::onInsertClicked() {
  if (entryCount_ >= kMaxEntries) return;
  const int r = currentRow();
  for (int i = entryCount_; i >= r; --i) copyRow(i, i + 1);
  storeEdits(r);
  ++entryCount_;
}

void FilterEditorDialog::onReplaceClicked() { replaceCurrentEntry(); }

void FilterEditorDialog::replaceCurrentEntry() {
  const int r = currentRow();
  // With an empty list there is no entry to replace; writing row 1 would
  // show an entry that OK then drops.
  if (r > entryCount_) return;
  storeEdits(r);
}

// Enter only changes the field and stores nothing. The arrows walk through the entries with the
// focus staying here, and stop at the first and the last.
void FilterEditorDialog::onDescriptionKeyPressed(int key) {
  const int r = currentRow();
  if (isEnter(key)) {
    enterField(maskEdit_);
  } else if (key == Qt::Key_Down) {
    if (r < entryCount_) selectRow(r + 1);
  } else if (key == Qt::Key_Up) {
    if (r > 1) selectRow(r - 1);
  }
}

// Enter stores both fields. Above the last entry, or when the list is full, it replaces the
// current entry; on the last one it appends. With 3 entries, row 2 is replaced, but from row 3 a
// new row 4 is written and selected. An empty list gets its first entry the same way.
void FilterEditorDialog::onMaskKeyPressed(int key) {
  if (!isEnter(key)) return;
  const int r = currentRow();
  if (r < entryCount_ || entryCount_ >= kMaxEntries) {
    replaceCurrentEntry();
  } else {
    // The count goes up and the cells are written before the row is selected, since the guard
    // refuses rows past the count and reloads the fields from the cells.
    ++entryCount_;
    storeEdits(entryCount_);
    selectRow(entryCount_);
  }
  enterField(descriptionEdit_);
}

// A null character tells eventFilter to swallow the key; other characters stay as they are and
// reach the field.
void FilterEditorDialog::onCharacterTyped(QChar& typed) {
  if (typed == QLatin1Char('\r')) typed = QChar();
}

}  // namespace scanroll::ui
