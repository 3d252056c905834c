// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/ListingTotals.h"

#include <algorithm>
#include <limits>

#include "listing/NumberUtils.h"
#include "platform/FileNames.h"
#include "platform/MessageCatalog.h"
#include "util/PathUtils.h"

namespace scanroll::listing {
namespace {

// Sizes are never negative, but a sum of sparse files of terabytes each may
// pass the largest int64: it stays there.
std::int64_t SaturatingSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  // An overflow needs both operands to have the same sign, so the sign of b alone tells which end
  // was passed: the largest value plus 1 stays the largest value.
  if (__builtin_add_overflow(a, b, &sum)) {
    return b < 0 ? std::numeric_limits<std::int64_t>::min()
                 : std::numeric_limits<std::int64_t>::max();
  }
  return sum;
}

// Appends a later run to a total. `last` is overwritten rather than compared, which is right only
// because runs are flushed in list order.
void AddTo(FileTotal& total, const FileTotal& more) {
  total.files += more.files;
  total.bytes = SaturatingSum(total.bytes, more.bytes);
  total.last = more.last;
}

std::u16string Grouped(std::uint64_t count, const platform::RegionalFormats& formats) {
  // The formatter gets a signed number, so a count above the int64 range is held at its maximum; a
  // plain cast could turn it negative.
  const auto held = count > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                        ? std::numeric_limits<std::int64_t>::max()
                        : static_cast<std::int64_t>(count);
  return FormatInteger(held, -1, formats);
}

std::u16string SizeText(std::int64_t bytes, SizeMode sizeMode,
                        const platform::RegionalFormats& formats) {
  std::u16string text;
  AppendSizeColumnText(text, bytes, sizeMode, formats);
  // The column of byte counts has no unit; a total standing alone needs one.
  if (sizeMode == SizeMode::Bytes) text += u" B";
  return text;
}

}  // namespace

void ListingTotals::Add(std::size_t index, GroupNumber group, std::int64_t size) {
  // A change of group ends the run. For groups 5, 5, 7, 5 the third and fourth entries each flush,
  // and the second run of 5 is added to the total of the first.
  if (!inRun_ || group != runGroup_) {
    Flush();
    inRun_ = true;
    runGroup_ = group;
  }
  ++run_.files;
  run_.bytes = SaturatingSum(run_.bytes, size);
  run_.last = index;
}

void ListingTotals::Add(std::size_t index, const ListedFolder& folder, std::uint64_t files,
                        std::int64_t bytes) {
  if (!inRun_ || folder.group != runGroup_) {
    Flush();
    inRun_ = true;
    runGroup_ = folder.group;
    // Keeps the address, not a copy, so the folder must outlive these totals and their endings. A
    // later run of the same group leaves the first address in place.
    folders_.try_emplace(folder.group, &folder);
  }
  run_.files += files;
  run_.bytes = SaturatingSum(run_.bytes, bytes);
  run_.last = index;
}

void ListingTotals::Finish(bool withSubfolders) {
  // The last run has no following group to flush it, so without this its entries would be in no
  // total.
  Flush();
  if (withSubfolders) SumSubtrees();
}

// Each group's own total goes to every listed folder above it by path; a
// folder with no entries of its own is passed through, counted nowhere but
// in the folders above it.
void ListingTotals::SumSubtrees() {
  // The keys are views into the folders' own path strings, which stay put while this map is in
  // use.
  absl::flat_hash_map<std::u16string_view, GroupNumber> byPath;
  for (const auto& [group, folder] : folders_) {
    if (group != 0) byPath.emplace(folder->path, group);
  }
  for (const auto& [group, own] : groups_) {
    // Each subtree starts as the group's own files. The climb below reads from groups_ and writes
    // to subtrees_, so a sum already holding deeper files is never passed up a second time.
    if (group != 0) subtrees_[group] = own;
  }
  for (const auto& [group, folder] : folders_) {
    if (group == 0) continue;
    const FileTotal& own = groups_[group];
    std::u16string_view path = folder->path;
    for (;;) {
#ifdef _WIN32
      // No Windows name holds a "/": it parts a path as "\\" does.
      std::size_t cut = path.find_last_of(u"\\/");
#else
      std::size_t cut = path.rfind(util::kPathDelimiter);
#endif
      // Ends the climb at a name without a delimiter or at a root. "/a/b" goes to "/a", then "/",
      // whose only delimiter is its last character, and stops there.
      if (cut == std::u16string_view::npos || cut + 1 == path.size()) break;
      // A root keeps its delimiter ("/", "C:").
      if (cut == 0 || path[cut - 1] == u':') ++cut;
      path = path.substr(0, cut);
      const auto above = byPath.find(path);
      // An unlisted folder does not end the climb: with "/a" and "/a/b/c" listed but not "/a/b",
      // the files of "/a/b/c" still reach "/a".
      if (above == byPath.end()) continue;
      FileTotal& sum = subtrees_[above->second];
      sum.files += own.files;
      sum.bytes = SaturatingSum(sum.bytes, own.bytes);
      // The hash map yields groups in no set order, so here the furthest position has to be picked
      // by comparison.
      sum.last = std::max(sum.last, own.last);
    }
  }
  endings_.reserve(subtrees_.size());
  for (const auto& [group, sum] : subtrees_) {
    const ListedFolder* folder = folders_[group];
    endings_.push_back(Ending{sum.last, group, folder->depth, folder});
  }
  // If "/a" and "/a/b" both end at position 9, "/a/b" comes first, so the inner total stands
  // before the one that includes it.
  std::sort(endings_.begin(), endings_.end(), [](const Ending& a, const Ending& b) {
    return a.position != b.position ? a.position < b.position : a.depth > b.depth;
  });
}

void ListingTotals::Flush() {
  // Without an open run there is nothing to add; this also keeps an empty listing from creating an
  // entry for group 0.
  if (!inRun_) return;
  AddTo(groups_[runGroup_], run_);
  AddTo(all_, run_);
  run_ = FileTotal{};
  inRun_ = false;
}

// The pointer leads into the hash map, so a later Add may invalidate it.
const FileTotal* ListingTotals::OfGroup(GroupNumber group) const {
  const auto found = groups_.find(group);
  return found == groups_.end() ? nullptr : &found->second;
}

const FileTotal* ListingTotals::SubtreeOfGroup(GroupNumber group) const {
  const auto found = subtrees_.find(group);
  return found == subtrees_.end() ? nullptr : &found->second;
}

ListingTotals CountListing(const EntryList& list, bool withSubfolders) {
  ListingTotals totals;
  std::size_t index = 0;
  for (const ListedFile entry : list) {
    if (withSubfolders) {
      // An empty name marks a folders-only entry, which brings its folder's counted files and
      // bytes. Even with 0 files it opens a group, so the folder still gets an ending.
      const bool folderEntry = entry.NativeName().empty();
      totals.Add(index++, entry.Folder(), folderEntry ? entry.Folder().files : 1,
                 folderEntry ? entry.Folder().bytes : entry.Record().size);
    } else {
      totals.Add(index++, entry.Group(), entry.Record().size);
    }
  }
  totals.Finish(withSubfolders);
  return totals;
}

std::u16string FolderTotalText(const FileTotal& total, SizeMode sizeMode,
                               const platform::RegionalFormats& formats) {
  // The count goes in twice: as a number to choose between singular and plural, and as grouped
  // text to be shown.
  return platform::DecodeFileName(platform::TranslatePluralFormat(
      "%s Datei, %s", "%s Dateien, %s", total.files, Grouped(total.files, formats),
      SizeText(total.bytes, sizeMode, formats)));
}

std::u16string FolderTotalWithSubfoldersText(const FileTotal& own, const FileTotal& subtree,
                                             SizeMode sizeMode,
                                             const platform::RegionalFormats& formats) {
  return FolderTotalText(own, sizeMode, formats) + u"; " +
         SubtreeTotalText(subtree, sizeMode, formats);
}

std::u16string SubtreeTotalText(const FileTotal& subtree, SizeMode sizeMode,
                                const platform::RegionalFormats& formats) {
  return platform::TranslateFormatText("mit Unterverzeichnissen %s",
                                       FolderTotalText(subtree, sizeMode, formats));
}

std::u16string GrandTotalText(const ListingTotals& totals, SizeMode sizeMode,
                              const platform::RegionalFormats& formats) {
  const std::uint64_t files = totals.All().files;
  const std::uint64_t folders = totals.Folders();
  // Files and folders each get a plural form of their own before they are joined, since 1 file in
  // 1 folder and 5 files in 1 folder need different wording.
  const std::string filesText =
      platform::TranslatePluralFormat("%s Datei", "%s Dateien", files, Grouped(files, formats));
  const std::string foldersText = platform::TranslatePluralFormat(
      "%s Verzeichnis", "%s Verzeichnissen", folders, Grouped(folders, formats));
  return platform::DecodeFileName(
      platform::TranslateFormat("Gesamt: %s in %s, %s", filesText, foldersText,
                                SizeText(totals.All().bytes, sizeMode, formats)));
}

}  // namespace scanroll::listing
