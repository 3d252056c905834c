// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Filling the entry list from the file list control's folder: its selected
// files, all of its files, or a depth-limited walk of the folder tree.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/EntryList.h"
#include "platform/Collator.h"

namespace scanroll::listing {

// The file list control as the scan reads it.
struct FileListState {
  std::u16string directory;           // full path, no trailing "/" except the root
  std::u16string mask;                // patterns separated by ";"
  std::vector<std::u16string> items;  // the names it lists, in its order
  std::vector<bool> selected;         // parallel to items (may be empty: nothing selected)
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

struct ScanRequest {
  FileListState fileList;
  bool walkTree = true;                       // folder-tree mode
  bool foldersOnly = false;                   // "nur Verzeichnisse"
  int levels = -1;                            // depth limit; -1 = all
  const ScanOptionSource* options = nullptr;  // required
  // Called on the calling thread once per visited folder, as it is taken up
  // (with one thread: before it is read). Returning false stops the walk:
  // every thread ends once its current system call returns, the folders not
  // yet searched in full are left out, and what was found stays in the list.
  std::function<bool(const ScanProgress&)> onFolder;
  // Threads of the folder-tree walk; 1 walks on the calling thread alone.
  int jobs = 1;
};

// A folder of the walk that could not be opened or read, and why.
struct UnreadableFolder {
  std::u16string path;
  int error = 0;  // errno
};

struct ScanResult {
  std::int32_t foldersSearched = 0;
  bool walkedTree = false;  // the folder-tree mode ran (the window then keeps its mask)
  bool stopped = false;     // onFolder asked to stop
  std::u16string status;    // "N Verzeichnisse durchsucht\r\nM Dateien gefunden"
  // Counted as searched, contributing nothing; in the walk's depth-first order.
  std::vector<UnreadableFolder> unreadable;
};

// Clears `list` and fills it as the request says.
ScanResult BuildEntryList(const ScanRequest& request, EntryList& list);

// The two status lines in the messages language, "N Verzeichnisse durchsucht"
// and "M Dateien gefunden", and both joined by CR LF as the window shows them.
std::u16string FoldersSearchedText(std::int32_t foldersSearched);
std::u16string FilesFoundText(std::size_t entryCount);
std::u16string StatusText(std::int32_t foldersSearched, std::size_t entryCount);

// The files of `directory` as the file list control lists them: the mask split
// at ";", each part searched in turn (repeats kept), hidden and system files
// only when admitted, folders never; in alphabetical order.
std::vector<std::u16string> ReadFileList(const std::u16string& directory,
                                         const std::u16string& mask, bool hidden, bool system);
// The same in the order of a given collation (ReadFileList uses the user's).
std::vector<std::u16string> ReadFileList(const std::u16string& directory,
                                         const std::u16string& mask, bool hidden, bool system,
                                         const platform::Collator& collator);

}  // namespace scanroll::listing
