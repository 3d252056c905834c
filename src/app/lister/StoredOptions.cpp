// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/StoredOptions.h"

#include "platform/FolderAccess.h"
#include "platform/MessageCatalog.h"
#include "platform/SystemError.h"
#include "platform/TextCodec.h"
#include "platform/UserFolders.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"

namespace scanroll::lister {
namespace {

// Builds the lister's starting options from a settings file. LoadStoredOptions picks the path,
// reads the file with the system's text codec and decides by the outcome whether a failure counts;
// only then does OptionsFromSettings copy the values across, with LayoutColumn converting the four
// columns. A failure that counts returns a translated message and untouched default options.
// WindowSettingsFile supplies a path that can serve as the default file.
listing::ColumnOption LayoutColumn(const settings::StoredColumn& stored) {
  return {stored.shown, stored.width};
}

}  // namespace

ListerOptions OptionsFromSettings(const settings::Settings& stored) {
  ListerOptions options;
  // A stored folder that no longer exists leaves `folder` as ListerOptions initialises it, while
  // the other stored values still apply.
  if (platform::IsExistingFolder(stored.folder)) options.folder = stored.folder;
  options.mask = settings::StoredMask(stored);
  options.subfolders = stored.subfolders;
  options.foldersOnly = stored.foldersOnly;
  options.depthLimit = stored.depthLimit;
  options.hidden = stored.hidden;
  options.system = stored.system;
  options.gitIgnore = stored.gitIgnore;
  options.oneFileSystem = stored.oneFileSystem;
  options.layout.indentFolders = stored.indentFolders;
  options.layout.name = LayoutColumn(stored.nameColumn);
  options.layout.size = LayoutColumn(stored.sizeColumn);
  options.layout.date = LayoutColumn(stored.dateColumn);
  options.layout.attributes = LayoutColumn(stored.attributesColumn);
  options.layout.sizeMode = stored.sizeMode;
  options.layout.totals = stored.totals;
  options.layout.totalsWithSubfolders = stored.totalsWithSubfolders;
  return options;
}

StoredOptions LoadStoredOptions(const std::optional<std::u16string>& namedFile,
                                std::u16string_view defaultFile) {
  // Presence decides, not content: a named file given as an empty string still counts as named, so
  // its failure is reported. The view borrows the caller's string, which outlives this call.
  const std::u16string_view path = namedFile ? std::u16string_view(*namedFile) : defaultFile;
  const settings::LoadedSettings loaded =
      settings::LoadSettings(path, platform::TextCodec::System());
  // A named file must be read; the window's own file may be missing or
  // unreadable (the defaults then), but one too large to read is reported.
  if ((namedFile && loaded.outcome != settings::ReadOutcome::Read) ||
      loaded.outcome == settings::ReadOutcome::TooLarge) {
    // A missing file gets the fixed wording; for other failures the reason comes from the loader.
    const std::u16string reason = loaded.outcome == settings::ReadOutcome::Missing
                                      ? platform::FileNotFoundText()
                                      : loaded.error;
    return {false,
            {},
            platform::TranslateFormatText("Einstellungsdatei \"%s\" kann nicht gelesen werden: %s",
                                          path, reason)};
  }
  // A tolerated failure of the default file also arrives here, so `loaded.values` is converted
  // without a successful read.
  return {true, OptionsFromSettings(loaded.values), {}};
}

std::u16string WindowSettingsFile() {
  return settings::LocateSettingsFile(settings::kWindowProgramName,
                                      platform::UserFolderEnvironment::FromProcess(),
                                      settings::FolderCreation::ReadOnly)
      .settingsFile;
}

}  // namespace scanroll::lister
