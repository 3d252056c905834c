// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramInfo.h"

#include <unistd.h>

#include <string>

#include "platform/FileNames.h"

namespace scanroll::platform {

// Finds the running program through its /proc link and derives the data folder from that path:
// everything up to the last slash, plus a relative part fixed at build time.
std::u16string ProgramFileName() {
  std::string buffer(4096, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    // readlink cuts a long target without an error, so a completely filled buffer counts as too
    // small.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return DecodeFileName(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::u16string ProgramDataFolder() {
  const std::u16string program = ProgramFileName();
  const std::size_t slash = program.rfind(u'/');
  if (slash == std::u16string::npos) return {};
  return program.substr(0, slash + 1) + DecodeFileName(SCANROLL_DATA_FROM_PROGRAM);
}

}  // namespace scanroll::platform
