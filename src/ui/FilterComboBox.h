#pragma once
// The filter box of the browse panel: a drop-down of the filter string's
// descriptions, whose selected entry's mask goes to the linked file list.
#include <QComboBox>
#include <QPointer>
#include <string>
#include <string_view>

#include "filter/FilterString.h"

namespace scanroll::ui {

class TScanrollBox;

class TFilterComboBox : public QComboBox {
  Q_OBJECT

 public:
  // Starts with the default filter "alle (*.*)|*.*" and its one entry selected.
  explicit TFilterComboBox(QWidget* parent = nullptr);

  // The filter string as last assigned.
  const std::u16string& Filter() const { return filter_; }
  // Nothing at all happens when `filter` equals the current one, letter case
  // ignored. Otherwise rebuilds the entries, selects the first, hands the
  // current mask to the linked list and raises Change.
  void SetFilter(std::u16string_view filter);

  int ItemIndex() const { return currentIndex(); }
  // Selects entry `index` (none when out of range) without raising Change.
  void SetItemIndex(int index) { setCurrentIndex(index); }

  // The selected entry's mask; with none selected the last entry becomes the
  // selected one; with no entries at all "*.*".
  std::u16string Mask();

  TScanrollBox* FileList() const { return fileList_; }
  void SetFileList(TScanrollBox* fileList) { fileList_ = fileList; }

 signals:
  // The user picked an entry, or a new filter string was assigned.
  void Change();

 private:
  void Rebuild();
  void HandMaskToFileList();

  std::u16string filter_;
  filter::FilterItems items_;
  QPointer<TScanrollBox> fileList_;
};

}  // namespace scanroll::ui
