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
#include <string>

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
  // After the last Add.
  void Finish();

  // The total of one folder group, or null when it holds no entry.
  const FileTotal* OfGroup(GroupNumber group) const;
  const FileTotal& All() const { return all_; }
  // The folder groups that hold entries; the picked files (group 0) are one.
  std::uint64_t Folders() const { return groups_.size(); }

 private:
  void Flush();

  absl::flat_hash_map<GroupNumber, FileTotal> groups_;
  // The run of entries being counted: one look-up per run, not per entry.
  FileTotal run_;
  GroupNumber runGroup_ = 0;
  bool inRun_ = false;
  FileTotal all_;
};

// One pass over `list`.
ListingTotals CountListing(const EntryList& list);

// "1 Datei, 12 B", "3 Dateien, 1,21 MiB": the count with the regional
// thousands separator and the size as the size column writes it under
// `sizeMode` (a byte count gets " B" after it). In the messages language.
std::u16string FolderTotalText(const FileTotal& total, SizeMode sizeMode,
                               const platform::RegionalFormats& formats);

// "Gesamt: 1.234 Dateien in 56 Verzeichnissen, 4,50 GiB".
std::u16string GrandTotalText(const ListingTotals& totals, SizeMode sizeMode,
                              const platform::RegionalFormats& formats);

}  // namespace scanroll::listing
