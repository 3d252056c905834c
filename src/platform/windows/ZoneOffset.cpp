// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ZoneOffset.h"

#include <windows.h>

#include <map>
#include <mutex>

namespace scanroll::platform {
namespace {

constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// The user's zone, read once (LoadZoneRules reads it again), and its rules
// for each year asked about: the dynamic daylight-saving entries, so that a
// year whose rules differ from today's is converted by its own.
std::mutex zoneMutex;
DYNAMIC_TIME_ZONE_INFORMATION zone{};
bool zoneKnown = false;
std::map<int, TIME_ZONE_INFORMATION> rulesOfYear;

bool RulesOfYear(int year, TIME_ZONE_INFORMATION& rules) {
  std::lock_guard<std::mutex> lock(zoneMutex);
  if (!zoneKnown) return false;
  const auto found = rulesOfYear.find(year);
  if (found != rulesOfYear.end()) {
    rules = found->second;
    return true;
  }
  if (!GetTimeZoneInformationForYear(static_cast<USHORT>(year), &zone, &rules)) return false;
  rulesOfYear.emplace(year, rules);
  return true;
}

}  // namespace

void LoadZoneRules() {
  std::lock_guard<std::mutex> lock(zoneMutex);
  zoneKnown = GetDynamicTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID;
  rulesOfYear.clear();
}

bool UtcOffsetAt(std::int64_t utcSeconds, std::int64_t& offset) {
  // Windows counts from 1601 and only to the year 30827.
  const std::int64_t since1601 = utcSeconds + kSecondsFrom1601To1970;
  if (since1601 < 0 || since1601 > INT64_MAX / kTicksPerSecond) return false;
  const auto ticks = static_cast<std::uint64_t>(since1601 * kTicksPerSecond);
  FILETIME fileTime{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc{}, local{};
  if (!FileTimeToSystemTime(&fileTime, &utc)) return false;
  // The rules of the instant's own year, not today's.
  TIME_ZONE_INFORMATION rules{};
  if (!RulesOfYear(utc.wYear, rules)) return false;
  if (!SystemTimeToTzSpecificLocalTime(&rules, &utc, &local)) return false;
  FILETIME localFileTime{};
  if (!SystemTimeToFileTime(&local, &localFileTime)) return false;
  const std::uint64_t localTicks =
      (std::uint64_t{localFileTime.dwHighDateTime} << 32) | localFileTime.dwLowDateTime;
  offset = static_cast<std::int64_t>(localTicks / kTicksPerSecond) - since1601;
  return true;
}

}  // namespace scanroll::platform
