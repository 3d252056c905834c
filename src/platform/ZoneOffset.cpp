// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ZoneOffset.h"

#include <time.h>

namespace scanroll::platform {

// localtime_r need not reread TZ itself, so a changed zone is sure to count only after this.
void LoadZoneRules() { tzset(); }

bool UtcOffsetAt(std::int64_t utcSeconds, std::int64_t& offset) {
  const time_t t = static_cast<time_t>(utcSeconds);
  struct tm parts {};
  if (localtime_r(&t, &parts) == nullptr) return false;
  // Daylight saving is included; a failure leaves offset untouched.
  offset = parts.tm_gmtoff;
  return true;
}

}  // namespace scanroll::platform
