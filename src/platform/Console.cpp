// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/TextCodec.h"

namespace scanroll::platform {
namespace {

// A failed write that left errno alone still needs a reason.
int LastError() { return errno != 0 ? errno : EIO; }

}  // namespace

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

int TerminalColumns(std::FILE* stream) {
  winsize size{};
  return ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

// The flush comes first in the condition, so it runs even after a short write; success needs both
// the full count and the flush.
bool WriteText(std::FILE* stream, std::u16string_view text) {
  const std::string bytes = TextCodec::System().Encode(text);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  return std::fflush(stream) == 0 && written;
}

bool WriteBytes(std::FILE* stream, std::string_view bytes, const TextCodec& /*charset*/,
                int& error) {
  // Cleared so that an errno left by an earlier call is not reported as this failure.
  errno = 0;
  if (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size()) {
    return true;
  }
  error = LastError();
  return false;
}

bool FlushBytes(std::FILE* stream, int& error) {
  errno = 0;
  // The stream's error flag stays set after a failed write, so an earlier loss is reported even
  // when fflush itself succeeds.
  if (std::fflush(stream) == 0 && !std::ferror(stream)) return true;
  error = LastError();
  return false;
}

void UseParentConsole() {}

}  // namespace scanroll::platform
