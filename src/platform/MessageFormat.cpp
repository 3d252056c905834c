// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageCatalog.h"

namespace scanroll::platform::internal {

std::string FormatMessage(const char* format, const char* fallback,
                          absl::Span<const absl::FormatArg> args) {
  // A catalogue is data: one whose conversions do not fit the values (a
  // %d for a text, a missing or extra value) is never let near the values.
  std::string out;
  if (absl::FormatUntyped(&out, absl::UntypedFormatSpec(format), args)) return out;
  out.clear();
  if (absl::FormatUntyped(&out, absl::UntypedFormatSpec(fallback), args)) return out;
  return fallback;
}

}  // namespace scanroll::platform::internal
