// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The raw values of the CSV and JSON Lines listings, as UTF-8: time stamps
// in ISO 8601 and text with the engine's lone surrogates (the bytes of a file
// name that were not UTF-8, see platform/FileNames.h) made valid.
#include <string>
#include <string_view>

#include "platform/LocalTime.h"

namespace scanroll::listing {

// `text` in UTF-8; a lone surrogate becomes U+FFFD, so that the result is
// always valid UTF-8.
void AppendUtf8Replacing(std::string& out, std::u16string_view text);

// "2024-07-14 09:30:05": the local date and time to the second.
void AppendLocalIsoTime(std::string& out, const platform::LocalDateTime& time);

// "2024-07-14T09:30:05+02:00": the local date and time with the offset in
// force then. An offset that is no whole number of minutes (local mean time
// of the 19th century) cannot be written so: the time is then given in UTC,
// "1890-01-01T00:00:00Z".
void AppendIsoTimeWithOffset(std::string& out, const platform::LocalDateTime& time);

}  // namespace scanroll::listing
