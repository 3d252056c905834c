// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few settings of git's configuration files that decide what git ignores:
// core.excludesFile (the user's excludes file) and core.ignoreCase. Read in
// git's order (the system's file, the user's, the repository's; a later one
// wins), "[include] path" followed.
#include <optional>
#include <string>
#include <string_view>

namespace scanroll::listing {

struct GitIgnoreSettings {
  std::optional<std::u16string> excludesFile;  // a path, "~/" made the home folder's
  std::optional<bool> ignoreCase;
};

// Where git finds the user's files.
struct GitEnvironment {
  std::u16string home;           // $HOME (on Windows, else %USERPROFILE%)
  std::u16string xdgConfigHome;  // $XDG_CONFIG_HOME where set and not empty
  std::u16string globalConfig;   // $GIT_CONFIG_GLOBAL where set: the one global file
  bool readSystem = true;        // false with GIT_CONFIG_NOSYSTEM
  std::u16string systemConfig;   // "/etc/gitconfig"; empty on Windows

  static GitEnvironment FromProcess();
};

// Reads one configuration text into `settings` (the later value wins);
// `folder` is the folder of the file it came from, against which the paths
// of its includes are taken, `depth` how many includes led to it.
void ReadGitConfigText(std::string_view text, std::u16string_view folder,
                       const GitEnvironment& environment, GitIgnoreSettings& settings,
                       int depth = 0);

// Reads the file `path` (missing: nothing) into `settings`.
void ReadGitConfigFile(std::u16string_view path, const GitEnvironment& environment,
                       GitIgnoreSettings& settings, int depth = 0);

// The system's and the user's files, in git's order.
GitIgnoreSettings ReadUserGitSettings(const GitEnvironment& environment);

// The user's excludes file where core.excludesFile names none:
// "git/ignore" in $XDG_CONFIG_HOME, else in ~/.config.
std::u16string DefaultExcludesFile(const GitEnvironment& environment);

// A path as a configuration value gives it: "~/x" below the home folder, a
// relative one below `folder`.
std::u16string GitConfigPath(std::u16string_view value, std::u16string_view folder,
                             const GitEnvironment& environment);

}  // namespace scanroll::listing
