// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything one run of scanroll-list does, as one value, and the parsing of
// the command line into it.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "listing/ListingLayout.h"

namespace scanroll::lister {

// --format: the listing's lines as the window saves them, one row per file
// for a spreadsheet or a script, or a page to share and browse.
enum class OutputFormat { Text, Csv, JsonLines, Html };

// Defaults are those of a fresh settings file.
struct ListerOptions {
  std::optional<std::u16string> folder;  // as given; none: the current folder
  std::u16string mask = u"*.*";          // patterns separated by ";"
  std::vector<std::u16string> excluded;  // --exclude: patterns left out, "!" items of the mask
  bool subfolders = true;                // walk the folder tree
  bool foldersOnly = false;              // folders only (walks the tree as well)
  std::optional<int> depthLimit;         // 0 ... 9999 (--levels); none: every level
  bool hidden = false;
  bool system = false;
  bool gitIgnore = false;                // --gitignore: leave out what git ignores
  bool oneFileSystem = false;            // -x: do not enter folders on other file systems
  listing::LayoutOptions layout;         // indent, columns, totals; foldersOnly is set at run time
  std::vector<std::u16string> selected;  // names of files in `folder`: the selected-files mode
  std::optional<std::u16string> output;  // a file instead of standard output
  OutputFormat format = OutputFormat::Text;
  bool lfLineEnds = false;  // LF and no byte-order mark (JSON Lines has them anyway)
  std::optional<int> jobs;  // threads; none: the processors this process may use
  bool quiet = false;
  // --settings[=FILE]: start from the options stored in the settings file, the
  // window's own unless FILE is named; the options given override them.
  bool useSettings = false;
  std::optional<std::u16string> settingsFile;

  bool WalksTree() const { return subfolders || foldersOnly; }
  // The mask with an exclusion item ("!" and the pattern) for each excluded pattern.
  std::u16string EffectiveMask() const;
};

inline constexpr int kMinLevels = -1;  // --levels=-1: every level
inline constexpr int kMaxLevels = 9999;
inline constexpr int kMinJobs = 1;
inline constexpr int kMaxJobs = 256;
inline constexpr int kMinWidth = 1;
inline constexpr int kMaxWidth = 99;

enum class Action { Run, ShowHelp, ShowVersion, Fail };

struct ParseResult {
  Action action = Action::Run;
  ListerOptions options;
  std::string error;  // one line naming the offending value, when action is Fail
};

inline constexpr int kExitUsage = 2;    // unknown option or value out of range
inline constexpr int kExitFailure = 1;  // folder, settings file or output not usable

// Parses `args` (args[0] is the program name) on top of `base`: every option
// given overrides the value that `base` holds, so options read from elsewhere
// (a settings file) can serve as the starting point.
ParseResult ParseArguments(std::span<const std::string> args, const ListerOptions& base = {});

// The text of --help.
std::string UsageText();

}  // namespace scanroll::lister
