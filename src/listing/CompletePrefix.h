// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a walk that has not searched every folder can list: the folders that
// come, in the listing's order, before the first folder not searched in
// full, each of them whole, and nothing after that point. So the lines of
// such a listing are a prefix, by whole folder groups, of the lines the
// finished walk would give, whatever order the threads searched in.
//
// A folder not searched in full may hold entries anywhere from its own key
// on, and subfolders not found yet, whose keys ("path/...") follow its own
// ("path" and a blank sort before "path/"). A folder searched in full whose
// primary bytes begin those of such a folder shares runs of the listing with
// it (the entry list merges them entry by entry), so the cut moves before it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Collator.h"

namespace scanroll::listing {

class CompletePrefix {
 public:
  // `foldersOnly`: the listing is one entry per folder, keyed by its path,
  // as the folders-only mode lists them.
  CompletePrefix(const platform::Collator& collator, bool foldersOnly);

  // A folder not searched in full (or not decided yet, such as a link).
  void AddUnfinished(std::u16string_view path);
  // A folder searched in full; `hasEntries`: it contributes entries (only
  // such a folder can share runs with another). Returns its index.
  std::size_t AddFinished(std::u16string_view path, bool hasEntries);

  // Whether the finished folder of that index lies before the cut; valid
  // once every folder has been added.
  bool Lists(std::size_t finished) const;

 private:
  struct Key {
    std::vector<std::uint8_t> bytes;
    std::u16string path;  // decides between collation-equal keys (folders only)
  };
  Key KeyOf(std::u16string_view path) const;
  static bool Less(const Key& a, const Key& b);
  void Seal() const;

  const platform::Collator& collator_;
  bool foldersOnly_;
  std::vector<Key> unfinished_;
  std::vector<Key> finished_;
  std::vector<bool> hasEntries_;
  mutable bool sealed_ = false;
  mutable bool anyCut_ = false;
  mutable Key cut_;
};

}  // namespace scanroll::listing
