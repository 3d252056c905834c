// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the entry list's order is made of, made once per name and once per
// folder instead of at every comparison: the order of one folder's entries
// (by sort keys of their names) and the primary collation bytes of a folder,
// which decide the order of two folders' entries wherever they differ.
//
// An EntrySorter holds a collator of its own, so each thread of a walk sorts
// the folders it read with its own.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "listing/FileRecord.h"
#include "platform/Collator.h"

namespace scanroll::listing {

// Part of a folder's entries in order, with their sort keys for a merge.
struct SortedChunk {
  std::vector<FileRecord> records;
  std::vector<std::uint8_t> keys;      // the records' sort keys, one after another
  std::vector<std::uint32_t> keyEnds;  // where each record's key ends in `keys`
};

class EntrySorter {
 public:
  // Keys that all begin with `commonPrefix` (a walk's start folder) are
  // ordered without it where that keeps their order.
  EntrySorter(const platform::Collator& collator, std::u16string_view commonPrefix);

  // The entries of folder `path` in the order of their keys "path, blank,
  // name": collation order, code units deciding between collation-equal
  // names; in a vector of their own, no larger than needed.
  std::vector<FileRecord> Sorted(std::u16string_view path, std::span<const FileRecord> records);
  void Sort(std::u16string_view path, std::vector<FileRecord>& records);
  // The same for one chunk of a big folder, keeping the keys for the merge.
  SortedChunk SortChunk(std::u16string_view path, std::span<const FileRecord> records);

  // The primary collation bytes of "path + blank" without the common prefix;
  // empty (the list then makes them itself) when the path does not fit it.
  std::vector<std::uint8_t> FolderPrimary(std::u16string_view path);

  // The sort key of a whole key, as the list orders keys of other forms
  // (a folders-only entry's path).
  std::vector<std::uint8_t> WholeKey(std::u16string_view key);

 private:
  // Where a record goes: the first bytes of its sort key, which decide most
  // comparisons without a look at the key itself.
  struct Place {
    std::uint64_t head;
    std::uint32_t next;
    std::uint32_t index;
  };

  void AppendNameKey(std::u16string_view path, std::u16string_view name,
                     std::vector<std::uint8_t>& out);
  // Fills keys_, ends_ and order_ for `records`.
  void Order(std::u16string_view path, std::span<const FileRecord> records);

  std::unique_ptr<platform::Collator> collator_;
  std::u16string prefix_;
  std::u16string scratch_;
  // Kept from folder to folder, so that a sort allocates nothing once warm.
  std::vector<std::uint8_t> keys_;
  std::vector<std::uint32_t> ends_;
  std::vector<Place> order_;
};

// The chunks of one folder, each in order, merged into one run in order.
std::vector<FileRecord> MergeSortedChunks(std::vector<SortedChunk> chunks);

// Whether dropping `prefix` from `text` keeps its order among texts that all
// begin with it: it must end before a blank or "/" (no collation element
// spans that boundary).
bool FitsCommonPrefix(std::u16string_view prefix, std::u16string_view text);

// The primary level of a sort key: its bytes before the first level separator.
std::vector<std::uint8_t> PrimaryOf(const std::vector<std::uint8_t>& sortKey);

}  // namespace scanroll::listing
