#include "settings/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace scanroll::settings {
namespace {

int Clamp(std::int32_t value, int low, int high) {
  return std::clamp<std::int32_t>(value, low, high);
}

auto Tie(const StoredColumn& c) { return std::tie(c.Shown, c.Width); }

}  // namespace

bool operator==(const Settings& a, const Settings& b) {
  const auto tie = [](const Settings& s) {
    return std::tie(s.Directory, s.Filename, s.Filter, s.FilterIndex, s.Hidden, s.System,
                    s.Subdirectories, s.SubDirLevels, s.OnlyDirectories, s.IndentDirectories,
                    s.SizeMode);
  };
  return tie(a) == tie(b) && Tie(a.NameCol) == Tie(b.NameCol) && Tie(a.SizeCol) == Tie(b.SizeCol) &&
         Tie(a.TimeStampCol) == Tie(b.TimeStampCol) && Tie(a.AttributesCol) == Tie(b.AttributesCol);
}

StoredColumn ColumnFromValue(std::int32_t value) {
  // The magnitude in 64 bits: the smallest integer has no 32-bit magnitude.
  const std::int64_t magnitude = std::llabs(static_cast<long long>(value));
  return {value < 0,
          static_cast<int>(std::clamp<std::int64_t>(magnitude, kMinColumnWidth, kMaxColumnWidth))};
}

std::int32_t ColumnValue(const StoredColumn& column) {
  const int width = std::clamp(column.Width, kMinColumnWidth, kMaxColumnWidth);
  return column.Shown ? -width : width;
}

Settings ReadSettings(const MemIniFile& ini) {
  const Settings defaults;
  Settings s;
  s.Directory = ini.ReadString(kSection, u"Directory", defaults.Directory);
  // A network path of the original platform; it is not opened at start.
  if (s.Directory.starts_with(u"\\\\")) s.Directory.clear();
  s.Filename = ini.ReadString(kSection, u"Filename", defaults.Filename);
  s.Filter = ini.ReadString(kSection, u"Filter", defaults.Filter);
  s.FilterIndex = ini.ReadInteger(kSection, u"FilterIndex", defaults.FilterIndex);
  const auto items =
      static_cast<std::int64_t>(FilterString::ReadFilterItems(s.Filter).Masks.size());
  if (s.FilterIndex < 0 || s.FilterIndex >= items) s.FilterIndex = 0;
  s.Hidden = ini.ReadBool(kSection, u"Hidden", defaults.Hidden);
  s.System = ini.ReadBool(kSection, u"System", defaults.System);
  s.Subdirectories = ini.ReadBool(kSection, u"Subdirectories", defaults.Subdirectories);
  s.SubDirLevels = Clamp(ini.ReadInteger(kSection, u"SubDirLevels", defaults.SubDirLevels),
                         kMinSubDirLevels, kMaxSubDirLevels);
  s.OnlyDirectories = ini.ReadBool(kSection, u"OnlyDirectories", defaults.OnlyDirectories);
  s.IndentDirectories = ini.ReadBool(kSection, u"IndentDirectories", defaults.IndentDirectories);
  s.SizeMode =
      Clamp(ini.ReadInteger(kSection, u"SizeMode", defaults.SizeMode), kMinSizeMode, kMaxSizeMode);
  s.NameCol = ColumnFromValue(ini.ReadInteger(kSection, u"NameCol", ColumnValue(defaults.NameCol)));
  s.SizeCol = ColumnFromValue(ini.ReadInteger(kSection, u"SizeCol", ColumnValue(defaults.SizeCol)));
  s.TimeStampCol = ColumnFromValue(
      ini.ReadInteger(kSection, u"TimeStampCol", ColumnValue(defaults.TimeStampCol)));
  s.AttributesCol = ColumnFromValue(
      ini.ReadInteger(kSection, u"AttributesCol", ColumnValue(defaults.AttributesCol)));
  return s;
}

void WriteSettings(const Settings& s, MemIniFile& ini) {
  ini.WriteString(kSection, u"Directory", s.Directory);
  ini.WriteString(kSection, u"Filename", s.Filename);
  ini.WriteString(kSection, u"Filter", s.Filter);
  ini.WriteInteger(kSection, u"FilterIndex", s.FilterIndex);
  ini.WriteBool(kSection, u"Hidden", s.Hidden);
  ini.WriteBool(kSection, u"System", s.System);
  ini.WriteBool(kSection, u"Subdirectories", s.Subdirectories);
  ini.WriteInteger(kSection, u"SubDirLevels", s.SubDirLevels);
  ini.WriteBool(kSection, u"OnlyDirectories", s.OnlyDirectories);
  ini.WriteBool(kSection, u"IndentDirectories", s.IndentDirectories);
  ini.WriteInteger(kSection, u"SizeMode", s.SizeMode);
  ini.WriteInteger(kSection, u"NameCol", ColumnValue(s.NameCol));
  ini.WriteInteger(kSection, u"SizeCol", ColumnValue(s.SizeCol));
  ini.WriteInteger(kSection, u"TimeStampCol", ColumnValue(s.TimeStampCol));
  ini.WriteInteger(kSection, u"AttributesCol", ColumnValue(s.AttributesCol));
}

std::u16string StoredMask(const Settings& settings) {
  int index = settings.FilterIndex;
  return FilterString::CurrentMask(FilterString::ReadFilterItems(settings.Filter), index);
}

}  // namespace scanroll::settings
