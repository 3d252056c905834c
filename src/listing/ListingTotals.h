// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The counts and sizes of the listed files, per folder and for the whole
// listing, and the lines that show them ("   3 Dateien, 1,21 MiB",
// "Gesamt: 1.234 Dateien in 56 Verzeichnissen, 4,50 GiB").
//
// Sibling folders such as "A" and "A B" interleave in the listing, so one
// folder's entries may come in several runs with another folder's between
// them. A folder's total counts all of its own listed entries once; it
// stands after the folder's last run, where everything it counts is above it.
#include <absl/container/flat_hash_map.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "listing/EntryList.h"
#include "listing/SizeMode.h"
#include "platform/RegionalFormats.h"

namespace scanroll::listing {

struct FileTotal {
  std::uint64_t files = 0;
  std::int64_t bytes = 0;  // held at the largest int64 rather than wrapping
  std::size_t last = 0;    // the list position of the last entry counted
};

class ListingTotals {
 public:
  // Counts the entry at list position `index`; the positions come in order.
  void Add(std::size_t index, GroupNumber group, std::int64_t size);
  // The same for the folder of the entry, `files` files of `bytes` in all
  // (a file's entry: one; a folders-only entry: the files the walk counted).
  void Add(std::size_t index, const ListedFolder& folder, std::uint64_t files, std::int64_t bytes);
  // After the last Add; `withSubfolders` also sums each folder's subtree:
  // its own files and those of every listed folder below it (by path).
  void Finish(bool withSubfolders = false);

  // The total of one folder group, or null when it holds no entry.
  const FileTotal* OfGroup(GroupNumber group) const;
  // With subfolders: the group's subtree total, whose `last` is the list
  // position of the last entry of the subtree; null when it holds no entry.
  const FileTotal* SubtreeOfGroup(GroupNumber group) const;
  // With subfolders: each group once with the list position after which its
  // total stands (where its subtree has ended), in list order; of groups
  // that end at one position the deepest first.
  struct Ending {
    std::size_t position;
    GroupNumber group;
    Depth depth;
    const ListedFolder* folder;  // the group's
  };
  std::span<const Ending> Endings() const { return endings_; }
  const FileTotal& All() const { return all_; }
  // The folder groups that hold entries; the picked files (group 0) are one.
  std::uint64_t Folders() const { return groups_.size(); }

 private:
  void Flush();

  void SumSubtrees();

  absl::flat_hash_map<GroupNumber, FileTotal> groups_;
  absl::flat_hash_map<GroupNumber, const ListedFolder*> folders_;  // by Add with a folder
  absl::flat_hash_map<GroupNumber, FileTotal> subtrees_;
  std::vector<Ending> endings_;
  // The run of entries being counted: one look-up per run, not per entry.
  FileTotal run_;
  GroupNumber runGroup_ = 0;
  bool inRun_ = false;
  FileTotal all_;
};

// One pass over `list`; with subfolders the subtree totals as well, a
// folders-only entry counting its folder's own counted files.
ListingTotals CountListing(const EntryList& list, bool withSubfolders = false);

// "1 Datei, 12 B", "3 Dateien, 1,21 MiB": the count with the regional
// thousands separator and the size as the size column writes it under
// `sizeMode` (a byte count gets " B" after it). In the messages language.
std::u16string FolderTotalText(const FileTotal& total, SizeMode sizeMode,
                               const platform::RegionalFormats& formats);

// "3 Dateien, 1,21 MiB; mit Unterverzeichnissen 120 Dateien, 4,50 GiB".
std::u16string FolderTotalWithSubfoldersText(const FileTotal& own, const FileTotal& subtree,
                                             SizeMode sizeMode,
                                             const platform::RegionalFormats& formats);

// "mit Unterverzeichnissen 120 Dateien, 4,50 GiB": a folders-only line's.
std::u16string SubtreeTotalText(const FileTotal& subtree, SizeMode sizeMode,
                                const platform::RegionalFormats& formats);

// "Gesamt: 1.234 Dateien in 56 Verzeichnissen, 4,50 GiB".
std::u16string GrandTotalText(const ListingTotals& totals, SizeMode sizeMode,
                              const platform::RegionalFormats& formats);

}  // namespace scanroll::listing
