// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/PreviewList.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <cmath>
#include <limits>

namespace scanroll::ui {
namespace {

QString toQString(const std::u16string& text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// Draws a line from the row's left edge, without the item margin of the
// standard delegate, so that character column k starts at k character widths
// and the ruler's ticks stand on the column boundaries. A row is 1 pixel wide
// as far as the view's layout goes: the view then never scrolls sideways,
// while the painted rows still span the whole viewport.
class PreviewLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {1, PreviewList::kItemHeight};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : nullptr;
    if (style) style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, view);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    painter->save();
    painter->setFont(option.font);
    painter->setPen(
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    // Single line: a line feed or tab in a file name shows as a blank and
    // keeps its one column.
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
  }
};

}  // namespace

PreviewLineModel::PreviewLineModel(QObject* parent) : QAbstractListModel(parent) {}

int PreviewLineModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // A view counts rows in int; a longer listing shows its first INT_MAX lines.
  constexpr std::size_t kMaxRows = static_cast<std::size_t>(std::numeric_limits<int>::max());
  return static_cast<int>(std::min(lines_.size(), kMaxRows));
}

QVariant PreviewLineModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  if (role != Qt::DisplayRole) return {};
  return toQString(lines_[static_cast<std::size_t>(index.row())]);
}

void PreviewLineModel::setLines(std::vector<std::u16string> lines) {
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

PreviewList::PreviewList(QWidget* parent) : QListView(parent), model_(new PreviewLineModel(this)) {
  setModel(model_);
  setItemDelegate(new PreviewLineDelegate(this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setSpacing(0);
  setLayoutMode(QListView::SinglePass);
  useWholePixelAdvances();
}

void PreviewList::changeEvent(QEvent* event) {
  QListView::changeEvent(event);
  if (event->type() == QEvent::FontChange) useWholePixelAdvances();
}

void PreviewList::useWholePixelAdvances() {
  // Full hinting rounds a fixed-pitch font's advances to whole pixels. Where
  // it does not, the letter spacing makes up the difference.
  QFont wanted = font();
  wanted.setHintingPreference(QFont::PreferFullHinting);
  wanted.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  const qreal advance = QFontMetricsF(wanted, this).horizontalAdvance(QLatin1Char('0'));
  const qreal rounded = std::max<qreal>(1, std::round(advance));
  if (advance != rounded) wanted.setLetterSpacing(QFont::AbsoluteSpacing, rounded - advance);
  if (wanted != font()) setFont(wanted);
}

int PreviewList::columnWidth() const {
  return static_cast<int>(
      std::lround(QFontMetricsF(font(), this).horizontalAdvance(QLatin1Char('0'))));
}

void PreviewList::setLines(std::vector<std::u16string> lines) {
  model_->setLines(std::move(lines));
  // The reset keeps the scroll bar where the last listing left it; a new
  // listing starts at its first header instead of somewhere in its middle.
  scrollToTop();
}

int PreviewList::textLeft() const { return viewport()->geometry().left(); }

}  // namespace scanroll::ui
