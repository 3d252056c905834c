// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's own folders that the program keeps files in: the configuration
// folder (per-user application data, where the settings live) and the
// documents folder, found by the XDG rules.
#include <string>
#include <string_view>

namespace scanroll::platform {

enum class UserFolder {
  Configuration,  // per-user application data: $XDG_CONFIG_HOME, else ~/.config
  Documents,      // XDG_DOCUMENTS_DIR of user-dirs.dirs, else the home folder
};

// What the lookups read from the environment, so that tests can supply a
// home folder of their own.
struct UserFolderEnvironment {
  std::u16string home;           // $HOME, else the password database's entry
  std::u16string xdgConfigHome;  // $XDG_CONFIG_HOME as set (a relative one is ignored)

  static UserFolderEnvironment FromProcess();
};

// The folder's path without a trailing "/", or the empty text when it is not
// known.
//  Configuration: $XDG_CONFIG_HOME, else ~/.config (whether or not it exists yet).
//  Documents: XDG_DOCUMENTS_DIR of user-dirs.dirs in the configuration folder,
//    where it names an existing folder; else the home folder.
std::u16string UserFolderPath(UserFolder folder, const UserFolderEnvironment& environment);
std::u16string UserFolderPath(UserFolder folder);

// The documents folder as user-dirs.dirs (its bytes) names it: the last
// XDG_DOCUMENTS_DIR="$HOME/..." or ="/..." line; empty when there is none.
// Whether that folder exists is not checked.
std::u16string DocumentsFolderFromUserDirs(std::string_view userDirs, std::u16string_view home);

}  // namespace scanroll::platform
