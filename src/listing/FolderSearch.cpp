// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/FolderSearch.h"

#include "util/StringUtils.h"

namespace scanroll::listing {

// Turns a mask's items into compiled patterns, counts how many of them a name matches, and builds
// attribute bits and records for the entries found. An item that starts with "!" becomes an
// exclusion, and one matching exclusion outweighs every match. Names are folded into folded_,
// which each object reuses from call to call, so one object must not match on two threads at once.
// Apart from the patterns, AttributesOf gives the bits that Admitted tests and that the Make
// functions store.
MaskPatterns::MaskPatterns(std::vector<std::u16string> items) {
  auto compiled = std::make_shared<Compiled>();
  compiled->patterns.reserve(items.size());
  std::vector<std::u16string> included;
  for (auto& item : items) {
    if (!item.empty() && item.front() == u'!') {
      compiled->exclusions.emplace_back(std::u16string_view(item).substr(1));
      continue;
    }
    // Compiled before the move below, which leaves `item` without its text.
    const platform::WildcardPattern& pattern = compiled->patterns.emplace_back(item);
    if (!pattern.MatchesNothing()) ++compiled->matchable;
    if (pattern.MatchesEverything()) ++compiled->everything;
    if (platform::PatternSearch::kBySystem) included.push_back(std::move(item));
  }
  // "!*.o" alone leaves no pattern that can match, so "*" is put in and every name but those
  // ending in ".o" counts 1. Patterns that match nothing are replaced as well.
  if (compiled->matchable == 0 && !compiled->exclusions.empty()) {
    // Exclusions alone leave everything else in.
    compiled->patterns.assign(1, platform::WildcardPattern(u"*"));
    compiled->matchable = compiled->everything = 1;
    included.assign(1, u"*");
  }
  compiled->patterns.shrink_to_fit();
  compiled->exclusions.shrink_to_fit();
  if (platform::PatternSearch::kBySystem) compiled->search = platform::PatternSearch(included);
  compiled_ = std::move(compiled);
}

MaskPatterns MaskPatterns::FromMaskItems(std::u16string_view mask) {
  std::u16string_view rest = mask;
  std::vector<std::u16string> patterns;
  do {
    patterns.emplace_back(util::TakeNextItem(rest, u';'));
  } while (!rest.empty());
  return MaskPatterns(std::move(patterns));
}

MaskPatterns MaskPatterns::FromMaskParts(std::u16string_view mask) {
  std::vector<std::u16string> patterns;
  for (;;) {
    const std::size_t semicolon = mask.find(u';');
    // Empty parts are kept: "a;;b;" gives "a", "", "b" and "".
    patterns.emplace_back(mask.substr(0, semicolon));
    if (semicolon == std::u16string_view::npos) break;
    mask.remove_prefix(semicolon + 1);
  }
  return MaskPatterns(std::move(patterns));
}

std::size_t MaskPatterns::CountMatches(std::u16string_view name) {
  const Compiled& c = *compiled_;
  // Each pattern that can match at all matches every name here, so the count is known beforehand;
  // it is 0 when none can match.
  if (c.everything == c.matchable && c.exclusions.empty()) {
    return c.everything;  // "*.*" alone: no folding needed
  }
  folded_.Assign(name);
  // Reads folded_, so it must follow the Assign.
  if (ExcludesFolded()) return 0;
  std::size_t n = 0;
  for (const auto& p : c.patterns) n += p.Matches(folded_) ? 1 : 0;
  return n;
}

bool MaskPatterns::Excludes(std::u16string_view name) {
  if (compiled_->exclusions.empty()) return false;
  folded_.Assign(name);
  return ExcludesFolded();
}

bool MaskPatterns::ExcludesFolded() const {
  for (const auto& p : compiled_->exclusions) {
    if (p.Matches(folded_)) return true;
  }
  return false;
}

std::uint32_t AttributesOf(platform::NativeNameView name, const platform::EntryStatus& status) {
  // The system's own bits where it keeps them (Windows), as they are.
  if (status.hasAttributes) {
    return status.attributes & (kReadOnlyAttribute | kHiddenAttribute | kSystemAttribute |
                                kFolderAttribute | kArchiveAttribute);
  }
  std::uint32_t attr = 0;
  if (!name.empty() && name.front() == '.') attr |= kHiddenAttribute;
  if (status.kind == platform::EntryKind::Folder) attr |= kFolderAttribute;
  // An entry of kind Other passes Admitted only where system files are let in.
  if (status.kind == platform::EntryKind::Other) attr |= kSystemAttribute;
  if (status.readOnly) attr |= kReadOnlyAttribute;
  return attr;
}

bool Admitted(std::uint32_t attr, bool hidden, bool system, bool folders) {
  // Each bit needs its own permission: a hidden folder passes only with both `hidden` and
  // `folders`.
  if ((attr & kHiddenAttribute) != 0 && !hidden) return false;
  if ((attr & kSystemAttribute) != 0 && !system) return false;
  return (attr & kFolderAttribute) == 0 || folders;
}

FileDetails MakeFileDetails(std::u16string_view name, const platform::EntryStatus& status,
                            std::uint32_t attr) {
  return FileDetails{name, status.size, attr, status.lastWrite};
}

FileRecord MakeFileRecord(const platform::FolderListing& listing, std::size_t i,
                          const platform::EntryStatus& status, std::uint32_t attr) {
  FileRecord r;
  r.size = status.size;
  r.SetLastWriteTime(status.lastWrite);
  r.SetAttributes(attr);
  // The record takes only the name's place and length, so reading the name later needs the
  // listing's name buffer.
  r.nameOffset = listing.entries[i].offset;
  // No system has names longer than this (Linux: 255 bytes, Windows: 255 units).
  r.nameLength = static_cast<std::uint16_t>(listing.entries[i].length);
  return r;
}

}  // namespace scanroll::listing
