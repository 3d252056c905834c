// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/CompletePrefix.h"

#include <algorithm>

#include "listing/FolderOrder.h"

namespace scanroll::listing {

CompletePrefix::CompletePrefix(const platform::Collator& collator, bool foldersOnly)
    : collator_(collator), foldersOnly_(foldersOnly) {}

CompletePrefix::Key CompletePrefix::KeyOf(std::u16string_view path) const {
  Key key;
  if (foldersOnly_) {
    // A folders-only entry's key is its path; collation-equal paths go by
    // their code units.
    collator_.AppendSortKey(path, key.bytes);
    key.path.assign(path);
  } else {
    // A folder's entries go by the primary bytes of "path + blank".
    std::u16string text(path);
    text += u' ';
    collator_.AppendPrimaryKey(text, key.bytes);
    key.bytes.shrink_to_fit();
  }
  return key;
}

bool CompletePrefix::Less(const Key& a, const Key& b) {
  const int r =
      platform::CompareSortKeys(a.bytes.data(), a.bytes.size(), b.bytes.data(), b.bytes.size());
  return r != 0 ? r < 0 : a.path < b.path;
}

void CompletePrefix::AddUnfinished(std::u16string_view path) {
  unfinished_.push_back(KeyOf(path));
  sealed_ = false;
}

std::size_t CompletePrefix::AddFinished(std::u16string_view path, bool hasEntries) {
  finished_.push_back(KeyOf(path));
  hasEntries_.push_back(hasEntries);
  sealed_ = false;
  return finished_.size() - 1;
}

void CompletePrefix::Seal() const {
  if (sealed_) return;
  sealed_ = true;
  anyCut_ = !unfinished_.empty();
  if (!anyCut_) return;
  std::vector<const Key*> sorted;
  for (const Key& k : unfinished_) sorted.push_back(&k);
  std::sort(sorted.begin(), sorted.end(), [](const Key* a, const Key* b) { return Less(*a, *b); });
  cut_ = *sorted.front();
  if (foldersOnly_) return;  // one entry per folder: nothing is merged
  // A finished folder whose bytes begin those of an unfinished one: the
  // first unfinished key not below it begins with its bytes, if any does.
  for (std::size_t i = 0; i < finished_.size(); ++i) {
    if (!hasEntries_[i]) continue;
    const Key& f = finished_[i];
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), &f,
                                     [](const Key* a, const Key* b) { return Less(*a, *b); });
    if (at == sorted.end()) continue;
    const std::vector<std::uint8_t>& u = (*at)->bytes;
    const bool begins =
        u.size() >= f.bytes.size() && std::equal(f.bytes.begin(), f.bytes.end(), u.begin());
    if (begins && Less(f, cut_)) cut_ = f;
  }
}

bool CompletePrefix::Lists(std::size_t finished) const {
  Seal();
  if (!anyCut_) return true;
  const Key& f = finished_[finished];
  if (foldersOnly_) return Less(f, cut_);
  // Strictly before: a folder whose bytes equal the cut's shares its runs.
  return platform::CompareSortKeys(f.bytes.data(), f.bytes.size(), cut_.bytes.data(),
                                   cut_.bytes.size()) < 0;
}

}  // namespace scanroll::listing
