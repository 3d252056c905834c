// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include <filesystem>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/MessageCatalog.h"
#include "platform/NativePath.h"

namespace scanroll::settings {
namespace {

// Turns the settings file into options and back. Loading and saving both go through
// ReadSettingsFile, which reports trouble in the outcome and error of its result. SaveSettings
// reads the file afresh, lets WriteSettings change the keys in that text and encodes the result as
// it was found, so the read has to come first.
bool IsMissing(std::u16string_view path) {
  std::error_code error;
  const auto status = std::filesystem::status(platform::ToNativePath(path), error);
  // If the status cannot be determined, for example below a folder without search permission, the
  // type is not not_found, so the file counts as unreadable and a save leaves it alone.
  return status.type() == std::filesystem::file_type::not_found;
}

}  // namespace

std::u16string TooLargeReason() { return platform::TranslateText("größer als 64 MiB"); }

SettingsFileContents ReadSettingsFile(std::u16string_view path, const platform::TextCodec& ansi) {
  SettingsFileContents contents;
  if (path.empty()) return contents;
  std::string bytes;
  platform::ReadFailure failure;
  if (!platform::ReadWholeFile(path, bytes, &failure, kMaxSettingsFileBytes)) {
    // The result still has its initial outcome Missing here, so a load gives defaults.
    if (IsMissing(path)) return contents;
    contents.outcome = failure.tooLarge ? ReadOutcome::TooLarge : ReadOutcome::Failed;
    contents.error = failure.tooLarge ? TooLargeReason() : std::move(failure.reason);
    return contents;
  }
  DecodedIniText decoded = DecodeIniBytes(bytes, ansi);
  bytes = {};  // the file's bytes are no longer needed; a large file is held once less
  contents.ini = IniFile(decoded.text);
  contents.encoding = decoded.encoding;
  contents.outcome = ReadOutcome::Read;
  return contents;
}

LoadedSettings LoadSettings(std::u16string_view path, const platform::TextCodec& ansi) {
  SettingsFileContents contents = ReadSettingsFile(path, ansi);
  return {ReadSettings(contents.ini), contents.outcome, std::move(contents.error)};
}

SaveResult SaveSettings(std::u16string_view path, const Settings& settings,
                        const platform::TextCodec& ansi) {
  if (path.empty()) return {};
  SettingsFileContents contents = ReadSettingsFile(path, ansi);
  // Missing passes this check: the keys then go into an empty IniFile, which is written as Ansi.
  if (contents.outcome == ReadOutcome::Failed || contents.outcome == ReadOutcome::TooLarge) {
    return {false, CannotCreateMessage(path, contents.error)};
  }
  WriteSettings(settings, contents.ini);
  const platform::WriteResult written = platform::WriteFileAtomically(
      path, EncodeIniText(contents.ini.Text(), contents.encoding, ansi));
  if (!written.ok) return {false, CannotCreateMessage(path, written.error)};
  return {};
}

std::u16string CannotCreateMessage(std::u16string_view path, std::u16string_view reason) {
  return platform::TranslateFormatText("Datei \"%s\" kann nicht erstellt werden. %s", path, reason);
}

}  // namespace scanroll::settings
