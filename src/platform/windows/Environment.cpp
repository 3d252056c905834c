// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Environment.h"

#include <windows.h>

#include <string_view>

namespace scanroll::platform {

// Reads one environment variable as UTF-16: nullopt when it is not set, an empty string when it is
// set to nothing or the read fails otherwise.
std::optional<std::u16string> EnvironmentValue(const char* name) {
  const std::wstring wide(name, name + std::char_traits<char>::length(name));
  std::wstring value(256, L'\0');
  for (;;) {
    // An empty value also gives 0, so an error code left from earlier must not be mistaken for
    // "not found".
    SetLastError(ERROR_SUCCESS);
    const DWORD n =
        GetEnvironmentVariableW(wide.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::u16string();
    }
    if (n < value.size()) {
      value.resize(n);
      return std::u16string(value.begin(), value.end());
    }
    value.resize(n);
  }
}

}  // namespace scanroll::platform
