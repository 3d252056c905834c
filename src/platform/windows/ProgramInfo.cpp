// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramInfo.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/windows/WidePath.h"

namespace scanroll::platform {

std::u16string ProgramFileName() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // A name cut short fills the whole buffer; try again with more room.
    if (n < buffer.size()) return FromWide(buffer.data(), n);
    if (buffer.size() >= 32768) return {};  // no path of Windows is longer
    buffer.resize(buffer.size() * 2);
  }
}

// The program's data lies beside it as on Linux ("share" beside "bin");
// the catalogues are compiled into the Windows programs, so nothing reads it
// there today.
std::u16string ProgramDataFolder() {
  const std::u16string program = ProgramFileName();
  const std::size_t delimiter = program.find_last_of(u"\\/");
  if (delimiter == std::u16string::npos) return {};
  std::u16string folder = program.substr(0, delimiter + 1);
  for (const char c : std::string_view(SCANROLL_DATA_FROM_PROGRAM)) {
    folder += c == '/' ? u'\\' : static_cast<char16_t>(c);
  }
  return folder;
}

}  // namespace scanroll::platform
