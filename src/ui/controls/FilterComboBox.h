// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The filter box of the browse panel: a drop-down of the filter string's
// descriptions, whose selected entry's mask goes to the linked file list.
#include <QComboBox>
#include <QPointer>
#include <string>
#include <string_view>

#include "filter/FilterString.h"

namespace scanroll::ui {

class FileListBox;

class FilterComboBox : public QComboBox {
  Q_OBJECT

 public:
  // Starts with the default filter "alle (*.*)|*.*" and its one entry selected.
  explicit FilterComboBox(QWidget* parent = nullptr);

  // The filter string as last assigned.
  const std::u16string& filter() const { return filter_; }
  // Nothing at all happens when `filter` equals the current one, letter case
  // ignored. Otherwise rebuilds the entries, selects the first, hands the
  // current mask to the linked list and raises filterChanged.
  void setFilter(std::u16string_view filter);

  int itemIndex() const { return currentIndex(); }
  // Selects entry `index` (none when out of range) without raising filterChanged.
  void setItemIndex(int index) { setCurrentIndex(index); }

  // The selected entry's mask; with none selected the last entry becomes the
  // selected one; with no entries at all "*.*".
  std::u16string mask();

  // The file list that receives the mask; it may be destroyed first.
  void setFileList(FileListBox* fileList) { fileList_ = fileList; }

 signals:
  // The user picked an entry, or a new filter string was assigned; the mask
  // may be the one the list had before.
  void filterChanged();

 private:
  void rebuild();
  void handMaskToFileList();

  std::u16string filter_;
  filter::FilterItems items_;
  QPointer<FileListBox> fileList_;
};

}  // namespace scanroll::ui
