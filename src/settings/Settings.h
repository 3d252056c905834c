// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's stored options: the keys of the settings file's section
// "Config" as one plain value, and its reading from and writing into the
// in-memory file. Reading applies every key's rule (defaults, clamps, the
// column rule), so that the programs take the values as they are.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "filter/FilterString.h"
#include "listing/SizeMode.h"
#include "settings/IniFile.h"

namespace scanroll::settings {

inline constexpr std::u16string_view kSection = u"Config";

inline constexpr int kNoDepthLimit = -1;  // the stored depth limit of "every level"
inline constexpr int kMaxDepthLimit = 9999;
inline constexpr int kMinSizeMode = static_cast<int>(listing::SizeMode::NoneChosen);
inline constexpr int kMaxSizeMode = static_cast<int>(listing::SizeMode::Decimal);
inline constexpr int kMinColumnWidth = 1;
inline constexpr int kMaxColumnWidth = 99;

// One column key: whether the column is shown, and its width.
struct StoredColumn {
  bool shown = false;
  int width = 1;  // 1 ... 99 once read
};

// Defaults are those of a missing file. In the order of the file.
struct Settings {
  std::u16string folder;    // the folder the tree opens at start
  std::u16string filename;  // the last saved listing
  std::u16string filter{filter::kDefaultFilter};
  int filterIndex = 0;  // an item of `filter`
  bool hidden = false;
  bool system = false;
  bool subfolders = true;         // walk the folder tree
  std::optional<int> depthLimit;  // 0 ... 9999; none (stored as -1): every level
  bool foldersOnly = false;       // the folders alone; walks the tree as well
  bool indentFolders = true;
  listing::SizeMode sizeMode = listing::SizeMode::Binary;  // stored as -1 ... 2
  // The column keys: stored negative when the column is shown; the magnitude
  // is the width, 1 ... 99.
  StoredColumn nameColumn{true, 20};
  StoredColumn sizeColumn{false, 10};
  StoredColumn dateColumn{false, 16};
  StoredColumn attributesColumn{false, 4};
  // The folder and grand totals. Its key "Totals" is written only when it is
  // on or already in the file, so that the file of a run that never used it
  // stays as it was before there were totals.
  bool totals = false;
  // Each folder's total with its subfolders' files: "TotalsWithSubfolders",
  // written the same way.
  bool totalsWithSubfolders = false;
  // Leave out what git ignores, and stay on the start's file system: keys
  // "GitIgnore" and "OneFileSystem", written like "Totals" only when on or
  // already in the file.
  bool gitIgnore = false;
  bool oneFileSystem = false;

  // The folder-tree mode: the folders-only mode walks the tree as well.
  bool WalksTree() const { return subfolders || foldersOnly; }

  friend bool operator==(const Settings& a, const Settings& b);
};

// The keys of section "Config"; a key that is missing or unreadable gives its
// default, values out of range are brought into it, a folder that begins
// with two backslashes is dropped and filterIndex is checked against the
// items that `filter` gives.
Settings ReadSettings(const IniFile& ini);

// Sets every key of section "Config", in the order above; keys already in the
// file keep their lines, the rest of the file stays as it is.
void WriteSettings(const Settings& settings, IniFile& ini);

// The column rule, both ways.
StoredColumn ColumnFromValue(std::int32_t value);
std::int32_t ColumnValue(const StoredColumn& column);

// The mask of the stored filter's item at the stored index (CurrentMask):
// the mask the first scan after a start uses.
std::u16string StoredMask(const Settings& settings);

}  // namespace scanroll::settings
