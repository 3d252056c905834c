// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// User folders of a test's own below a temporary home, the same on both
// systems: the configuration folder is HOME/.config, the documents folder
// and the desktop are HOME itself (Linux: HOME set so and no user-dirs.dirs;
// Windows: the known folders given so).
#include <string>

#include "platform/UserFolders.h"
#include "support/TempFolder.h"

namespace scanroll::testsupport {

inline platform::UserFolderEnvironment UserFoldersIn(const TempFolder& home) {
  platform::UserFolderEnvironment environment;
#ifdef _WIN32
  environment.roamingAppData = home.Text(".config");
  environment.documents = home.Text();
  environment.desktop = home.Text();
#else
  environment.home = home.Text();
#endif
  return environment;
}

// The configuration folder moved elsewhere ($XDG_CONFIG_HOME; the roaming
// application data on Windows).
inline void MoveConfigurationFolder(platform::UserFolderEnvironment& environment,
                                    std::u16string folder) {
#ifdef _WIN32
  environment.roamingAppData = std::move(folder);
#else
  environment.xdgConfigHome = std::move(folder);
#endif
}

}  // namespace scanroll::testsupport
