// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/PreviewList.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <cmath>
#include <limits>

#include "platform/Processors.h"

namespace scanroll::ui {
namespace {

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
  return static_cast<int>(std::min(rows_, kMaxRows));
}

std::u16string_view PreviewLineModel::line(std::size_t row) const {
  if (fromListing_) return listing_.Line(row);
  if (row < keptFirst_ || row - keptFirst_ >= lines_.size()) return {};
  return lines_[row - keptFirst_];
}

QVariant PreviewLineModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  if (role != Qt::DisplayRole) return {};
  const std::u16string_view text = line(static_cast<std::size_t>(index.row()));
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

void PreviewLineModel::setLines(std::vector<std::u16string> lines) {
  beginResetModel();
  listing_ = listing::ListingLines();
  fromListing_ = false;
  lines_ = std::move(lines);
  kinds_.clear();
  keptFirst_ = 0;
  rows_ = lines_.size();
  endResetModel();
}

void PreviewLineModel::setListing(listing::ListingLines listing) {
  beginResetModel();
  listing_ = std::move(listing);
  fromListing_ = true;
  std::vector<std::u16string>().swap(lines_);
  kinds_.clear();
  keptFirst_ = 0;
  rows_ = listing_.Count();
  endResetModel();
}

void PreviewLineModel::freeze(int first, int last) {
  std::vector<std::u16string> kept;
  const std::size_t from = static_cast<std::size_t>(std::max(0, first));
  for (std::size_t row = from; row < rows_ && static_cast<int>(row) <= last; ++row) {
    kept.emplace_back(line(row));
  }
  // The rows shown, alone: the view lets go of what it kept for the others
  // (for a million rows some megabytes), and shows these from its top.
  beginResetModel();
  listing_ = listing::ListingLines();
  fromListing_ = false;
  lines_ = std::move(kept);
  kinds_.clear();
  keptFirst_ = 0;
  rows_ = lines_.size();
  endResetModel();
}

listing::LaidOutListing PreviewLineModel::all() const {
  if (fromListing_) return listing_.All(platform::AvailableProcessors());
  listing::LaidOutListing all;
  for (std::size_t row = 0; row < rows_; ++row) all.lines.emplace_back(line(row));
  all.kinds = kinds_;
  return all;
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
  // A million rows are laid out in batches between events, not in one go
  // that holds up the window (some 50 ms); the first batch at once.
  setLayoutMode(QListView::Batched);
  setBatchSize(kLayoutBatch);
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

void PreviewList::setListing(listing::ListingLines listing) {
  model_->setListing(std::move(listing));
  scrollToTop();
}

void PreviewList::freeze() {
  const QRect shown = viewport()->rect();
  const QModelIndex first = indexAt(shown.topLeft());
  const QModelIndex last = indexAt(QPoint(shown.left(), shown.bottom()));
  model_->freeze(
      first.isValid() ? first.row() : 0,
      last.isValid() ? last.row() : (first.isValid() ? first.row() + shown.height() : 0));
  scrollToTop();  // the first row kept stands where the first row shown stood
}

void PreviewList::setLines(std::vector<std::u16string> lines) {
  model_->setLines(std::move(lines));
  // The reset keeps the scroll bar where the last listing left it; a new
  // listing starts at its first header instead of somewhere in its middle.
  scrollToTop();
}

int PreviewList::textLeft() const { return viewport()->geometry().left(); }

}  // namespace scanroll::ui
