// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview: the lines of the listing in a fixed-pitch font, one row of 14
// pixels per line. A list view over a model that holds the lines, so that a
// listing of a million lines is shown at once, without one item object per
// line. Lines wider than the box are cut at its right edge; there is no
// horizontal scrolling, no sorting and single selection.
#include <QAbstractListModel>
#include <QListView>
#include <string>
#include <vector>

#include "listing/ListingLayout.h"

namespace scanroll::ui {

// The lines, as the layout made them: a listing's lines made as its rows are
// shown (listing::ListingLines), or lines given as they are.
class PreviewLineModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit PreviewLineModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // Replaces every line in one reset, so views repaint once.
  void setLines(std::vector<std::u16string> lines);
  void setListing(listing::ListingLines listing);
  // Keeps the text of rows [first, last] alone, as its rows from 0 on, and
  // lets go of the listing (whose entries are about to change): the rows
  // shown stay in view until the next listing.
  void freeze(int first, int last);
  // Every line and its kind.
  listing::LaidOutListing all() const;

 private:
  std::u16string_view line(std::size_t row) const;

  listing::ListingLines listing_;
  bool fromListing_ = false;
  std::vector<std::u16string> lines_;  // given, or the rows kept by freeze
  std::vector<listing::LineKind> kinds_;
  std::size_t keptFirst_ = 0;  // the row of lines_[0]
  std::size_t rows_ = 0;
};

class PreviewList : public QListView {
  Q_OBJECT

 public:
  static constexpr int kItemHeight = 14;
  static constexpr int kLayoutBatch = 20000;  // rows laid out between two events

  explicit PreviewList(QWidget* parent = nullptr);

  // Replaces the lines and shows the first of them.
  void setLines(std::vector<std::u16string> lines);
  void setListing(listing::ListingLines listing);
  // The rows shown stay, the listing is let go of (PreviewLineModel::freeze).
  void freeze();
  // Every line, made anew where they are made as shown.
  std::vector<std::u16string> lines() const { return model_->all().lines; }
  listing::LaidOutListing all() const { return model_->all(); }
  int count() const { return model_->rowCount(); }

  // The x of the lines' first character column, in this widget's coordinates:
  // the ruler above the preview starts there.
  int textLeft() const;
  // The width of one character column: whole pixels, so that column k starts
  // exactly k widths from the left edge, as the ruler's ticks do.
  int columnWidth() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void useWholePixelAdvances();

  PreviewLineModel* model_;
};

}  // namespace scanroll::ui
