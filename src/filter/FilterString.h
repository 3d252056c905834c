// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The filter string: description and mask fields separated by "|".
#include <string>
#include <string_view>
#include <vector>

namespace scanroll::filter {

inline constexpr std::u16string_view kDefaultFilter = u"alle (*.*)|*.*";
inline constexpr int kEditorGridRows = 15;  // row 0 is the heading row

struct FilterRow {
  std::u16string description;
  std::u16string mask;
  friend bool operator==(const FilterRow&, const FilterRow&) = default;
};

// The filter editor's rows 1 to n (n <= gridRows - 1).
std::vector<FilterRow> ReadEditorRows(std::u16string_view filter, int gridRows = kEditorGridRows);

// The rows written back; descriptions without "(" get " (mask)" appended.
std::u16string WriteEditorRows(const std::vector<FilterRow>& rows);

// The filter box's items and their masks, parallel lists.
struct FilterItems {
  std::vector<std::u16string> descriptions;
  std::vector<std::u16string> masks;
};
FilterItems ReadFilterItems(std::u16string_view filter);

// The filter box's current mask for the selected item: with no item selected
// (-1) and items present the last one becomes selected (itemIndex is updated);
// with no items at all the mask is "*.*".
std::u16string CurrentMask(const FilterItems& items, int& itemIndex);

}  // namespace scanroll::filter
