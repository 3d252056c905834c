/*
 * Turns a filter string into drop-down entries and hands the selected entry's mask to a linked
 * file list. A user's pick and a changed filter string end the same way: the list gets its mask
 * first, then Change is raised, so receivers run after the hand-over.
 */
#include "ui/FilterComboBox.h"

#include <QString>

#include "ui/ScanrollBox.h"

namespace scanroll::ui {

TFilterComboBox::TFilterComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  filter_ = filter::kDefaultFilter;
  Rebuild();
  // Only a choice of the user's: an index set by the program raises nothing.
  connect(this, &QComboBox::activated, this, [this] {
    HandMaskToFileList();
    emit Change();
  });
}

void TFilterComboBox::SetFilter(std::u16string_view filter) {
  const QString wanted = QString::fromStdU16String(std::u16string(filter));
  // A string differing only in letter case is dropped, so Filter() keeps the earlier spelling.
  if (wanted.compare(QString::fromStdU16String(filter_), Qt::CaseInsensitive) == 0) return;
  filter_ = filter;
  Rebuild();
  HandMaskToFileList();
  emit Change();
}

std::u16string TFilterComboBox::Mask() {
  int index = currentIndex();
  std::u16string mask = filter::CurrentMask(items_, index);
  // CurrentMask can change index; the box follows, so it shows the entry whose mask is returned.
  if (index != currentIndex()) setCurrentIndex(index);
  return mask;
}

void TFilterComboBox::Rebuild() {
  items_ = filter::ReadFilterItems(filter_);
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(items_.descriptions.size()));
  for (const std::u16string& description : items_.descriptions) {
    texts << QString::fromStdU16String(description);
  }
  clear();
  addItems(texts);
  setCurrentIndex(texts.isEmpty() ? -1 : 0);
}

void TFilterComboBox::HandMaskToFileList() {
  const std::u16string mask = Mask();
  if (fileList_) fileList_->SetMask(mask);
}

}  // namespace scanroll::ui
