// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time zone TZ set for one test and put back afterwards, with tzset, so
// that local times of the test do not follow the machine's zone.
#include <time.h>

#include "support/ScopedEnvironment.h"

namespace scanroll::testsupport {

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) : tz_("TZ", zone) { tzset(); }
  ~ScopedTimeZone() {
    tz_.Restore();
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  void Set(const char* zone) const {
    tz_.Set(zone);
    tzset();
  }

 private:
  ScopedEnvironmentVariable tz_;
};

}  // namespace scanroll::testsupport
