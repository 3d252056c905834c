// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the folder scan and ListMatchingFiles share: the patterns of a mask, and
// the file record and attribute bits of an entry that a folder read found.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "listing/FileRecord.h"
#include "platform/FolderReader.h"
#include "platform/PatternSearch.h"
#include "platform/Wildcard.h"

namespace scanroll::listing {

// The patterns of a mask, matched against one name at a time. The mask is
// read once per folder, instead of once per pattern, with the same result.
//
// An item that begins with "!" is an exclusion: a name that it matches is
// left out, whatever the other items say (a folder so named is not entered
// either). A mask of exclusions alone (empty items aside) includes every
// other name: "!*.bak" is "*.*;!*.bak". A name that really begins with "!"
// is included with "?" in its place.
//
// In a folder, the inclusion patterns find its entries as the system's own
// folder search does where it has one (Windows: platform/PatternSearch.h);
// the exclusions are always matched by our own matcher, against the names
// found. On POSIX our matcher does both.
//
// The patterns are compiled once; copies share them, read-only, so that a
// walk's threads take one copy each (a mask of megabytes is not compiled,
// nor held, once per thread). Matching folds the name into a buffer of the
// copy's own: one copy is used by one thread at a time.
class MaskPatterns {
 public:
  explicit MaskPatterns(std::vector<std::u16string> items);

  // Patterns as the scan takes them off the mask with TakeNextItem at ";":
  // at least one (also of an empty mask), none after a final ";".
  static MaskPatterns FromMaskItems(std::u16string_view mask);
  // Patterns as ListMatchingFiles splits the mask: at every ";".
  static MaskPatterns FromMaskParts(std::u16string_view mask);

  // True when no pattern can include a name (all empty).
  bool MatchesNothing() const { return compiled_->matchable == 0; }
  // The number of patterns that include `name` by our own matcher; 0 when
  // an exclusion matches it.
  std::size_t CountMatches(std::u16string_view name);
  bool AnyMatch(std::u16string_view name) { return CountMatches(name) > 0; }

  // Whether the entries of a folder are found by searches of the system
  // (SearchFolder first), rather than by our own matcher.
  bool SearchesFolders() const { return compiled_->search.SearchesFolders(); }
  // The system's searches of the folder `dir` into `finds`; false when
  // `cancel` was set meanwhile.
  bool SearchFolder(platform::FolderRef dir, platform::PatternFinds& finds,
                    const std::atomic<bool>* cancel) const {
    return compiled_->search.Search(dir, finds, cancel);
  }
  // The number of patterns that include the folder's entry `name` (`text`
  // decoded), after SearchFolder into `finds` where SearchesFolders();
  // 0 when an exclusion matches it.
  std::size_t CountFound(const platform::PatternFinds& finds, platform::NativeNameView name,
                         std::u16string_view text) {
    if (!compiled_->search.SearchesFolders()) return CountMatches(text);
    if (Excludes(text)) return 0;
    return compiled_->search.Count(finds, name);
  }
  bool AnyFound(const platform::PatternFinds& finds, platform::NativeNameView name,
                std::u16string_view text) {
    return CountFound(finds, name, text) > 0;
  }
  bool HasExclusions() const { return !compiled_->exclusions.empty(); }
  // Whether every name passes by our own matcher ("*.*" alone): then no name
  // need be looked at.
  bool TakesEveryName() const {
    return !SearchesFolders() && compiled_->everything == compiled_->matchable &&
           compiled_->matchable > 0 && compiled_->exclusions.empty();
  }
  // Whether an exclusion matches `name`: such a folder is neither listed nor entered.
  bool Excludes(std::u16string_view name);

 private:
  struct Compiled {
    std::vector<platform::WildcardPattern> patterns;
    std::vector<platform::WildcardPattern> exclusions;
    std::size_t matchable = 0;
    std::size_t everything = 0;      // patterns that match every name
    platform::PatternSearch search;  // of the inclusion patterns
  };

  bool ExcludesFolded() const;

  std::shared_ptr<const Compiled> compiled_;
  platform::FoldedName folded_;
};

// Attribute bits of an entry: the system's own where it keeps them
// (Windows); else hidden for a name beginning with ".", folder, system for
// anything neither a regular file nor a folder, read-only.
std::uint32_t AttributesOf(platform::NativeNameView name, const platform::EntryStatus& status);

// Whether the hidden, system and folder bits let an entry through a search.
bool Admitted(std::uint32_t attr, bool hidden, bool system, bool folders);

FileDetails MakeFileDetails(std::u16string_view name, const platform::EntryStatus& status,
                            std::uint32_t attr);
// The record of entry `i` of a folder's listing: its name where the listing has it.
FileRecord MakeFileRecord(const platform::FolderListing& listing, std::size_t i,
                          const platform::EntryStatus& status, std::uint32_t attr);

}  // namespace scanroll::listing
