// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry list: (key, entry) pairs kept in key order at all times, with no
// two equal keys. Keys compare with the user locale's collation, letter case
// ignored; keys the collation finds equal but whose code units differ are both
// kept, in code-unit order. Adding an identical key keeps the first entry.
//
// Public reading API (used by the layout, the window and the lister):
//   Count(), range-for over the entries in key order (const ListedFile&), Clear().
//
// Each entry goes to its sorted place when it is added, in O(log n): the list
// is a B-tree of entries. Entries of one folder share its ListedFolder, and keys
// are not stored when they can be rebuilt from the entry (folder path, blank,
// name). Two entries of one folder compare by their names; entries of two
// folders mostly by primary collation bytes made once per folder.
#include <absl/container/btree_set.h>
#include <absl/types/compare.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "listing/ListedFile.h"
#include "platform/Collator.h"

namespace scanroll::listing {

class EntryList {
  struct Record;
  struct Impl;
  struct RecordOrder {
    const Impl* impl;
    absl::weak_ordering operator()(const Record* a, const Record* b) const;
  };
  using Tree = absl::btree_set<const Record*, RecordOrder>;

 public:
  // Keys compare in the user's locale (platform::Collator::ForUser()).
  EntryList();
  explicit EntryList(std::shared_ptr<const platform::Collator> collator);
  ~EntryList();
  EntryList(const EntryList&) = delete;
  EntryList& operator=(const EntryList&) = delete;

  std::size_t Count() const;
  // Releases every entry, every folder record and all memory the keys took.
  void Clear();

  // The folder record for the entries of one folder; the list owns it until Clear.
  const ListedFolder* AddFolder(std::u16string path, GroupNumber group, Depth depth);

  // Adds an entry made of `folder` (from AddFolder) and `record` under `key` at
  // its sorted place. If an identical key is already there, nothing changes,
  // the new entry is released and the result is false.
  bool Add(std::u16string_view key, const ListedFolder* folder, FileRecord record);

  // Add under the key of the folder-tree scan: the folder's path, one blank
  // and the file's name. Cheapest with a folder from this list's AddFolder.
  bool AddFile(const ListedFolder* folder, FileRecord record);

  // Says that all keys to come begin with `prefix` (a walk's start folder), so
  // the list need not sort by it. Only on an empty list; Clear forgets it. A
  // key that turns out not to begin with it is still ordered correctly.
  void SetCommonKeyPrefix(std::u16string_view prefix);

  const platform::Collator& KeyCollator() const;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ListedFile;
    using difference_type = std::ptrdiff_t;
    using pointer = const ListedFile*;
    using reference = const ListedFile&;

    const_iterator() = default;
    reference operator*() const;
    pointer operator->() const { return &**this; }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++it_;
      return old;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.it_ == b.it_;
    }
    // The key the entry was added under.
    std::u16string Key() const;

   private:
    friend class EntryList;
    const_iterator(const EntryList* list, Tree::const_iterator it) : list_(list), it_(it) {}
    const EntryList* list_ = nullptr;
    Tree::const_iterator it_;
  };
  const_iterator begin() const;
  const_iterator end() const;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace scanroll::listing
