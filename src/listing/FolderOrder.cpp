// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/FolderOrder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <queue>
#include <stdexcept>
#include <utility>

namespace scanroll::listing {
namespace {

// Sort keys never hold this byte but between their levels.
constexpr std::uint8_t kLevelSeparator = 1;

// Puts `records` in the order `order` gives (records[k] becomes the record
// at order[k]) without a second vector of records; `order` is used up.
void Permute(std::vector<FileRecord>& records, std::vector<std::uint32_t>& order) {
  constexpr std::uint32_t kDone = UINT32_MAX;
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (order[start] == kDone) continue;
    const FileRecord first = records[start];
    std::size_t at = start;
    while (order[at] != start) {
      const std::size_t from = order[at];
      records[at] = records[from];
      order[at] = kDone;
      at = from;
    }
    records[at] = first;
    order[at] = kDone;
  }
}

}  // namespace

bool FitsCommonPrefix(std::u16string_view prefix, std::u16string_view text) {
  if (prefix.empty() || text.substr(0, prefix.size()) != prefix) return false;
  return text.size() == prefix.size() || prefix.back() == u'/' || text[prefix.size()] == u' ' ||
         text[prefix.size()] == u'/';
}

std::vector<std::uint8_t> PrimaryOf(const std::vector<std::uint8_t>& sortKey) {
  const auto separator = std::find(sortKey.begin(), sortKey.end(), kLevelSeparator);
  return std::vector<std::uint8_t>(sortKey.begin(), separator);
}

EntrySorter::EntrySorter(const platform::Collator& collator, std::u16string_view commonPrefix)
    : collator_(collator.Clone()), prefix_(commonPrefix) {}

void EntrySorter::AppendNameKey(std::u16string_view path, std::u16string_view name,
                                std::vector<std::uint8_t>& out) {
  if (!collator_->BackwardSecondary()) {
    // The folder's "path + blank" is the same for all its entries, and no
    // collation element spans a blank: the names alone decide.
    collator_->AppendSortKey(name, out);
    return;
  }
  // Accents compared from the end see the path too.
  scratch_.assign(path);
  scratch_ += u' ';
  scratch_ += name;
  collator_->AppendSortKey(scratch_, out);
}

std::u16string_view EntrySorter::TextOf(const FileRecord& record, std::u16string& text) const {
  return platform::FromNativeNameInto(
      record.nameLength == 0
          ? platform::NativeNameView()
          : platform::NativeNameView(names_ + record.nameOffset, record.nameLength),
      text);
}

void EntrySorter::Prepare(const platform::NativeNameChar* names,
                          std::span<const FileRecord> records) {
  names_ = names;
  if (records.size() >= kNoKey) throw std::length_error("folder order: too many entries");
  const platform::Collator::PrimaryRanks& ranks = collator_->Ranks();
  keys_.clear();
  spans_.assign(records.size(), KeySpan{kNoKey, 0});
  rankText_.clear();
  rankSpans_.resize(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::u16string_view name = TextOf(records[i], textA_);
    const std::size_t begin = rankText_.size();
    std::size_t n = 0;
    bool plain = true;
    for (; n < name.size(); ++n) {
      std::uint8_t r[2];
      bool plainHere = false;
      const int got = ranks.At(name, n, r, plainHere);
      if (got == 0) break;
      plain = plain && plainHere;
      rankText_.insert(rankText_.end(), r, r + got);
    }
    rankSpans_[i] =
        RankSpan{static_cast<std::uint32_t>(begin),
                 static_cast<std::uint32_t>(rankText_.size() - begin), n == name.size(), plain};
  }
}

int EntrySorter::Compare(std::u16string_view path, std::span<const FileRecord> records,
                         std::size_t i, std::size_t j) {
  // The ranks first: where they differ, they decide (no rank is 0). A name
  // ranked in full that the other's ranks continue sorts first; two names
  // ranked in full with the same ranks are collation-equal.
  const RankSpan& ri = rankSpans_[i];
  const RankSpan& rj = rankSpans_[j];
  const std::uint32_t common = std::min(ri.length, rj.length);
  int r = common == 0
              ? 0
              : std::memcmp(rankText_.data() + ri.begin, rankText_.data() + rj.begin, common);
  if (r != 0) return r;
  bool decided = false;
  if (ri.length < rj.length) {
    if (ri.whole) return -1;
  } else if (ri.length > rj.length) {
    if (rj.whole) return 1;
  } else {
    // Collation-equal, so code units decide, unless accents may differ.
    decided = ri.whole && rj.whole && ri.plain && rj.plain;
  }
  if (!decided) {
    for (const std::size_t k : {i, j}) {
      if (spans_[k].begin != kNoKey) continue;
      const std::size_t begin = keys_.size();
      AppendNameKey(path, TextOf(records[k], textA_), keys_);
      spans_[k] = KeySpan{static_cast<std::uint32_t>(begin),
                          static_cast<std::uint32_t>(keys_.size() - begin)};
    }
    r = platform::CompareSortKeys(keys_.data() + spans_[i].begin, spans_[i].length,
                                  keys_.data() + spans_[j].begin, spans_[j].length);
    if (r != 0) return r;
  }
  const int c = TextOf(records[i], textA_).compare(TextOf(records[j], textB_));
  if (c != 0) return c;
  return i < j ? -1 : (i > j ? 1 : 0);
}

void EntrySorter::Order(std::u16string_view path, const platform::NativeNameChar* names,
                        std::span<const FileRecord> records) {
  Prepare(names, records);
  order_.resize(records.size());
  for (std::uint32_t i = 0; i < records.size(); ++i) {
    // The first eight ranks, the first in the highest byte, zeros after the last.
    const RankSpan& span = rankSpans_[i];
    std::uint64_t head = 0;
    for (std::uint32_t k = 0; k < 8; ++k) {
      head = head << 8 | (k < span.length ? rankText_[span.begin + k] : 0);
    }
    order_[i] = Place{head, i};
  }
  std::sort(order_.begin(), order_.end(), [&](const Place& x, const Place& y) {
    if (x.head != y.head) {
      // The first byte in which the heads differ; where both hold a rank
      // there, the ranks decide.
      const int shift = std::countl_zero(x.head ^ y.head) & ~7;
      const std::uint64_t bx = (x.head << shift) >> 56, by = (y.head << shift) >> 56;
      if (bx != 0 && by != 0) return bx < by;
    }
    return Compare(path, records, x.index, y.index) < 0;
  });
}

std::vector<FileRecord> EntrySorter::Sorted(std::u16string_view path,
                                            const platform::NativeNameChar* names,
                                            std::span<const FileRecord> records) {
  std::vector<FileRecord> sorted;
  sorted.reserve(records.size());
  if (records.size() < 2) {
    sorted.assign(records.begin(), records.end());
    return sorted;
  }
  Order(path, names, records);
  for (const Place& p : order_) sorted.push_back(records[p.index]);
  return sorted;
}

void EntrySorter::Sort(std::u16string_view path, const platform::NativeNameChar* names,
                       std::vector<FileRecord>& records) {
  if (records.size() < 2) return;
  records = Sorted(path, names, records);
}

std::vector<FileRecord> EntrySorter::Merge(std::u16string_view path,
                                           const platform::NativeNameChar* names,
                                           std::vector<std::vector<FileRecord>> parts) {
  std::size_t total = 0;
  for (const std::vector<FileRecord>& part : parts) total += part.size();
  if (total >= kNoKey) throw std::length_error("folder order: too many entries");
  // The parts side by side in one vector, each given back once copied.
  std::vector<FileRecord> all;
  all.reserve(total);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> cursors;  // next, end
  for (std::vector<FileRecord>& part : parts) {
    if (!part.empty()) {
      cursors.emplace_back(static_cast<std::uint32_t>(all.size()),
                           static_cast<std::uint32_t>(all.size() + part.size()));
    }
    all.insert(all.end(), part.begin(), part.end());
    std::vector<FileRecord>().swap(part);
  }
  Prepare(names, all);
  // The order by a merge of the parts' heads; an earlier part first between equals.
  auto later = [&](std::size_t a, std::size_t b) {
    return Compare(path, all, cursors[a].first, cursors[b].first) > 0;
  };
  std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> heads(later);
  for (std::size_t c = 0; c < cursors.size(); ++c) heads.push(c);
  std::vector<std::uint32_t> order;
  order.reserve(total);
  while (!heads.empty()) {
    const std::size_t c = heads.top();
    heads.pop();
    order.push_back(cursors[c].first);
    if (++cursors[c].first < cursors[c].second) heads.push(c);
  }
  Permute(all, order);
  return all;
}

std::vector<std::uint8_t> EntrySorter::FolderPrimary(std::u16string_view path) {
  scratch_.assign(path);
  scratch_ += u' ';
  std::u16string_view sortable = scratch_;
  if (!prefix_.empty()) {
    if (!FitsCommonPrefix(prefix_, sortable)) return {};
    sortable.remove_prefix(prefix_.size());
  }
  std::vector<std::uint8_t> key;
  collator_->AppendSortKey(sortable, key);
  return PrimaryOf(key);
}

std::vector<std::uint8_t> EntrySorter::WholeKey(std::u16string_view key) {
  std::vector<std::uint8_t> out;
  collator_->AppendSortKey(key, out);
  return out;
}

}  // namespace scanroll::listing
