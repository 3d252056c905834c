// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsLocation.h"

#include "platform/FolderAccess.h"
#include "platform/ProgramInfo.h"
#include "util/PathUtils.h"

namespace scanroll::settings {

SettingsLocation LocateSettingsFile(std::u16string_view programFile,
                                    const platform::UserFolderEnvironment& environment,
                                    FolderCreation creation) {
  SettingsLocation location;
  std::u16string name = util::RemoveExtension(programFile);
  const std::size_t slash = name.rfind(util::kPathDelimiter);
  location.programName = slash == std::u16string::npos ? name : name.substr(slash + 1);

  std::u16string folder =
      platform::UserFolderPath(platform::UserFolder::Configuration, environment);
  bool usable = false;
  if (!folder.empty()) {
    folder = util::FolderWithDelimiter(folder) + std::u16string(kSettingsFolderName);
    usable = creation == FolderCreation::Create ? platform::CreateFolderAndParents(folder)
                                                : platform::IsExistingFolder(folder);
  }
  if (!usable) folder = platform::UserFolderPath(platform::UserFolder::Documents, environment);
  location.settingsFolder = std::move(folder);
  // Without any folder there is no settings file: one relative to whatever
  // the current folder happens to be would be read and written by surprise.
  if (!location.settingsFolder.empty()) {
    location.settingsFile =
        util::JoinFileName(location.settingsFolder, location.programName, u"ini");
  }
  return location;
}

SettingsLocation LocateSettingsFile(FolderCreation creation) {
  std::u16string programFile = platform::ProgramFileName();
  // Without /proc the program cannot name itself; it is then the window.
  if (programFile.empty()) programFile = kWindowProgramName;
  return LocateSettingsFile(programFile, platform::UserFolderEnvironment::FromProcess(), creation);
}

}  // namespace scanroll::settings
