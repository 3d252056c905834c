// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/MatchingFiles.h"

#include <string>
#include <vector>

#include "listing/FolderSearch.h"
#include "platform/FileNames.h"
#include "platform/FolderReader.h"
#include "platform/PatternSearch.h"

namespace scanroll::listing {

using platform::EntryKind;
using platform::EntryStatus;

std::vector<std::u16string> ListMatchingFiles(const std::u16string& folder,
                                              const std::u16string& mask, bool hidden, bool system,
                                              const platform::Collator& collator) {
  std::vector<std::u16string> names;
  const platform::FolderHandle dir = platform::OpenFolder(folder);
  if (!dir.IsOpen()) return names;
  MaskPatterns parts = MaskPatterns::FromMaskParts(mask);
  if (parts.MatchesNothing()) return names;
  // Where the system finds the mask's files (Windows), its searches.
  platform::PatternFinds finds;
  if (parts.SearchesFolders()) parts.SearchFolder(dir.Fd(), finds, nullptr);
  platform::ReadFolder(dir.Fd(), [&](const platform::FolderEntry& e) {
    // Hidden and system as the system says where it keeps attributes
    // (Windows), else a name beginning with "." and anything neither file
    // nor folder.
    const bool hiddenEntry =
        e.hasAttributes ? (e.attributes & kHiddenAttribute) != 0 : e.name.front() == '.';
    const bool systemEntry = e.hasAttributes && (e.attributes & kSystemAttribute) != 0;
    if (e.kind == EntryKind::Folder || (!hidden && hiddenEntry)) return;
    std::u16string name = platform::FromNativeName(e.name);
    // Each part of the mask is a search of its own: a name that two parts
    // match is listed twice.
    const std::size_t times = parts.CountFound(finds, e.name, name);
    if (times == 0) return;
    EntryKind kind = e.kind;
    if (kind == EntryKind::Unknown) {
      EntryStatus status;
      if (!platform::StatEntry(dir.Fd(), e.name.data(), status)) return;
      kind = status.kind;
    }
    if (kind == EntryKind::Folder || ((kind == EntryKind::Other || systemEntry) && !system)) {
      return;
    }
    for (std::size_t i = 1; i < times; ++i) names.push_back(name);
    names.push_back(std::move(name));
  });
  platform::SortCollated(collator, names);
  return names;
}

std::vector<std::u16string> ListMatchingFiles(const std::u16string& folder,
                                              const std::u16string& mask, bool hidden,
                                              bool system) {
  return ListMatchingFiles(folder, mask, hidden, system, *platform::Collator::ForUser());
}

}  // namespace scanroll::listing
