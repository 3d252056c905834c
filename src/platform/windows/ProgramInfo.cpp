// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramInfo.h"

#include <windows.h>

#include <string>

#include "platform/windows/WidePath.h"

namespace scanroll::platform {

std::u16string ProgramFileName() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // A name cut short fills the whole buffer; try again with more room.
    if (n < buffer.size()) return FromWide(buffer.data(), n);
    if (buffer.size() >= 32768) return {};  // no path of Windows is longer
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace scanroll::platform
