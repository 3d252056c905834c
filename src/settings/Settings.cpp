// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace scanroll::settings {
namespace {

// Carries a Settings value to and from one section of an IniFile, and compares two such values.
// ReadSettings fills gaps and unreadable numbers from a default-made Settings and forces numbers
// into their ranges, so that a file edited by hand still gives values within bounds. WriteSettings
// stores the fields under the same keys. A column travels as a single integer, packed by
// ColumnValue and unpacked by ColumnFromValue.
int Clamp(std::int32_t value, int low, int high) {
  return std::clamp<std::int32_t>(value, low, high);
}

// Holds references into `c`, so the result must not outlive it.
auto Tie(const StoredColumn& c) { return std::tie(c.shown, c.width); }

}  // namespace

// A field added to Settings must be added here as well, or two values that differ only in it
// compare as equal.
bool operator==(const Settings& a, const Settings& b) {
  const auto tie = [](const Settings& s) {
    return std::tie(s.directory, s.filename, s.filter, s.filterIndex, s.hidden, s.system,
                    s.subdirectories, s.subDirLevels, s.onlyDirectories, s.indentDirectories,
                    s.sizeMode, s.totals);
  };
  return tie(a) == tie(b) && Tie(a.nameCol) == Tie(b.nameCol) && Tie(a.sizeCol) == Tie(b.sizeCol) &&
         Tie(a.timeStampCol) == Tie(b.timeStampCol) && Tie(a.attributesCol) == Tie(b.attributesCol);
}

// The sign tells whether the column is shown and the magnitude is its width: -120 is a shown
// column 120 wide, 120 a hidden one, as far as the limits allow that width. 0 counts as hidden.
StoredColumn ColumnFromValue(std::int32_t value) {
  // The magnitude in 64 bits: the smallest integer has no 32-bit magnitude.
  const std::int64_t magnitude = std::llabs(static_cast<long long>(value));
  return {value < 0,
          static_cast<int>(std::clamp<std::int64_t>(magnitude, kMinColumnWidth, kMaxColumnWidth))};
}

std::int32_t ColumnValue(const StoredColumn& column) {
  // Limited before the sign is applied. The round trip needs kMinColumnWidth above 0, as a shown
  // width of 0 would have no sign and come back hidden.
  const int width = std::clamp(column.width, kMinColumnWidth, kMaxColumnWidth);
  return column.shown ? -width : width;
}

Settings ReadSettings(const IniFile& ini) {
  const Settings defaults;
  Settings s;
  s.directory = ini.ReadString(kSection, u"Directory", defaults.directory);
  // A network path of the original platform; it is not opened at start.
  if (s.directory.starts_with(u"\\\\")) s.directory.clear();
  s.filename = ini.ReadString(kSection, u"Filename", defaults.filename);
  s.filter = ini.ReadString(kSection, u"Filter", defaults.filter);
  s.filterIndex = ini.ReadInteger(kSection, u"FilterIndex", defaults.filterIndex);
  // Needs s.filter, so the filter is read before its index is checked. With three masks 0 to 2 are
  // kept and 3 becomes 0; with no masks the index is 0 too.
  const auto items = static_cast<std::int64_t>(filter::ReadFilterItems(s.filter).masks.size());
  if (s.filterIndex < 0 || s.filterIndex >= items) s.filterIndex = 0;
  s.hidden = ini.ReadBool(kSection, u"Hidden", defaults.hidden);
  s.system = ini.ReadBool(kSection, u"System", defaults.system);
  s.subdirectories = ini.ReadBool(kSection, u"Subdirectories", defaults.subdirectories);
  // A number out of range moves to the nearer limit, unlike the filter index, which starts over at
  // 0.
  s.subDirLevels = Clamp(ini.ReadInteger(kSection, u"SubDirLevels", defaults.subDirLevels),
                         kMinSubDirLevels, kMaxSubDirLevels);
  s.onlyDirectories = ini.ReadBool(kSection, u"OnlyDirectories", defaults.onlyDirectories);
  s.indentDirectories = ini.ReadBool(kSection, u"IndentDirectories", defaults.indentDirectories);
  s.sizeMode =
      Clamp(ini.ReadInteger(kSection, u"SizeMode", defaults.sizeMode), kMinSizeMode, kMaxSizeMode);
  // The default passes through ColumnValue because the fallback must have the same signed form as
  // a stored number.
  s.nameCol = ColumnFromValue(ini.ReadInteger(kSection, u"NameCol", ColumnValue(defaults.nameCol)));
  s.sizeCol = ColumnFromValue(ini.ReadInteger(kSection, u"SizeCol", ColumnValue(defaults.sizeCol)));
  s.timeStampCol = ColumnFromValue(
      ini.ReadInteger(kSection, u"TimeStampCol", ColumnValue(defaults.timeStampCol)));
  s.attributesCol = ColumnFromValue(
      ini.ReadInteger(kSection, u"AttributesCol", ColumnValue(defaults.attributesCol)));
  s.totals = ini.ReadBool(kSection, u"Totals", defaults.totals);
  return s;
}

// Changes `ini` in place: keys not named here and other sections keep their lines.
void WriteSettings(const Settings& s, IniFile& ini) {
  ini.WriteString(kSection, u"Directory", s.directory);
  ini.WriteString(kSection, u"Filename", s.filename);
  ini.WriteString(kSection, u"Filter", s.filter);
  ini.WriteInteger(kSection, u"FilterIndex", s.filterIndex);
  ini.WriteBool(kSection, u"Hidden", s.hidden);
  ini.WriteBool(kSection, u"System", s.system);
  ini.WriteBool(kSection, u"Subdirectories", s.subdirectories);
  ini.WriteInteger(kSection, u"SubDirLevels", s.subDirLevels);
  ini.WriteBool(kSection, u"OnlyDirectories", s.onlyDirectories);
  ini.WriteBool(kSection, u"IndentDirectories", s.indentDirectories);
  ini.WriteInteger(kSection, u"SizeMode", s.sizeMode);
  ini.WriteInteger(kSection, u"NameCol", ColumnValue(s.nameCol));
  ini.WriteInteger(kSection, u"SizeCol", ColumnValue(s.sizeCol));
  ini.WriteInteger(kSection, u"TimeStampCol", ColumnValue(s.timeStampCol));
  ini.WriteInteger(kSection, u"AttributesCol", ColumnValue(s.attributesCol));
  // While totals are off, a file without this key does not gain it. A key already there must be
  // rewritten, or an old "1" would turn totals on again at the next read.
  if (s.totals || ini.ValueExists(kSection, u"Totals"))
    ini.WriteBool(kSection, u"Totals", s.totals);
}

std::u16string StoredMask(const Settings& settings) {
  // A copy, so that nothing done to the index in the call reaches `settings`.
  int index = settings.filterIndex;
  return filter::CurrentMask(filter::ReadFilterItems(settings.filter), index);
}

}  // namespace scanroll::settings
