// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/ListingTotals.h"

#include <limits>

#include "listing/NumberUtils.h"
#include "platform/FileNames.h"
#include "platform/MessageCatalog.h"

namespace scanroll::listing {
namespace {

// Sizes are never negative, but a sum of sparse files of terabytes each may
// pass the largest int64: it stays there.
std::int64_t SaturatingSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    return b < 0 ? std::numeric_limits<std::int64_t>::min()
                 : std::numeric_limits<std::int64_t>::max();
  }
  return sum;
}

void AddTo(FileTotal& total, const FileTotal& more) {
  total.files += more.files;
  total.bytes = SaturatingSum(total.bytes, more.bytes);
  total.last = more.last;
}

std::u16string Grouped(std::uint64_t count, const platform::RegionalFormats& formats) {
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
  if (!inRun_ || group != runGroup_) {
    Flush();
    inRun_ = true;
    runGroup_ = group;
  }
  ++run_.files;
  run_.bytes = SaturatingSum(run_.bytes, size);
  run_.last = index;
}

void ListingTotals::Finish() { Flush(); }

void ListingTotals::Flush() {
  if (!inRun_) return;
  AddTo(groups_[runGroup_], run_);
  AddTo(all_, run_);
  run_ = FileTotal{};
  inRun_ = false;
}

const FileTotal* ListingTotals::OfGroup(GroupNumber group) const {
  const auto found = groups_.find(group);
  return found == groups_.end() ? nullptr : &found->second;
}

ListingTotals CountListing(const EntryList& list) {
  ListingTotals totals;
  std::size_t index = 0;
  for (const ListedFile entry : list) totals.Add(index++, entry.Group(), entry.Record().size);
  totals.Finish();
  return totals;
}

std::u16string FolderTotalText(const FileTotal& total, SizeMode sizeMode,
                               const platform::RegionalFormats& formats) {
  return platform::DecodeFileName(platform::TranslatePluralFormat(
      "%s Datei, %s", "%s Dateien, %s", total.files, Grouped(total.files, formats),
      SizeText(total.bytes, sizeMode, formats)));
}

std::u16string GrandTotalText(const ListingTotals& totals, SizeMode sizeMode,
                              const platform::RegionalFormats& formats) {
  const std::uint64_t files = totals.All().files;
  const std::uint64_t folders = totals.Folders();
  const std::string filesText =
      platform::TranslatePluralFormat("%s Datei", "%s Dateien", files, Grouped(files, formats));
  const std::string foldersText = platform::TranslatePluralFormat(
      "%s Verzeichnis", "%s Verzeichnissen", folders, Grouped(folders, formats));
  return platform::DecodeFileName(
      platform::TranslateFormat("Gesamt: %s in %s, %s", filesText, foldersText,
                                SizeText(totals.All().bytes, sizeMode, formats)));
}

}  // namespace scanroll::listing
