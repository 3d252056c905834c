// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace scanroll::settings {
namespace {

// Translates between the key lines of an IniFile and one Settings value, in both directions.
// ReadSettings takes its fallbacks from a default-constructed Settings and brings numbers into
// range before they become enums, columns or an optional limit. WriteSettings stores the same keys
// in the same forms, and both directions share the helpers for the depth limit and the column
// sign, so a value written by one is understood by the other. Nothing is kept between calls, and
// no disk access happens here; the caller loads and saves the IniFile's text.
int Clamp(std::int32_t value, int low, int high) {
  return std::clamp<std::int32_t>(value, low, high);
}

// The tuple holds references into `c`, so it may be used only while that column exists.
auto Tie(const StoredColumn& c) { return std::tie(c.shown, c.width); }

// An absent limit becomes -1, both as the fallback when reading and as the number written.
int StoredDepthLimit(const std::optional<int>& limit) { return limit.value_or(kNoDepthLimit); }

}  // namespace

// An option added to Settings must be added here too, or a change to it goes unnoticed. Widths are
// compared as they are, unclamped: 0 and 1 differ although both are stored as 1.
bool operator==(const Settings& a, const Settings& b) {
  const auto tie = [](const Settings& s) {
    return std::tie(s.folder, s.filename, s.filter, s.filterIndex, s.hidden, s.system, s.subfolders,
                    s.depthLimit, s.foldersOnly, s.indentFolders, s.sizeMode, s.totals,
                    s.totalsWithSubfolders, s.gitIgnore, s.oneFileSystem);
  };
  return tie(a) == tie(b) && Tie(a.nameColumn) == Tie(b.nameColumn) &&
         Tie(a.sizeColumn) == Tie(b.sizeColumn) && Tie(a.dateColumn) == Tie(b.dateColumn) &&
         Tie(a.attributesColumn) == Tie(b.attributesColumn);
}

// -20 gives a shown column of width 20, 16 a hidden one of width 16. 0 gives a hidden column of
// width 1, and -150 a shown one of width 99.
StoredColumn ColumnFromValue(std::int32_t value) {
  // The magnitude in 64 bits: the smallest integer has no 32-bit magnitude.
  const std::int64_t magnitude = std::llabs(static_cast<long long>(value));
  return {value < 0,
          static_cast<int>(std::clamp<std::int64_t>(magnitude, kMinColumnWidth, kMaxColumnWidth))};
}

std::int32_t ColumnValue(const StoredColumn& column) {
  // Clamping comes before the sign: a shown column of width 0 would otherwise be stored as 0 and
  // read back as hidden, while now it is stored as -1.
  const int width = std::clamp(column.width, kMinColumnWidth, kMaxColumnWidth);
  return column.shown ? -width : width;
}

Settings ReadSettings(const IniFile& ini) {
  const Settings defaults;
  Settings s;
  s.folder = ini.ReadString(kSection, u"Directory", defaults.folder);
  // A network path of the original platform; it is not opened at start.
  if (s.folder.starts_with(u"\\\\")) s.folder.clear();
  s.filename = ini.ReadString(kSection, u"Filename", defaults.filename);
  s.filter = ini.ReadString(kSection, u"Filter", defaults.filter);
  s.filterIndex = ini.ReadInteger(kSection, u"FilterIndex", defaults.filterIndex);
  const auto items = static_cast<std::int64_t>(filter::ReadFilterItems(s.filter).masks.size());
  // The filter must be read first, since its items set the bound: with three items, 3 falls back
  // to 0. A filter without items also gives 0, so index 0 does not prove that an item exists.
  if (s.filterIndex < 0 || s.filterIndex >= items) s.filterIndex = 0;
  s.hidden = ini.ReadBool(kSection, u"Hidden", defaults.hidden);
  s.system = ini.ReadBool(kSection, u"System", defaults.system);
  s.subfolders = ini.ReadBool(kSection, u"Subdirectories", defaults.subfolders);
  // -5 is raised to -1 and leaves the limit unset, 12000 becomes 9999, and 0 remains a real limit.
  const int depthLimit =
      Clamp(ini.ReadInteger(kSection, u"SubDirLevels", StoredDepthLimit(defaults.depthLimit)),
            kNoDepthLimit, kMaxDepthLimit);
  if (depthLimit != kNoDepthLimit) s.depthLimit = depthLimit;
  s.foldersOnly = ini.ReadBool(kSection, u"OnlyDirectories", defaults.foldersOnly);
  s.indentFolders = ini.ReadBool(kSection, u"IndentDirectories", defaults.indentFolders);
  // The number is clamped before the cast, so no value outside NoneChosen to Decimal reaches the
  // enum.
  s.sizeMode = static_cast<listing::SizeMode>(
      Clamp(ini.ReadInteger(kSection, u"SizeMode", static_cast<int>(defaults.sizeMode)),
            kMinSizeMode, kMaxSizeMode));
  // The default passes through ColumnValue because the fallback must have the stored form: shown
  // with width 20 goes in as -20 and comes back unchanged.
  s.nameColumn =
      ColumnFromValue(ini.ReadInteger(kSection, u"NameCol", ColumnValue(defaults.nameColumn)));
  s.sizeColumn =
      ColumnFromValue(ini.ReadInteger(kSection, u"SizeCol", ColumnValue(defaults.sizeColumn)));
  s.dateColumn =
      ColumnFromValue(ini.ReadInteger(kSection, u"TimeStampCol", ColumnValue(defaults.dateColumn)));
  s.attributesColumn = ColumnFromValue(
      ini.ReadInteger(kSection, u"AttributesCol", ColumnValue(defaults.attributesColumn)));
  s.totals = ini.ReadBool(kSection, u"Totals", defaults.totals);
  s.totalsWithSubfolders =
      ini.ReadBool(kSection, u"TotalsWithSubfolders", defaults.totalsWithSubfolders);
  s.gitIgnore = ini.ReadBool(kSection, u"GitIgnore", defaults.gitIgnore);
  s.oneFileSystem = ini.ReadBool(kSection, u"OneFileSystem", defaults.oneFileSystem);
  return s;
}

void WriteSettings(const Settings& s, IniFile& ini) {
  ini.WriteString(kSection, u"Directory", s.folder);
  ini.WriteString(kSection, u"Filename", s.filename);
  ini.WriteString(kSection, u"Filter", s.filter);
  ini.WriteInteger(kSection, u"FilterIndex", s.filterIndex);
  ini.WriteBool(kSection, u"Hidden", s.hidden);
  ini.WriteBool(kSection, u"System", s.system);
  ini.WriteBool(kSection, u"Subdirectories", s.subfolders);
  ini.WriteInteger(kSection, u"SubDirLevels", StoredDepthLimit(s.depthLimit));
  ini.WriteBool(kSection, u"OnlyDirectories", s.foldersOnly);
  ini.WriteBool(kSection, u"IndentDirectories", s.indentFolders);
  ini.WriteInteger(kSection, u"SizeMode", static_cast<int>(s.sizeMode));
  ini.WriteInteger(kSection, u"NameCol", ColumnValue(s.nameColumn));
  ini.WriteInteger(kSection, u"SizeCol", ColumnValue(s.sizeColumn));
  ini.WriteInteger(kSection, u"TimeStampCol", ColumnValue(s.dateColumn));
  ini.WriteInteger(kSection, u"AttributesCol", ColumnValue(s.attributesColumn));
  // The newer keys: only when on or already there.
  const auto writeNewer = [&](const char16_t* key, bool value) {
    // An absent key reads as false, so skipping it loses nothing. A key already there must be
    // overwritten even with false, or an option switched off would be on again at the next read.
    if (value || ini.ValueExists(kSection, key)) ini.WriteBool(kSection, key, value);
  };
  writeNewer(u"Totals", s.totals);
  writeNewer(u"TotalsWithSubfolders", s.totalsWithSubfolders);
  writeNewer(u"GitIgnore", s.gitIgnore);
  writeNewer(u"OneFileSystem", s.oneFileSystem);
}

std::u16string StoredMask(const Settings& settings) {
  // CurrentMask gets a local copy of the index, so the const settings stay untouched.
  int index = settings.filterIndex;
  return filter::CurrentMask(filter::ReadFilterItems(settings.filter), index);
}

}  // namespace scanroll::settings
