// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemError.h"

#include <windows.h>

#include <string>

#include "platform/windows/WidePath.h"

namespace scanroll::platform {

std::u16string SystemErrorText(int error) {
  wchar_t* text = nullptr;
  // Language 0: the user's interface language, as every program's messages.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string out;
  if (length != 0 && text != nullptr) out = FromWide(text, length);
  LocalFree(text);
  // The system's texts end in a line break, which one line of ours cannot take.
  while (!out.empty() && (out.back() == u'\r' || out.back() == u'\n' || out.back() == u' ')) {
    out.pop_back();
  }
  if (out.empty()) {
    // An error the system has no text for: at least its number.
    const std::string number = std::to_string(static_cast<unsigned long>(error));
    out.assign(number.begin(), number.end());
  }
  return out;
}

}  // namespace scanroll::platform
