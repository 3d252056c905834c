#pragma once
// The entry list: (key, entry) pairs kept in key order at all times, with no
// two equal keys. Keys compare with the user locale's collation, letter case
// ignored; keys the collation finds equal but whose code units differ are both
// kept, in code-unit order. Adding an identical key keeps the first entry.
//
// Public reading API (used by the layout, the window and the lister):
//   Count(), range-for over the entries in key order (const TFileInfo&), Clear().
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "listing/FileInfo.h"

namespace scanroll {

class EntryList {
 public:
  EntryList();
  ~EntryList();
  EntryList(const EntryList&) = delete;
  EntryList& operator=(const EntryList&) = delete;

  std::size_t Count() const;
  void Clear();

  class const_iterator;
  const_iterator begin() const;
  const_iterator end() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace scanroll
