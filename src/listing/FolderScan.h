// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Filling the entry list from a scan source: the files selected in it, all
// the files it names, or a depth-limited walk of the folder tree below it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/EntryList.h"

namespace scanroll::listing {

// What a scan lists: a folder, the mask its walk matches, and the files named
// in it with the ones selected among them.
struct ScanSource {
  std::u16string folder;              // full path, no trailing "/" except the root
  std::u16string mask;                // patterns separated by ";"
  std::vector<std::u16string> names;  // files of `folder`, in the order they are listed
  std::vector<bool> selected;         // parallel to names (may be empty: nothing selected)
};

// The hidden and system options, read on the calling thread before the walk
// and at each call of onFolder; folders taken up afterwards use those values.
class ScanOptionSource {
 public:
  virtual ~ScanOptionSource() = default;
  virtual bool Hidden() const = 0;
  virtual bool System() const = 0;
};

// Fixed option values, for the lister and tests.
class FixedScanOptions final : public ScanOptionSource {
 public:
  FixedScanOptions(bool hidden, bool system) : hidden_(hidden), system_(system) {}
  bool Hidden() const override { return hidden_; }
  bool System() const override { return system_; }

 private:
  bool hidden_, system_;
};

struct ScanProgress {
  std::int32_t foldersSearched = 0;  // so far, this one not yet
  std::size_t entriesFound = 0;      // in the folders searched so far
  std::u16string_view folder;        // the folder about to be searched
};

// What a scan lists and how, as plain values: what a caller gathers before
// the scan starts (the window on its own thread) and hands to a request.
struct ScanParameters {
  ScanSource source;
  bool walkTree = true;      // folder-tree mode
  bool foldersOnly = false;  // the folders alone, no files
  // The subfolders of a folder at level L (the source's folder is level 0)
  // are visited while L <= depthLimit; none: every level.
  std::optional<int> depthLimit;
  // Threads of the folder-tree walk; 1 walks on the calling thread alone.
  int jobs = 1;
  // The fewest entries of a part handed on before the walk has ended
  // (ScanRequest::onListedPart): each part costs its reader a start of the
  // layout's threads.
  std::size_t leastPartEntries = 16384;
  // In a git work tree, what git ignores is neither listed nor entered
  // (listing/IgnoreRules.h); outside one nothing changes. Selected files are
  // listed whatever git says.
  bool gitIgnore = false;
  // A folder on another file system (device) than the source's folder is
  // listed as a folder but not entered.
  bool oneFileSystem = false;
  // With foldersOnly: each folder's entry holds the count and size of its
  // own files that the mask admits (ListedFolder::files, ::bytes); the walk
  // reads and stats them as the files mode does.
  bool countFiles = false;
};

struct ScanRequest : ScanParameters {
  explicit ScanRequest(const ScanOptionSource& hiddenAndSystem, ScanParameters parameters = {})
      : ScanParameters(std::move(parameters)), options(hiddenAndSystem) {}

  const ScanOptionSource& options;
  // Called on the calling thread once per visited folder, as it is taken up
  // (with one thread: before it is read). Returning false stops the walk:
  // every thread ends once its current system call returns, and the list
  // holds the folders that come, in the listing's order, before the first
  // one not searched in full (CompletePrefix.h).
  std::function<bool(const ScanProgress&)> onFolder;
  // With it, a walk of more than one thread that lists files hands on the
  // listing in parts while it runs, each as soon as its order is final (the
  // folders before the first one not searched in full, CompletePrefix.h):
  // called on the calling thread with a list in order whose entries follow
  // those of the parts before it; the list that the walk fills then holds
  // the rest. Returning false stops the walk, which then hands on nothing
  // more. Without it (or with one thread, or folders only) the list holds
  // everything.
  std::function<bool(const EntryList& part)> onListedPart;
};

// A folder of the walk that could not be opened or read, and why.
struct UnreadableFolder {
  std::u16string path;
  int error = 0;  // errno
};

struct ScanResult {
  std::int32_t foldersSearched = 0;
  std::size_t entriesFound = 0;  // the entries in the list and in the parts handed on
  bool walkedTree = false;       // the folder-tree mode ran, with the source's mask
  bool stopped = false;          // onFolder asked to stop
  // Counted as searched, contributing nothing; in the walk's depth-first order.
  std::vector<UnreadableFolder> unreadable;
};

// Clears `list` and fills it as the request says.
ScanResult BuildEntryList(const ScanRequest& request, EntryList& list);

}  // namespace scanroll::listing
