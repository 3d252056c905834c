#pragma once
// Everything one run of scanroll-list does, as one value, and the parsing of
// the command line into it.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "listing/ListingLayout.h"

namespace scanroll::lister {

// Defaults are those of a fresh settings file.
struct ListerOptions {
  std::optional<std::u16string> Folder;  // as given; none: the current folder
  std::u16string Mask = u"*.*";          // patterns separated by ";"
  bool Subdirectories = true;            // walk the folder tree
  bool OnlyDirectories = false;          // folders only (walks the tree as well)
  int Levels = -1;                       // depth limit, -1 ... 9999; -1 = all
  bool Hidden = false;
  bool System = false;
  LayoutOptions Layout;                  // indent and columns; FoldersOnly is set at run time
  std::vector<std::u16string> Selected;  // names of files in Folder: the selected-files mode
  std::optional<std::u16string> Output;  // a file instead of standard output
  bool LfLineEnds = false;               // LF and no byte-order mark
  bool Quiet = false;
  // --settings[=FILE]: start from the options stored in the settings file, the
  // window's own unless FILE is named; the options given override them.
  bool UseSettings = false;
  std::optional<std::u16string> SettingsFile;

  bool TreeWalk() const { return Subdirectories || OnlyDirectories; }
};

inline constexpr int kMinLevels = -1;
inline constexpr int kMaxLevels = 9999;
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
