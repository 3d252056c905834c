// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/FilterComboBox.h"

#include <QCoreApplication>
#include <QString>

#include "ui/controls/FileListBox.h"

namespace scanroll::ui {

FilterComboBox::FilterComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  filter_ = filter::kDefaultFilter;
  rebuild();
  // Only a choice of the user's: an index set by the program raises nothing.
  connect(this, &QComboBox::activated, this, [this] {
    handMaskToFileList();
    emit filterChanged();
  });
}

void FilterComboBox::setFilter(std::u16string_view filter) {
  const QString wanted = QString::fromStdU16String(std::u16string(filter));
  if (wanted.compare(QString::fromStdU16String(filter_), Qt::CaseInsensitive) == 0) return;
  filter_ = filter;
  rebuild();
  handMaskToFileList();
  emit filterChanged();
}

std::u16string FilterComboBox::mask() {
  int index = currentIndex();
  std::u16string current = filter::CurrentMask(items_, index);
  if (index != currentIndex()) setCurrentIndex(index);
  return current;
}

void FilterComboBox::rebuild() {
  items_ = filter::ReadFilterItems(filter_);
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(items_.descriptions.size()));
  for (const std::u16string& description : items_.descriptions) {
    texts << QString::fromStdU16String(description);
  }
  // The built-in filter, never edited, reads in the user's language; any
  // other text is the user's own and shows as written. The string itself
  // (what the editor shows and the settings keep) stays as it is.
  if (filter_ == filter::kDefaultFilter && texts.size() == 1) {
    texts[0] = QCoreApplication::translate("window", "alle (*.*)");
  }
  clear();
  addItems(texts);
  setCurrentIndex(texts.isEmpty() ? -1 : 0);
}

void FilterComboBox::handMaskToFileList() {
  const std::u16string current = mask();
  if (fileList_) fileList_->setMask(current);
}

}  // namespace scanroll::ui
