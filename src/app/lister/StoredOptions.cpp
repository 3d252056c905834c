#include "app/lister/StoredOptions.h"

#include <cerrno>

#include "platform/FolderAccess.h"
#include "platform/SystemError.h"
#include "platform/TextCodec.h"
#include "platform/UserFolders.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"

namespace scanroll::lister {
namespace {

ColumnOption LayoutColumn(const settings::StoredColumn& stored) {
  return {stored.Shown, stored.Width};
}

}  // namespace

ListerOptions OptionsFromSettings(const settings::Settings& stored) {
  ListerOptions options;
  if (platform::IsExistingFolder(stored.Directory)) options.Folder = stored.Directory;
  options.Mask = settings::StoredMask(stored);
  options.Subdirectories = stored.Subdirectories;
  options.OnlyDirectories = stored.OnlyDirectories;
  options.Levels = stored.SubDirLevels;
  options.Hidden = stored.Hidden;
  options.System = stored.System;
  options.Layout.Indent = stored.IndentDirectories;
  options.Layout.Name = LayoutColumn(stored.NameCol);
  options.Layout.Size = LayoutColumn(stored.SizeCol);
  options.Layout.Date = LayoutColumn(stored.TimeStampCol);
  options.Layout.Attributes = LayoutColumn(stored.AttributesCol);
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
                                      platform::UserFolderEnvironment::FromProcess(),
                                      settings::FolderCreation::ReadOnly)
      .IniName;
}

}  // namespace scanroll::lister
