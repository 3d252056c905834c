// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/FolderOrder.h"

#include <algorithm>
#include <numeric>
#include <queue>
#include <utility>

namespace scanroll::listing {
namespace {

// Sort keys never hold this byte but between their levels.
constexpr std::uint8_t kLevelSeparator = 1;

int CompareKeys(const SortedChunk& a, std::size_t i, const SortedChunk& b, std::size_t j) {
  const std::uint32_t aBegin = i == 0 ? 0 : a.keyEnds[i - 1];
  const std::uint32_t bBegin = j == 0 ? 0 : b.keyEnds[j - 1];
  const int r = platform::CompareSortKeys(a.keys.data() + aBegin, a.keyEnds[i] - aBegin,
                                          b.keys.data() + bBegin, b.keyEnds[j] - bBegin);
  if (r != 0) return r;
  const int c = a.records[i].name.compare(b.records[j].name);
  return (c > 0) - (c < 0);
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

SortedChunk EntrySorter::SortChunk(std::u16string_view path, std::vector<FileRecord> records) {
  std::vector<std::uint8_t> keys;
  std::vector<std::uint32_t> ends(records.size());
  keys.reserve(records.size() * 24);
  for (std::size_t i = 0; i < records.size(); ++i) {
    AppendNameKey(path, records[i].name, keys);
    ends[i] = static_cast<std::uint32_t>(keys.size());
  }
  std::vector<std::uint32_t> order(records.size());
  std::iota(order.begin(), order.end(), 0u);
  auto keyOf = [&](std::uint32_t i) {
    const std::uint32_t begin = i == 0 ? 0 : ends[i - 1];
    return std::pair<const std::uint8_t*, std::size_t>(keys.data() + begin, ends[i] - begin);
  };
  std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
    const auto [kx, nx] = keyOf(x);
    const auto [ky, ny] = keyOf(y);
    const int r = platform::CompareSortKeys(kx, nx, ky, ny);
    if (r != 0) return r < 0;
    const int c = records[x].name.compare(records[y].name);
    return c != 0 ? c < 0 : x < y;
  });
  SortedChunk sorted;
  sorted.records.reserve(records.size());
  sorted.keys.reserve(keys.size());
  sorted.keyEnds.reserve(records.size());
  for (std::uint32_t i : order) {
    sorted.records.push_back(std::move(records[i]));
    const auto [k, n] = keyOf(i);
    sorted.keys.insert(sorted.keys.end(), k, k + n);
    sorted.keyEnds.push_back(static_cast<std::uint32_t>(sorted.keys.size()));
  }
  return sorted;
}

void EntrySorter::Sort(std::u16string_view path, std::vector<FileRecord>& records) {
  if (records.size() < 2) return;
  records = std::move(SortChunk(path, std::move(records)).records);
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

std::vector<FileRecord> MergeSortedChunks(std::vector<SortedChunk> chunks) {
  std::size_t total = 0;
  for (const SortedChunk& c : chunks) total += c.records.size();
  std::vector<FileRecord> merged;
  merged.reserve(total);
  using Head = std::pair<std::size_t, std::size_t>;  // chunk, position
  auto later = [&](const Head& a, const Head& b) {
    const int r = CompareKeys(chunks[a.first], a.second, chunks[b.first], b.second);
    return r != 0 ? r > 0 : a.first > b.first;
  };
  std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
  for (std::size_t c = 0; c < chunks.size(); ++c) {
    if (!chunks[c].records.empty()) heads.push({c, 0});
  }
  while (!heads.empty()) {
    const Head head = heads.top();
    heads.pop();
    merged.push_back(std::move(chunks[head.first].records[head.second]));
    if (head.second + 1 < chunks[head.first].records.size())
      heads.push({head.first, head.second + 1});
  }
  return merged;
}

}  // namespace scanroll::listing
