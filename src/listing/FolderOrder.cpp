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

// Orders record i of `a` against record j of `b` by the slices of their key buffers; a key begins
// where the one before it ends. Equal keys fall back to the names' code units, and the result is
// then -1, 0 or 1.
int CompareKeys(const SortedChunk& a, std::size_t i, const SortedChunk& b, std::size_t j) {
  const std::uint32_t aBegin = i == 0 ? 0 : a.keyEnds[i - 1];
  const std::uint32_t bBegin = j == 0 ? 0 : b.keyEnds[j - 1];
  const int r = platform::CompareSortKeys(a.keys.data() + aBegin, a.keyEnds[i] - aBegin,
                                          b.keys.data() + bBegin, b.keyEnds[j] - bBegin);
  if (r != 0) return r;
  const int c = a.records[i].name.compare(b.records[j].name);
  return (c > 0) - (c < 0);
}

// sizeof(Number) bytes of a key from `at`, big-endian, zero-padded past its end:
// where two such heads differ, they order the keys as the whole keys do.
template <typename Number>
Number KeyHead(const std::uint8_t* key, std::size_t length, std::size_t at) {
  // A key of the two bytes 2A 3B gives the 32-bit head 0x2A3B0000. Equal heads decide nothing; the
  // caller must then look further.
  Number head = 0;
  for (std::size_t i = 0; i < sizeof(Number); ++i) {
    head = static_cast<Number>(head << 8);
    if (at + i < length) head = static_cast<Number>(head | key[at + i]);
  }
  return head;
}

}  // namespace

bool FitsCommonPrefix(std::u16string_view prefix, std::u16string_view text) {
  // With the prefix "/a", the texts "/a", "/a b" and "/a/b" fit, but "/ab" doesn't. A prefix
  // ending in "/", such as the root, fits whatever follows. A text shorter than the prefix fails
  // the first test.
  if (prefix.empty() || text.substr(0, prefix.size()) != prefix) return false;
  return text.size() == prefix.size() || prefix.back() == u'/' || text[prefix.size()] == u' ' ||
         text[prefix.size()] == u'/';
}

std::vector<std::uint8_t> PrimaryOf(const std::vector<std::uint8_t>& sortKey) {
  // A key without a separator is all primary level and is returned whole.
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

// Leaves the records where they are: `order_` receives their positions in sorted order, while
// `keys_` and `ends_` stay in input order. The results hold only until the next call, which reuses
// the buffers.
void EntrySorter::Order(std::u16string_view path, std::span<const FileRecord> records) {
  keys_.clear();
  ends_.resize(records.size());
  order_.resize(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    AppendNameKey(path, records[i].name, keys_);
    ends_[i] = static_cast<std::uint32_t>(keys_.size());
  }
  auto keyOf = [&](std::uint32_t i) {
    const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::pair<const std::uint8_t*, std::size_t>(keys_.data() + begin, ends_[i] - begin);
  };
  for (std::uint32_t i = 0; i < records.size(); ++i) {
    const auto [k, n] = keyOf(i);
    // Bytes 0 to 7 of the key go to `head` and bytes 8 to 11 to `next`, so two keys that differ
    // within their first twelve bytes are ordered without reading `keys_`.
    order_[i] = Place{KeyHead<std::uint64_t>(k, n, 0), KeyHead<std::uint32_t>(k, n, 8), i};
  }
  std::sort(order_.begin(), order_.end(), [&](const Place& x, const Place& y) {
    if (x.head != y.head) return x.head < y.head;
    if (x.next != y.next) return x.next < y.next;
    const auto [kx, nx] = keyOf(x.index);
    const auto [ky, ny] = keyOf(y.index);
    const int r = platform::CompareSortKeys(kx, nx, ky, ny);
    if (r != 0) return r < 0;
    const int c = records[x.index].name.compare(records[y.index].name);
    // std::sort isn't stable; the index makes identical names keep their input order.
    return c != 0 ? c < 0 : x.index < y.index;
  });
}

std::vector<FileRecord> EntrySorter::Sorted(std::u16string_view path,
                                            std::span<const FileRecord> records) {
  std::vector<FileRecord> sorted;
  sorted.reserve(records.size());
  // One record needs no order, so no sort key is made for it.
  if (records.size() < 2) {
    sorted.assign(records.begin(), records.end());
    return sorted;
  }
  Order(path, records);
  for (const Place& p : order_) sorted.push_back(records[p.index]);
  return sorted;
}

void EntrySorter::Sort(std::u16string_view path, std::vector<FileRecord>& records) {
  if (records.size() < 2) return;
  // The sorted copy is complete before it replaces `records`, which the span passed to Sorted
  // still views until then.
  records = Sorted(path, records);
}

// There is no shortcut for a single record as in Sorted, since the merge needs its key as well.
SortedChunk EntrySorter::SortChunk(std::u16string_view path, std::span<const FileRecord> records) {
  Order(path, records);
  SortedChunk sorted;
  sorted.records.reserve(records.size());
  sorted.keys.reserve(keys_.size());
  sorted.keyEnds.reserve(records.size());
  for (const Place& p : order_) {
    sorted.records.push_back(records[p.index]);
    // `p.index` is a position in the input, so it finds the key in the unsorted buffers; the copy
    // is appended in sorted order, keeping `keyEnds` parallel to `records` as CompareKeys expects.
    const std::uint32_t begin = p.index == 0 ? 0 : ends_[p.index - 1];
    sorted.keys.insert(sorted.keys.end(), keys_.begin() + begin, keys_.begin() + ends_[p.index]);
    sorted.keyEnds.push_back(static_cast<std::uint32_t>(sorted.keys.size()));
  }
  return sorted;
}

std::vector<std::uint8_t> EntrySorter::FolderPrimary(std::u16string_view path) {
  scratch_.assign(path);
  scratch_ += u' ';
  std::u16string_view sortable = scratch_;
  if (!prefix_.empty()) {
    // The blank is already appended here, so the start folder itself fits and leaves just " " to
    // be sorted by. With the prefix "/", the path "/usr" leaves "usr ".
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

// Merges through a heap holding at most one position per chunk, the first record not yet taken.
// Each chunk must come from SortChunk for the same folder and collation, or the keys can't be
// compared with each other.
std::vector<FileRecord> MergeSortedChunks(std::vector<SortedChunk> chunks) {
  std::size_t total = 0;
  for (const SortedChunk& c : chunks) total += c.records.size();
  std::vector<FileRecord> merged;
  merged.reserve(total);
  using Head = std::pair<std::size_t, std::size_t>;  // chunk, position
  // A priority queue keeps its greatest element on top, so the comparison is turned round to bring
  // up the earliest record. On a full tie the lower chunk number goes first, which keeps identical
  // names in chunk order.
  auto later = [&](const Head& a, const Head& b) {
    const int r = CompareKeys(chunks[a.first], a.second, chunks[b.first], b.second);
    return r != 0 ? r > 0 : a.first > b.first;
  };
  std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
  for (std::size_t c = 0; c < chunks.size(); ++c) {
    // An empty chunk has no record 0 to compare and must stay out of the heap.
    if (!chunks[c].records.empty()) heads.push({c, 0});
  }
  while (!heads.empty()) {
    // Copied, because pop() ends the life of the element that top() refers to.
    const Head head = heads.top();
    heads.pop();
    merged.push_back(std::move(chunks[head.first].records[head.second]));
    // The chunk's next record can't sort before the one just taken, so adding it now is early
    // enough; a used-up chunk drops out.
    if (head.second + 1 < chunks[head.first].records.size())
      heads.push({head.first, head.second + 1});
  }
  return merged;
}

}  // namespace scanroll::listing
