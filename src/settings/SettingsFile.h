// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing the settings file as a whole: its bytes, its encoding,
// its text and the options in it.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/TextCodec.h"
#include "settings/IniEncoding.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace scanroll::settings {

enum class ReadOutcome {
  Read,      // the file was read
  Missing,   // there is no such file (or no settings file at all): all defaults
  Failed,    // the file is there but cannot be read; `error` tells why
  TooLarge,  // the file holds more than kMaxSettingsFileBytes: not read, never replaced
};

// A settings file holds a few hundred bytes; one beyond this is not read (it
// may be a device that never ends), and the window does not replace it.
inline constexpr std::size_t kMaxSettingsFileBytes = std::size_t{64} << 20;

struct SettingsFileContents {
  IniFile ini;
  IniEncoding encoding = IniEncoding::Ansi;  // the encoding to write it back in
  ReadOutcome outcome = ReadOutcome::Missing;
  std::u16string error;  // the system's reason when Failed or TooLarge
};

// The file at `path` in memory; an empty path names no file.
SettingsFileContents ReadSettingsFile(
    std::u16string_view path, const platform::TextCodec& ansi = platform::TextCodec::System());

struct LoadedSettings {
  Settings values;  // defaults for whatever could not be read
  ReadOutcome outcome = ReadOutcome::Missing;
  std::u16string error;
};

// The start: the file read, its keys applied. Never fails; a file that cannot
// be read gives all defaults.
LoadedSettings LoadSettings(std::u16string_view path,
                            const platform::TextCodec& ansi = platform::TextCodec::System());

struct SaveResult {
  bool ok = true;
  std::u16string message;  // for the error box when !ok
};

// The end of a run: the file read again, so that whatever it holds now (other
// sections and keys, its encoding) survives, the keys of "Config" set, and the
// whole text written. The new text replaces the old file only once it is
// complete; on any failure the old file stays as it was. A file that exists
// but cannot be read is not replaced either, since its other contents would
// be lost. An empty path names no file, and nothing is written.
SaveResult SaveSettings(std::u16string_view path, const Settings& settings,
                        const platform::TextCodec& ansi = platform::TextCodec::System());

// Why a settings file past kMaxSettingsFileBytes is not read: "größer als 64 MiB".
std::u16string TooLargeReason();

// "Datei "<path>" kann nicht erstellt werden. <reason>"
std::u16string CannotCreateMessage(std::u16string_view path, std::u16string_view reason);

}  // namespace scanroll::settings
