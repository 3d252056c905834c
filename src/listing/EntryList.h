// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry list: (key, entry) pairs in key order, with no two identical
// keys. Keys compare with the user locale's collation, letter case ignored;
// keys the collation finds equal but whose code units differ are both kept,
// in code-unit order. Of identical keys the entry added first stays.
//
// Reading (the layout, the window, the lister): Count(), range-for over the
// entries in key order (ListedFile, a view of what the list owns), Clear().
// The list may be read by several threads at once, once it is filled.
//
// The list is made of ordered runs, one per folder: the entries of a folder
// compare by their names alone (sort keys made once per name), and the
// entries of two folders by the primary collation bytes of "path + blank",
// made once per folder, wherever those differ. Only folders whose bytes begin
// one another's (siblings "A" and "A B", case variants) have their entries
// merged one by one by the whole keys. Keys are not stored where they can be
// rebuilt (folder path, blank, name). A walk hands over whole folders, each
// already in order (AddFolderRun); entries added one at a time are put in
// order when the list is next read.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "listing/ListedFile.h"
#include "listing/NamePool.h"
#include "platform/Collator.h"

namespace scanroll::listing {

class EntryList {
  struct Run;
  struct Impl;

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

  // Adds an entry made of `folder` (from AddFolder) and `file` under `key`;
  // the list keeps a copy of the file's name (in the system's form, as
  // platform::ToNativeName gives it). If an identical key was added before
  // with Add or AddFile, nothing changes and the result is false.
  bool Add(std::u16string_view key, const ListedFolder* folder, const FileDetails& file);

  // Add under the key of the folder-tree scan: the folder's path, one blank
  // and the file's name. Cheapest with a folder from this list's AddFolder.
  bool AddFile(const ListedFolder* folder, const FileDetails& file);

  // The files of one folder at once, under the keys "path, blank, name":
  // `records` in the order of an EntrySorter made with this list's collator
  // and common prefix (FolderOrder.h), `primary` its FolderPrimary of `path`
  // (or empty). An entry whose key is identical to one of a folder added
  // before is dropped when the list is put in order. The records' names are
  // in `names` (FileRecord::nameOffset), which are not copied: they must be
  // in this list's pools (KeepNames).
  void AddFolderRun(std::u16string path, GroupNumber group, Depth depth,
                    std::vector<FileRecord> records, const platform::NativeNameChar* names,
                    std::vector<std::uint8_t> primary);

  // Keeps `names` until Clear: the names of the records of AddFolderRun.
  void KeepNames(NamePool names);

  // A folders-only entry (an empty record) under the key `path`, with its
  // WholeKey from such an EntrySorter (or empty), and the count and size of
  // its own files where the walk counted them.
  void AddFolderEntry(std::u16string path, GroupNumber group, Depth depth,
                      std::vector<std::uint8_t> wholeKey, std::uint64_t files = 0,
                      std::int64_t bytes = 0);

  // Says that all keys to come begin with `prefix` (a walk's start folder), so
  // the list need not sort by it. Only on an empty list; Clear forgets it. A
  // key that turns out not to begin with it is still ordered correctly.
  void SetCommonKeyPrefix(std::u16string_view prefix);
  // The prefix in force: what an EntrySorter for AddFolderRun is made with.
  const std::u16string& CommonKeyPrefix() const;

  const platform::Collator& KeyCollator() const;
  std::shared_ptr<const platform::Collator> SharedKeyCollator() const;

  // Puts the list in order now, the folders sorted on up to `jobs` threads,
  // rather than when it is next read (on the reading thread alone).
  void PutInOrder(int jobs) const;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ListedFile;
    using difference_type = std::ptrdiff_t;
    using reference = ListedFile;
    struct Arrow {
      ListedFile entry;
      const ListedFile* operator->() const { return &entry; }
    };
    using pointer = Arrow;

    const_iterator() = default;
    ListedFile operator*() const;
    Arrow operator->() const { return Arrow{**this}; }
    const_iterator& operator++();
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.segment_ == b.segment_ && a.position_ == b.position_;
    }
    // The key the entry was added under.
    std::u16string Key() const;
    // How many entries from this one on are of its folder for sure (at
    // least 1): the rest of a folder's run.
    std::size_t SameFolderAhead() const;
    // Moves on by `count` entries (++ that often).
    void Skip(std::size_t count);

   private:
    friend class EntryList;
    const_iterator(const Impl* impl, std::size_t segment, std::size_t position)
        : impl_(impl), segment_(segment), position_(position) {}
    const Impl* impl_ = nullptr;
    std::size_t segment_ = 0;
    std::size_t position_ = 0;
  };
  const_iterator begin() const;
  const_iterator end() const;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace scanroll::listing
