// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the settings file lies: "Tovarin-Tools" in the user's configuration
// folder (made when missing), else the documents folder; named after the
// program file, with the extension "ini".
#include <string>
#include <string_view>

#include "platform/UserFolders.h"

namespace scanroll::settings {

inline constexpr std::u16string_view kSettingsFolderName = u"Tovarin-Tools";
// The window's program file: the command-line lister reads the window's file.
inline constexpr std::u16string_view kWindowProgramName = u"scanroll";

struct SettingsLocation {
  std::u16string programName;     // the program file's name without folder and extension
  std::u16string settingsFolder;  // the settings folder, no trailing "/"; empty when none is known
  std::u16string settingsFile;    // the settings file; empty when no folder is known
};

enum class FolderCreation {
  Create,  // the window: the settings folder is made when it is missing
  // A reader that writes nothing: a missing settings folder holds no file, so
  // the documents folder is used, as the window does when it cannot make it.
  ReadOnly,
};

SettingsLocation LocateSettingsFile(std::u16string_view programFile,
                                    const platform::UserFolderEnvironment& environment,
                                    FolderCreation creation = FolderCreation::Create);

// The running program's file and the process environment.
SettingsLocation LocateSettingsFile(FolderCreation creation = FolderCreation::Create);

}  // namespace scanroll::settings
