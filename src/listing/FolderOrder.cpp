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

// Puts `records` in the order `order` gives (records[k] becomes the record
// at order[k]) without a second vector of records; `order` is used up.
void Permute(std::span<FileRecord> records, std::vector<std::uint32_t>& order) {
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

// The eight bytes at `bytes` as a big-endian number, those from `length` on
// zeros (all eight are read).
std::uint64_t EightAt(const std::uint8_t* bytes, std::uint32_t length) {
  const std::uint64_t v = std::uint64_t{bytes[0]} << 56 | std::uint64_t{bytes[1]} << 48 |
                          std::uint64_t{bytes[2]} << 40 | std::uint64_t{bytes[3]} << 32 |
                          std::uint64_t{bytes[4]} << 24 | std::uint64_t{bytes[5]} << 16 |
                          std::uint64_t{bytes[6]} << 8 | std::uint64_t{bytes[7]};
  return length >= 8 ? v : v & ~(~std::uint64_t{0} >> (8 * length));
}

// A folder this big is sorted in runs of this many, merged then: what the
// sort keeps per name is then held for one run at a time.
constexpr std::size_t kSortRun = 16384;
// A sort's buffers for more names than this are given back after it.
constexpr std::size_t kKeptBuffers = 4096;

}  // namespace

bool FitsCommonPrefix(std::u16string_view prefix, std::u16string_view text) {
  // With the prefix "/a", the texts "/a", "/a b" and "/a/b" fit, but "/ab" doesn't. A prefix
  // ending in "/", such as the root, fits whatever follows. A text shorter than the prefix fails
  // the first test.
  if (prefix.empty() || text.substr(0, prefix.size()) != prefix) return false;
  return text.size() == prefix.size() || prefix.back() == u'/' || text[prefix.size()] == u' ' ||
         text[prefix.size()] == u'/';
}

EntrySorter::EntrySorter(const platform::Collator& collator, std::u16string_view commonPrefix)
    : collator_(collator.Clone()), prefix_(commonPrefix) {}

void EntrySorter::AppendNameKey(std::u16string_view path, std::u16string_view name,
                                std::vector<std::uint8_t>& out) {
  if (!collator_->BackwardSecondary()) {
    // The folder's "path + blank" is the same for all its entries, and no
    // collation element spans a blank: the names alone decide, or with the
    // blank before them where an accent that begins a name weighs on it.
    if (!collator_->MarksWeighOnTheCharacterBefore()) {
      collator_->AppendSortKey(name, out);
      return;
    }
    scratch_.assign(1, u' ');
    scratch_ += name;
    collator_->AppendSortKey(scratch_, out);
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
  if (records.size() >= kNoKey) throw std::length_error("folder order: too many entries");
  names_ = names;
  keys_.clear();
  spans_.assign(records.size(), KeySpan{kNoKey, 0});
  // Room for two ranks a unit, and eight bytes more, so that eight can be
  // read from where any name's ranks begin; grown, never cleared.
  std::size_t room = 8;
  for (const FileRecord& r : records) room += 2 * std::size_t{r.nameLength};
  if (room > UINT32_MAX) throw std::length_error("folder order: names too long");
  if (rankText_.size() < room) rankText_.resize(room);
  rankSpans_.resize(records.size());
  std::uint32_t at = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    bool whole = false, plain = false;
    const auto made =
        static_cast<std::uint32_t>(RanksOf(records[i], rankText_.data() + at, whole, plain));
    rankSpans_[i] = RankSpan{at, made, whole, plain};
    at += made;
  }
}

EntrySorter::ByRanks EntrySorter::CompareRanks(const RankView& a, const RankView& b) {
  // Where the ranks differ, they decide (no rank is 0). A name ranked in
  // full that the other's ranks continue sorts first; two names ranked in
  // full with the same ranks are collation-equal, unless accents may differ.
  const std::uint32_t common = std::min(a.length, b.length);
  const int r = common == 0 ? 0 : std::memcmp(a.ranks, b.ranks, common);
  if (r != 0) return r < 0 ? ByRanks::Less : ByRanks::Greater;
  if (a.length < b.length) return a.whole ? ByRanks::Less : ByRanks::Undecided;
  if (a.length > b.length) return b.whole ? ByRanks::Greater : ByRanks::Undecided;
  return a.whole && b.whole && a.plain && b.plain ? ByRanks::Equal : ByRanks::Undecided;
}

std::size_t EntrySorter::RanksOf(const FileRecord& record, std::uint8_t* out, bool& whole,
                                 bool& plain) {
  const platform::Collator::PrimaryRanks& ranks = collator_->Ranks();
  if constexpr (sizeof(platform::NativeNameChar) == 1) {
    // UTF-8: ranked from the bytes.
    return ranks.OfUtf8(std::string_view(reinterpret_cast<const char*>(names_ + record.nameOffset),
                                         record.nameLength),
                        out, whole, plain);
  } else {
    const std::u16string_view name = TextOf(record, textA_);
    std::size_t n = 0;
    std::uint8_t* r = out;
    plain = true;
    for (; n < name.size(); ++n) {
      bool plainHere = false;
      const int got = ranks.At(name, n, r, plainHere);
      if (got == 0) break;
      plain = plain && plainHere;
      r += got;
    }
    whole = n == name.size();
    return static_cast<std::size_t>(r - out);
  }
}

void EntrySorter::RanksOf(const FileRecord& record, std::vector<std::uint8_t>& out, bool& whole,
                          bool& plain) {
  const std::size_t start = out.size();
  out.resize(start + 2 * std::size_t{record.nameLength});
  out.resize(start + RanksOf(record, out.data() + start, whole, plain));
}

EntrySorter::ByRanks EntrySorter::CompareRankSpans(const RankSpan& a, const RankSpan& b,
                                                   std::uint32_t from) const {
  // As CompareRanks, eight ranks at a time (rankText_ has room to read them).
  const std::uint32_t common = std::min(a.length, b.length);
  const std::uint8_t* const text = rankText_.data();
  for (std::uint32_t k = from; k < common; k += 8) {
    const std::uint64_t x = EightAt(text + a.begin + k, common - k);
    const std::uint64_t y = EightAt(text + b.begin + k, common - k);
    if (x != y) return x < y ? ByRanks::Less : ByRanks::Greater;
  }
  if (a.length < b.length) return a.whole ? ByRanks::Less : ByRanks::Undecided;
  if (a.length > b.length) return b.whole ? ByRanks::Greater : ByRanks::Undecided;
  return a.whole && b.whole && a.plain && b.plain ? ByRanks::Equal : ByRanks::Undecided;
}

int EntrySorter::Compare(std::u16string_view path, std::span<const FileRecord> records,
                         std::size_t i, std::size_t j, std::uint32_t from) {
  const ByRanks byRanks = CompareRankSpans(rankSpans_[i], rankSpans_[j], from);
  if (byRanks == ByRanks::Less) return -1;
  if (byRanks == ByRanks::Greater) return 1;
  if (byRanks == ByRanks::Undecided) {
    for (const std::size_t k : {i, j}) {
      if (spans_[k].begin != kNoKey) continue;
      const std::size_t begin = keys_.size();
      AppendNameKey(path, TextOf(records[k], textA_), keys_);
      spans_[k] = KeySpan{static_cast<std::uint32_t>(begin),
                          static_cast<std::uint32_t>(keys_.size() - begin)};
    }
    const int r = platform::CompareSortKeys(keys_.data() + spans_[i].begin, spans_[i].length,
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
    order_[i] = Place{EightAt(rankText_.data() + span.begin, span.length), i, span.length >= 8};
  }
  std::sort(order_.begin(), order_.end(), [&](const Place& x, const Place& y) {
    if (x.head != y.head) {
      // Two heads of eight ranks each (none is 0): the first that differs decides.
      if (x.full && y.full) return x.head < y.head;
      // The first byte in which the heads differ; where both hold a rank
      // there, the ranks decide.
      const int shift = std::countl_zero(x.head ^ y.head) & ~7;
      const std::uint64_t bx = (x.head << shift) >> 56, by = (y.head << shift) >> 56;
      if (bx != 0 && by != 0) return bx < by;
      return Compare(path, records, x.index, y.index, 0) < 0;
    }
    // Equal heads: their first eight ranks, as far as both have them, are.
    return Compare(path, records, x.index, y.index, 8) < 0;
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
  std::vector<std::uint32_t> order;
  std::vector<std::uint32_t> runEnds;
  for (std::size_t begin = 0; begin < records.size(); begin += kSortRun) {
    const std::size_t end = std::min(records.size(), begin + kSortRun);
    const std::span<FileRecord> run(records.data() + begin, end - begin);
    Order(path, names, run);
    order.clear();
    for (const Place& p : order_) order.push_back(p.index);
    Permute(run, order);
    runEnds.push_back(static_cast<std::uint32_t>(end));
  }
  if (runEnds.size() > 1) MergeRuns(path, names, records, runEnds);
  // What a big sort grew is not kept for the small folders that follow: a
  // walk's threads would each hold it to the end.
  if (order_.capacity() > kKeptBuffers) {
    std::vector<Place>().swap(order_);
    std::vector<KeySpan>().swap(spans_);
    std::vector<RankSpan>().swap(rankSpans_);
    std::vector<std::uint8_t>().swap(rankText_);
    std::vector<std::uint8_t>().swap(keys_);
  }
}

void EntrySorter::MergeRuns(std::u16string_view path, const platform::NativeNameChar* names,
                            std::vector<FileRecord>& records,
                            const std::vector<std::uint32_t>& runEnds) {
  names_ = names;
  // What the merge knows of each run's first record not yet taken: its
  // ranks, and its sort key once one was needed. So only the heads' are
  // held, not every name's.
  struct Head {
    std::uint32_t next, end;
    std::vector<std::uint8_t> ranks;
    bool whole = false, plain = false;
    bool keyed = false;
    std::vector<std::uint8_t> key;
  };
  std::vector<Head> heads;
  const auto take = [&](Head& h) {
    h.ranks.clear();
    h.keyed = false;
    RanksOf(records[h.next], h.ranks, h.whole, h.plain);
  };
  std::uint32_t begin = 0;
  for (const std::uint32_t end : runEnds) {
    if (end > begin) {
      heads.push_back(Head{begin, end, {}, false, false, false, {}});
      take(heads.back());
    }
    begin = end;
  }
  // Of equal names the earlier run's first.
  const auto compare = [&](Head& a, Head& b) {
    const ByRanks byRanks = CompareRanks(
        RankView{a.ranks.data(), static_cast<std::uint32_t>(a.ranks.size()), a.whole, a.plain},
        RankView{b.ranks.data(), static_cast<std::uint32_t>(b.ranks.size()), b.whole, b.plain});
    if (byRanks == ByRanks::Less) return -1;
    if (byRanks == ByRanks::Greater) return 1;
    if (byRanks == ByRanks::Undecided) {
      for (Head* h : {&a, &b}) {
        if (h->keyed) continue;
        h->key.clear();
        AppendNameKey(path, TextOf(records[h->next], textA_), h->key);
        h->keyed = true;
      }
      const int r =
          platform::CompareSortKeys(a.key.data(), a.key.size(), b.key.data(), b.key.size());
      if (r != 0) return r;
    }
    const int c = TextOf(records[a.next], textA_).compare(TextOf(records[b.next], textB_));
    if (c != 0) return c;
    return a.next < b.next ? -1 : (a.next > b.next ? 1 : 0);
  };
  auto later = [&](std::size_t x, std::size_t y) { return compare(heads[x], heads[y]) > 0; };
  std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> queue(later);
  for (std::size_t h = 0; h < heads.size(); ++h) queue.push(h);
  std::vector<std::uint32_t> order;
  order.reserve(records.size());
  while (!queue.empty()) {
    const std::size_t h = queue.top();
    queue.pop();
    order.push_back(heads[h].next);
    if (++heads[h].next < heads[h].end) {
      take(heads[h]);
      queue.push(h);
    }
  }
  Permute(records, order);
}

std::vector<std::uint8_t> EntrySorter::FolderPrimary(std::u16string_view path) {
  return PathPrimary(path, u' ');
}

std::vector<std::uint8_t> EntrySorter::SubfolderKeyStart(std::u16string_view path) {
  if (!collator_->PrimaryKeysJoinAfterSlash()) return {};
  return PathPrimary(path, u'/');
}

std::vector<std::uint8_t> EntrySorter::PathPrimary(std::u16string_view path, char16_t end) {
  scratch_.assign(path);
  scratch_ += end;
  std::u16string_view sortable = scratch_;
  if (!prefix_.empty()) {
    if (!FitsCommonPrefix(prefix_, sortable)) return {};
    sortable.remove_prefix(prefix_.size());
  }
  keyScratch_.clear();
  collator_->AppendPrimaryKey(sortable, keyScratch_);
  // Kept by the folder to the end of the walk: no larger than its bytes.
  return std::vector<std::uint8_t>(keyScratch_.begin(), keyScratch_.end());
}

std::vector<std::uint8_t> EntrySorter::Joined(std::span<const std::uint8_t> start,
                                              std::u16string_view name, char16_t end) {
  scratch_.assign(name);
  scratch_ += end;
  keyScratch_.assign(start.begin(), start.end());
  collator_->AppendPrimaryKey(scratch_, keyScratch_);
  // Kept by the folder: no larger than its bytes.
  return std::vector<std::uint8_t>(keyScratch_.begin(), keyScratch_.end());
}

std::vector<std::uint8_t> EntrySorter::SubfolderPrimary(std::span<const std::uint8_t> start,
                                                        std::u16string_view name) {
  return Joined(start, name, u' ');
}

std::vector<std::uint8_t> EntrySorter::SubfolderKeyStartOf(std::span<const std::uint8_t> start,
                                                           std::u16string_view name) {
  return Joined(start, name, u'/');
}

std::vector<std::uint8_t> EntrySorter::WholeKey(std::u16string_view key) {
  std::vector<std::uint8_t> out;
  collator_->AppendSortKey(key, out);
  return out;
}

}  // namespace scanroll::listing
