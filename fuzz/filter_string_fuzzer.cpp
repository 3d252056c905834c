// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as the filter string (UTF-16, after two bytes that pick the row
// limit and the selected item): the items and rows read from it must account
// for every separator, a limit must cut the rows and nothing else, and the
// rows written back must read as the same rows.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "filter/FilterString.h"

namespace {

using namespace scanroll::filter;

constexpr char16_t kSeparator = u'|';

bool HasSeparator(const std::u16string& text) {
  return text.find(kSeparator) != std::u16string::npos;
}

// The items joined again are the filter, up to a last description that has
// no mask (and so is no item).
void CheckItems(const std::u16string& filter, const FilterItems& items, int itemIndex) {
  SCANROLL_FUZZ_CHECK(items.descriptions.size() == items.masks.size());
  std::u16string joined;
  for (std::size_t i = 0; i < items.masks.size(); ++i) {
    SCANROLL_FUZZ_CHECK(!HasSeparator(items.descriptions[i]) && !HasSeparator(items.masks[i]));
    if (i > 0) joined += kSeparator;
    joined += items.descriptions[i] + kSeparator + items.masks[i];
  }
  SCANROLL_FUZZ_CHECK(filter.starts_with(joined));
  const std::u16string rest = filter.substr(joined.size());
  SCANROLL_FUZZ_CHECK(rest.empty() || (joined.empty() && !HasSeparator(rest)) ||
                      (rest[0] == kSeparator && !HasSeparator(rest.substr(1))));

  const std::u16string mask = CurrentMask(items, itemIndex);
  if (items.masks.empty()) {
    SCANROLL_FUZZ_CHECK(itemIndex == -1 && mask == u"*.*");
  } else {
    SCANROLL_FUZZ_CHECK(itemIndex >= 0 && static_cast<std::size_t>(itemIndex) < items.masks.size());
    SCANROLL_FUZZ_CHECK(mask == items.masks[static_cast<std::size_t>(itemIndex)]);
  }
}

void CheckRows(const std::u16string& filter, int maxRows) {
  const std::vector<FilterRow> all = ReadFilterRows(filter, INT_MAX);
  SCANROLL_FUZZ_CHECK(all.empty() == filter.empty());
  for (const FilterRow& row : all) {
    SCANROLL_FUZZ_CHECK(!HasSeparator(row.description) && !HasSeparator(row.mask));
  }
  // A limit keeps the first rows as they are.
  const std::vector<FilterRow> limited = ReadFilterRows(filter, maxRows);
  const std::size_t expected = maxRows <= 0 ? 0 : std::min(all.size(), std::size_t(maxRows));
  SCANROLL_FUZZ_CHECK(limited.size() == expected);
  SCANROLL_FUZZ_CHECK(std::equal(limited.begin(), limited.end(), all.begin()));

  // Written and read again: the same masks (a last empty one reads as every
  // file), each description with its mask in parentheses unless it had some.
  const std::u16string written = WriteFilterRows(all);
  const std::vector<FilterRow> reread = ReadFilterRows(written, INT_MAX);
  SCANROLL_FUZZ_CHECK(reread.size() == all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    const FilterRow& row = all[i];
    const bool lastEmpty = i + 1 == all.size() && row.mask.empty();
    SCANROLL_FUZZ_CHECK(reread[i].mask == (lastEmpty ? u"*.*" : row.mask));
    SCANROLL_FUZZ_CHECK(reread[i].description == (row.description.find(u'(') != std::u16string::npos
                                                      ? row.description
                                                      : row.description + u" (" + row.mask + u")"));
  }
  if (all.empty() || !all.back().mask.empty()) {
    SCANROLL_FUZZ_CHECK(WriteFilterRows(reread) == written);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int maxRows = data[0] - 1;                     // -1 ... 254
  const int itemIndex = static_cast<int8_t>(data[1]);  // -128 ... 127
  const std::u16string filter = scanroll::fuzz::Utf16Units(data + 2, size - 2);
  CheckItems(filter, ReadFilterItems(filter), itemIndex);
  CheckRows(filter, maxRows);
  return 0;
}
