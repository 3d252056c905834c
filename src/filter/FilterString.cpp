// SPDX-License-Identifier: GPL-3.0-or-later
#include "filter/FilterString.h"

namespace scanroll::filter {
namespace {

// Splits a filter string into description and mask pairs and joins rows back into one. Both
// readers consume a view from the front, field by field, but differ at the end of the text:
// ReadFilterRows accepts a last field without a separator, ReadFilterItems needs one after each
// description. CurrentMask then picks from the items read.
constexpr char16_t kSeparator = u'|';
constexpr std::u16string_view kAllFiles = u"*.*";

// 1-based position of the first separator in `w`, or 0 when there is none.
std::size_t FirstSeparator(std::u16string_view w) {
  // Counting from 1 lets the result also be the length to remove: "ab|c" gives 3, the field being
  // the first 2 characters.
  const std::size_t found = w.find(kSeparator);
  return found == std::u16string_view::npos ? 0 : found + 1;
}

}  // namespace

std::vector<FilterRow> ReadFilterRows(std::u16string_view filter, int maxRows) {
  std::vector<FilterRow> rows;
  std::u16string_view w = filter;
  int r = 0;
  if (w.empty() || maxRows <= 0) return rows;
  do {
    FilterRow row;
    const std::size_t p = FirstSeparator(w);
    if (p > 0) row.description = w.substr(0, p - 1);
    // Without a separator p is 0 and nothing is removed, so "*.txt" alone becomes a mask with an
    // empty description.
    w.remove_prefix(p);
    if (w.empty()) {
      row.mask = kAllFiles;
    } else {
      const std::size_t q = FirstSeparator(w);
      if (q > 0) {
        row.mask = w.substr(0, q - 1);
        w.remove_prefix(q);
      } else {
        row.mask = w;
        w = {};
      }
    }
    rows.push_back(std::move(row));
    ++r;
  } while (!w.empty() && r < maxRows);
  return rows;
}

std::u16string WriteFilterRows(const std::vector<FilterRow>& rows) {
  std::u16string text;
  for (const FilterRow& row : rows) {
    text += row.description;
    if (row.description.find(u'(') == std::u16string::npos) {
      text += u" (";
      text += row.mask;
      text += u')';
    }
    text += kSeparator;
    text += row.mask;
    text += kSeparator;
  }
  // Drops the separator after the last mask.
  if (!text.empty()) text.pop_back();
  return text;
}

FilterItems ReadFilterItems(std::u16string_view filter) {
  FilterItems items;
  std::u16string_view w = filter;
  std::size_t p = FirstSeparator(w);
  // A leftover without a separator is ignored: "a|b|c" yields one item, where ReadFilterRows
  // yields two rows.
  while (p != 0) {
    std::u16string description(w.substr(0, p - 1));
    w.remove_prefix(p);
    std::u16string mask;
    p = FirstSeparator(w);
    if (p > 0) {
      mask = w.substr(0, p - 1);
      w.remove_prefix(p);
    } else {
      // "a|" leaves this mask empty; "*.*" is not filled in here.
      mask = w;
      w = {};
    }
    items.descriptions.push_back(std::move(description));
    items.masks.push_back(std::move(mask));
    p = FirstSeparator(w);
  }
  return items;
}

std::u16string CurrentMask(const FilterItems& items, int& itemIndex) {
  const int count = static_cast<int>(items.masks.size());
  if (count == 0) {
    itemIndex = -1;
    return std::u16string(kAllFiles);
  }
  // An index outside the items is no selection, as -1 is.
  if (itemIndex < 0 || itemIndex >= count) itemIndex = count - 1;
  return items.masks[static_cast<std::size_t>(itemIndex)];
}

}  // namespace scanroll::filter
