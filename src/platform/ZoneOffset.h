// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one question LocalTimeConverter asks the system's time-zone rules:
// the UTC offset in force at an instant.
#include <cstdint>

namespace scanroll::platform {

// Reads the zone's rules afresh (after a change of TZ).
void LoadZoneRules();

// Seconds east of UTC in force at `utcSeconds` (seconds since 1970); false
// when the system cannot tell for that instant.
bool UtcOffsetAt(std::int64_t utcSeconds, std::int64_t& offset);

}  // namespace scanroll::platform
