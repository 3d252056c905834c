// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Environment.h"

#include <cstdlib>

#include "platform/FileNames.h"

namespace scanroll::platform {

std::optional<std::u16string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return DecodeFileName(value);
}

}  // namespace scanroll::platform
