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
#include "platform/FolderReader.h"

namespace scanroll::listing {

class EntrySorter {
 public:
  // Keys that all begin with `commonPrefix` (a walk's start folder) are
  // ordered without it where that keeps their order.
  EntrySorter(const platform::Collator& collator, std::u16string_view commonPrefix);

  // The entries of folder `path` in the order of their keys "path, blank,
  // name": collation order, code units deciding between collation-equal
  // names; in a vector of their own, no larger than needed. Most pairs of
  // names are ordered by the ranks of their ASCII characters
  // (platform::Collator::Ranks); sort keys are made only for the names that
  // those leave undecided.
  // The records' names are in `names` (FileRecord::nameOffset).
  std::vector<FileRecord> Sorted(std::u16string_view path, const platform::NativeNameChar* names,
                                 std::span<const FileRecord> records);
  // The same in place: a big folder in runs, merged, and its records moved
  // within `records` instead of into a copy.
  void Sort(std::u16string_view path, const platform::NativeNameChar* names,
            std::vector<FileRecord>& records);
  // Merges the runs of `records` that end at `runEnds`, each in that order
  // (chunks of a big folder sorted by several threads), in place; only each
  // run's first record not yet taken has its ranks held.
  void MergeRuns(std::u16string_view path, const platform::NativeNameChar* names,
                 std::vector<FileRecord>& records, const std::vector<std::uint32_t>& runEnds);

  // The primary collation bytes of "path + blank" without the common prefix;
  // empty (the list then makes them itself) when the path does not fit it.
  std::vector<std::uint8_t> FolderPrimary(std::u16string_view path);
  // The start of the primary bytes of every subfolder of `path`: those of
  // "path + /" without the common prefix; empty where a subfolder's bytes
  // cannot be made of them (the path does not fit the prefix, or the
  // collator's keys do not join, platform::Collator::PrimaryKeysJoinAfterSlash).
  std::vector<std::uint8_t> SubfolderKeyStart(std::u16string_view path);
  // FolderPrimary and SubfolderKeyStart of "parent/name", made of the
  // parent's SubfolderKeyStart `start` (not empty) and the name alone.
  std::vector<std::uint8_t> SubfolderPrimary(std::span<const std::uint8_t> start,
                                             std::u16string_view name);
  std::vector<std::uint8_t> SubfolderKeyStartOf(std::span<const std::uint8_t> start,
                                                std::u16string_view name);

  // The sort key of a whole key, as the list orders keys of other forms
  // (a folders-only entry's path).
  std::vector<std::uint8_t> WholeKey(std::u16string_view key);

 private:
  // Where a record goes: the ranks of its name's first characters, which
  // decide most comparisons without a look at the name itself.
  struct Place {
    std::uint64_t head;
    std::uint32_t index;
    bool full;  // the name has eight ranks or more: none of the head's bytes is 0
  };
  struct KeySpan {
    std::uint32_t begin;
    std::uint32_t length;
  };
  static constexpr std::uint32_t kNoKey = UINT32_MAX;

  void AppendNameKey(std::u16string_view path, std::u16string_view name,
                     std::vector<std::uint8_t>& out);
  // The ranks of each record's name up to its first character without one
  // (platform::Collator::Ranks).
  struct RankSpan {
    std::uint32_t begin;
    std::uint32_t length;
    bool whole;  // every character of the name has a rank
    bool plain;  // and those before the first without one are plain
  };

  // A name's ranks up to its first character without one, and what they tell.
  struct RankView {
    const std::uint8_t* ranks;
    std::uint32_t length;
    bool whole;  // every character of the name has a rank
    bool plain;  // and those before the first without one are plain
  };
  enum class ByRanks { Less, Greater, Equal, Undecided };
  // The order of two names as far as their ranks tell it: Equal for
  // collation-equal names, Undecided where the sort keys decide.
  static ByRanks CompareRanks(const RankView& a, const RankView& b);
  // The ranks of the name of `record` (in names_) into `out`, which has
  // room for two a unit of the name: how many.
  std::size_t RanksOf(const FileRecord& record, std::uint8_t* out, bool& whole, bool& plain);
  // The same appended to `out`.
  void RanksOf(const FileRecord& record, std::vector<std::uint8_t>& out, bool& whole, bool& plain);
  // The name of `record` as text, into `text`.
  std::u16string_view TextOf(const FileRecord& record, std::u16string& text) const;
  // CompareRanks of two names' spans after Prepare, whose first `from`
  // ranks (as far as both have them) are known to be equal.
  ByRanks CompareRankSpans(const RankSpan& a, const RankSpan& b, std::uint32_t from) const;
  // Makes the ranks of `records` (their names in `names`) and forgets the
  // keys of the records before.
  void Prepare(const platform::NativeNameChar* names, std::span<const FileRecord> records);
  // The order of records[i] and records[j] (<0 or >0; 0 only for i == j),
  // after Prepare: by ranks where they decide, else by sort keys made now
  // and kept in keys_ and spans_, then by code units; their first `from`
  // ranks known to be equal.
  int Compare(std::u16string_view path, std::span<const FileRecord> records, std::size_t i,
              std::size_t j, std::uint32_t from);
  // Fills order_ for `records`.
  void Order(std::u16string_view path, const platform::NativeNameChar* names,
             std::span<const FileRecord> records);

  std::unique_ptr<platform::Collator> collator_;
  std::u16string prefix_;
  std::u16string scratch_;
  const platform::NativeNameChar* names_ = nullptr;  // of the records being ordered
  std::u16string textA_, textB_;                     // names decoded for a comparison
  // Kept from folder to folder, so that a sort allocates nothing once warm.
  std::vector<std::uint8_t> keys_;
  std::vector<KeySpan> spans_;
  std::vector<std::uint8_t> rankText_;
  std::vector<std::uint8_t> keyScratch_;  // a folder's primary bytes as they are made
  // The primary bytes of `path` + `end` without the common prefix (empty
  // where it does not fit).
  std::vector<std::uint8_t> PathPrimary(std::u16string_view path, char16_t end);
  // The bytes of `start` and the primary bytes of `name` + `end`.
  std::vector<std::uint8_t> Joined(std::span<const std::uint8_t> start, std::u16string_view name,
                                   char16_t end);
  std::vector<RankSpan> rankSpans_;
  std::vector<Place> order_;
};

// Whether dropping `prefix` from `text` keeps its order among texts that all
// begin with it: it must end before a blank or "/" (no collation element
// spans that boundary).
bool FitsCommonPrefix(std::u16string_view prefix, std::u16string_view text);

}  // namespace scanroll::listing
