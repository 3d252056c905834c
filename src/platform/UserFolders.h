// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's own folders that the program keeps files in or starts from: the
// configuration folder (per-user application data, where the settings live),
// the documents folder and the desktop. Linux finds them by the XDG rules,
// Windows asks for its known folders.
#include <optional>
#include <string>
#include <string_view>

namespace scanroll::platform {

enum class UserFolder {
  // Per-user application data: $XDG_CONFIG_HOME, else ~/.config; on Windows
  // the roaming application data (FOLDERID_RoamingAppData).
  Configuration,
  // XDG_DOCUMENTS_DIR of user-dirs.dirs, else the home folder; on Windows
  // FOLDERID_Documents.
  Documents,
  // XDG_DESKTOP_DIR of user-dirs.dirs, else the home folder; on Windows
  // FOLDERID_Desktop.
  Desktop,
};

// What the lookups read from the system, so that tests can supply folders of
// their own.
struct UserFolderEnvironment {
#ifdef _WIN32
  std::u16string roamingAppData;  // SHGetKnownFolderPath of each known folder
  std::u16string documents;
  std::u16string desktop;
#else
  std::u16string home;           // $HOME, else the password database's entry
  std::u16string xdgConfigHome;  // $XDG_CONFIG_HOME as set (a relative one is ignored)
#endif

  static UserFolderEnvironment FromProcess();
};

// The folder's path without a trailing delimiter (except a drive root), or
// the empty text when it is not known.
//  Configuration: $XDG_CONFIG_HOME, else ~/.config (whether or not it exists yet).
//  Documents, Desktop: their entry in user-dirs.dirs in the configuration
//    folder, where it names an existing folder; else the home folder.
// On Windows: the known folder, whether or not it exists yet.
std::u16string UserFolderPath(UserFolder folder, const UserFolderEnvironment& environment);
std::u16string UserFolderPath(UserFolder folder);

#ifdef _WIN32
// Tests: the known folders that UserFolderEnvironment::FromProcess() gives
// from now on in place of the system's, which a test cannot point elsewhere
// for its own process as HOME and XDG_CONFIG_HOME do on Linux (the system
// keeps them for the user, in the registry); std::nullopt gives the
// system's again.
void ReplaceKnownFolders(std::optional<UserFolderEnvironment> folders);
#else
// The folder that user-dirs.dirs (its bytes) names for `variable`
// ("XDG_DOCUMENTS_DIR"): the last `variable`="$HOME/..." or ="/..." line;
// empty when there is none. Whether that folder exists is not checked.
std::u16string FolderFromUserDirs(std::string_view userDirs, std::string_view variable,
                                  std::u16string_view home);

// FolderFromUserDirs of XDG_DOCUMENTS_DIR.
std::u16string DocumentsFolderFromUserDirs(std::string_view userDirs, std::u16string_view home);
#endif

}  // namespace scanroll::platform
