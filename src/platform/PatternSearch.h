// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which entries of a folder the inclusion patterns of a mask find.
//
// POSIX has no folder search by pattern: there our own matcher
// (platform/Wildcard.h) matches each name, and this search does nothing.
//
// On Windows the system's own folder search finds them: one
// FindFirstFileExW of folder\pattern per pattern and folder, so that its
// matching holds, short (8.3) names and the DOS reading of "." and "?"
// included. "*" and "*.*" find every name there and cost no search; a
// pattern found more than once in a mask is searched once. A pattern with
// "\" or "/" would search another folder and finds nothing, as one with a
// NUL does; a search that cannot start finds nothing. The names found
// count only where the folder's own read lists them, so an entry made
// between the read and the search is not listed.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FolderReader.h"

#ifdef _WIN32
#include <functional>
#include <unordered_map>
#endif

namespace scanroll::platform {

// What the searches of one folder found: how many patterns found each name
// (on POSIX nothing, as nothing is searched).
class PatternFinds {
 public:
#ifdef _WIN32
  std::uint32_t Count(NativeNameView name) const {
    const auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
  }

 private:
  friend class PatternSearch;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(NativeNameView name) const { return std::hash<NativeNameView>{}(name); }
  };
  std::unordered_map<NativeName, std::uint32_t, NameHash, std::equal_to<>> counts_;
#endif
};

class PatternSearch {
 public:
  // Whether the system finds the names (Windows) rather than our own matcher.
#ifdef _WIN32
  static constexpr bool kBySystem = true;
#else
  static constexpr bool kBySystem = false;
#endif

  PatternSearch() = default;
  // `patterns`: the mask's inclusion patterns, each as often as it stands.
  explicit PatternSearch(const std::vector<std::u16string>& patterns);

#ifdef _WIN32
  // Whether a folder needs searches of its own: some pattern does not find
  // every name.
  bool SearchesFolders() const { return !searched_.empty(); }
  // Searches the folder `dir` for each pattern into `finds`. False, with
  // `finds` incomplete, when `cancel` is set meanwhile.
  bool Search(FolderRef dir, PatternFinds& finds, const std::atomic<bool>* cancel) const;
  // The number of patterns that find the entry `name` of the folder searched
  // into `finds`.
  std::size_t Count(const PatternFinds& finds, NativeNameView name) const {
    return everything_ + finds.Count(name);
  }

 private:
  struct Searched {
    NativeName pattern;
    std::uint32_t times = 0;  // how often it stands in the mask
  };
  std::vector<Searched> searched_;
  std::size_t everything_ = 0;  // patterns "*" and "*.*"
#else
  static constexpr bool SearchesFolders() { return false; }
  bool Search(FolderRef, PatternFinds&, const std::atomic<bool>*) const { return true; }
  std::size_t Count(const PatternFinds&, NativeNameView) const { return 0; }
#endif
};

#ifndef _WIN32
inline PatternSearch::PatternSearch(const std::vector<std::u16string>&) {}
#endif

}  // namespace scanroll::platform
