// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The filter string: description and mask fields separated by "|".
#include <string>
#include <string_view>
#include <vector>

namespace scanroll::filter {

inline constexpr std::u16string_view kDefaultFilter = u"alle (*.*)|*.*";

struct FilterRow {
  std::u16string description;
  std::u16string mask;
  friend bool operator==(const FilterRow&, const FilterRow&) = default;
};

// The first `maxRows` description and mask pairs; a description without a
// mask gets "*.*".
std::vector<FilterRow> ReadFilterRows(std::u16string_view filter, int maxRows);

// The rows written back; descriptions without "(" get " (mask)" appended.
std::u16string WriteFilterRows(const std::vector<FilterRow>& rows);

// The filter's items (descriptions) and their masks, parallel lists.
struct FilterItems {
  std::vector<std::u16string> descriptions;
  std::vector<std::u16string> masks;
};
FilterItems ReadFilterItems(std::u16string_view filter);

// The mask of the selected item: with no item selected (-1) and items
// present the last one becomes selected (itemIndex is updated); with no
// items at all the mask is "*.*".
std::u16string CurrentMask(const FilterItems& items, int& itemIndex);

}  // namespace scanroll::filter
