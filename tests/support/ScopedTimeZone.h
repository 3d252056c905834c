// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time zone set for one test and put back afterwards, so that local
// times of the test do not follow the machine's zone. On Linux that is TZ,
// read again with tzset. Windows reads no TZ: its zone is the system's, which
// the Windows test run sets to Europe/Berlin (Wine takes the zone of the TZ
// it is started with, cmake/WindowsCross.cmake); only that zone can be asked
// for there, and changing the system's zone for a test is not done.
#ifdef _WIN32
#include <windows.h>

#include <stdexcept>
#include <string>
#include <string_view>
#else
#include <time.h>

#include "support/ScopedEnvironment.h"
#endif

namespace scanroll::testsupport {

#ifdef _WIN32
class ScopedTimeZone {
 public:
  // Throws (the test then fails) unless `zone` is the system's.
  explicit ScopedTimeZone(const char* zone) {
    if (!Set(zone)) throw std::invalid_argument(std::string("zone not in force: ") + zone);
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  // Whether `zone` is the zone in force; nothing is changed.
  bool Set(const char* zone) const {
    DYNAMIC_TIME_ZONE_INFORMATION info{};
    if (GetDynamicTimeZoneInformation(&info) == TIME_ZONE_ID_INVALID) return false;
    // Windows names Berlin's zone "W. Europe Standard Time"; Wine finds the
    // zone by its rules and names the first with the same ones, "Central
    // Europe Standard Time" (Wine only).
    const std::wstring_view name(info.TimeZoneKeyName);
    return std::string_view(zone) == "Europe/Berlin" &&
           (name == L"W. Europe Standard Time" || name == L"Central Europe Standard Time");
  }
};
#else
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) : tz_("TZ", zone) { tzset(); }
  ~ScopedTimeZone() {
    tz_.Restore();
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  // Sets `zone`; true (any zone can be set through TZ).
  bool Set(const char* zone) const {
    tz_.Set(zone);
    tzset();
    return true;
  }

 private:
  ScopedEnvironmentVariable tz_;
};
#endif

}  // namespace scanroll::testsupport
