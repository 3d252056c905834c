#include "app/lister/StoredOptions.h"

#include <cerrno>

#include "platform/SystemError.h"
#include "platform/TextCodec.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"
#include "util/WinShell.h"

namespace scanroll::lister {

ListerOptions OptionsFromSettings(const settings::Settings& stored) {
  ListerOptions options;
  if (WinShell::IsExistingFolder(stored.Directory)) options.Folder = stored.Directory;
  options.Mask = settings::StoredMask(stored);
  options.Subdirectories = stored.Subdirectories;
  options.OnlyDirectories = stored.OnlyDirectories;
  options.Levels = stored.SubDirLevels;
  options.Hidden = stored.Hidden;
  options.System = stored.System;
  options.Layout.Indent = stored.IndentDirectories;
  options.Layout.Name = stored.NameCol;
  options.Layout.Size = stored.SizeCol;
  options.Layout.Date = stored.TimeStampCol;
  options.Layout.Attributes = stored.AttributesCol;
  options.Layout.SizeItem = stored.SizeMode;
  return options;
}

StoredOptions LoadStoredOptions(const std::optional<std::u16string>& namedFile,
                                std::u16string_view defaultFile) {
  const std::u16string_view path = namedFile ? std::u16string_view(*namedFile) : defaultFile;
  const settings::LoadedSettings loaded =
      settings::LoadSettings(path, platform::TextCodec::System());
  if (namedFile && loaded.Outcome != settings::ReadOutcome::Read) {
    const std::u16string reason = loaded.Outcome == settings::ReadOutcome::Missing
                                      ? platform::SystemErrorText(ENOENT)
                                      : loaded.Error;
    return {false,
            {},
            u"Einstellungsdatei \"" + *namedFile + u"\" kann nicht gelesen werden: " + reason};
  }
  return {true, OptionsFromSettings(loaded.Values), {}};
}

std::u16string WindowSettingsFile() {
  return settings::LocateSettingsFile(settings::kWindowProgramName,
                                      WinShell::ShellEnvironment::FromProcess(),
                                      settings::FolderCreation::ReadOnly)
      .IniName;
}

}  // namespace scanroll::lister
