// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lister's starting options from the settings file that the window keeps:
// what the window would show at start, before any option of the command line.
#include <optional>
#include <string>
#include <string_view>

#include "app/lister/ListerOptions.h"
#include "settings/Settings.h"

namespace scanroll::lister {

// The folder is the stored one while it exists (the window passes over a
// folder that is gone, and so does the lister: it then lists the current
// folder); the mask is that of the stored filter item (settings::StoredMask).
// The saved listing's name is not an output.
ListerOptions OptionsFromSettings(const settings::Settings& stored);

struct StoredOptions {
  bool ok = true;
  ListerOptions options;
  std::u16string error;  // when !ok: which file, and why it cannot be read
};

// Reads the file named by --settings=FILE, or else `defaultFile` (the
// window's, which may be missing or empty: then every option is a default).
// Only a named file that cannot be read is an error. Nothing is written.
StoredOptions LoadStoredOptions(const std::optional<std::u16string>& namedFile,
                                std::u16string_view defaultFile);

// The window's settings file, found without creating its folder.
std::u16string WindowSettingsFile();

}  // namespace scanroll::lister
