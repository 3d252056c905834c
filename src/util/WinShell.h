#pragma once
// The user's special folders and the folder services that locating the
// settings file needs. The shell's folder numbers are mapped onto the XDG
// folders: 26 (application data) is the configuration folder, 5 (documents)
// the documents folder.
#include <string>
#include <string_view>

namespace scanroll::WinShell {

inline constexpr int CSIDL_PERSONAL = 5;  // documents
inline constexpr int CSIDL_APPDATA = 26;  // per-user application data

// What the lookups read from the environment, so that tests can supply a
// home folder of their own.
struct ShellEnvironment {
  std::u16string Home;           // $HOME, else the password database's entry
  std::u16string XdgConfigHome;  // $XDG_CONFIG_HOME as set (a relative one is ignored)

  static ShellEnvironment FromProcess();
};

// The folder's path without a trailing "/", or the empty text when it is not
// known or the number is not one of the two above.
//  26: $XDG_CONFIG_HOME, else ~/.config (whether or not it exists yet).
//  5:  XDG_DOCUMENTS_DIR of user-dirs.dirs in that folder, where it names an
//      existing folder; else the home folder.
std::u16string GetShellFolderPath(int folder, const ShellEnvironment& environment);
std::u16string GetShellFolderPath(int folder);

// The documents folder as user-dirs.dirs (its bytes) names it: the last
// XDG_DOCUMENTS_DIR="$HOME/..." or ="/..." line; empty when there is none.
// Whether that folder exists is not checked.
std::u16string DocumentsDirFromUserDirs(std::string_view userDirs, std::u16string_view home);

// Whether `path` names an existing folder (links followed).
bool IsExistingFolder(std::u16string_view path);

// Creates the folder and every missing folder above it; true when the folder
// exists afterwards.
bool ForceDirectories(std::u16string_view path);

}  // namespace scanroll::WinShell
