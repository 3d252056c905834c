// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PatternSearch.h"

#include <windows.h>

#include <unordered_map>

namespace scanroll::platform {
namespace {

// Entries found between two looks at the cancel flag.
constexpr std::uint32_t kCancelInterval = 256;

bool Cancelled(const std::atomic<bool>* cancel) {
  return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

}  // namespace

PatternSearch::PatternSearch(const std::vector<std::u16string>& patterns) {
  std::unordered_map<NativeName, std::size_t> index;  // of each pattern in searched_
  for (const std::u16string& pattern : patterns) {
    if (pattern.empty()) continue;  // finds nothing
    if (pattern == u"*" || pattern == u"*.*") {
      ++everything_;
      continue;
    }
    // Another folder's names, or a path cut short at the NUL: nothing of this folder.
    if (pattern.find_first_of(std::u16string_view(u"\\/\0", 3)) != std::u16string::npos) continue;
    const auto [at, added] = index.try_emplace(ToNativeName(pattern), searched_.size());
    if (added) {
      searched_.push_back(Searched{at->first, 1});
    } else {
      ++searched_[at->second].times;
    }
  }
}

bool PatternSearch::Search(FolderRef dir, PatternFinds& finds,
                           const std::atomic<bool>* cancel) const {
  finds.counts_.clear();
  if (dir == kNoFolder) return true;
  std::wstring path(dir);
  const std::size_t folderLength = path.size();
  for (const Searched& s : searched_) {
    if (Cancelled(cancel)) return false;
    path.resize(folderLength);
    path += s.pattern;
    WIN32_FIND_DATAW data;
    const HANDLE search =
        FindFirstFileExW(path.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                         FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) continue;  // nothing found, or no search
    std::uint32_t found = 0;
    do {
      if (++found % kCancelInterval == 0 && Cancelled(cancel)) {
        FindClose(search);
        return false;
      }
      finds.counts_[NativeName(data.cFileName)] += s.times;
    } while (FindNextFileW(search, &data));
    FindClose(search);
  }
  return true;
}

}  // namespace scanroll::platform
