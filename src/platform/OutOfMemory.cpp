// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OutOfMemory.h"

#include <new>

namespace scanroll::platform {

void ReportOutOfMemory(std::FILE* err, std::string_view program) {
  // Nothing here allocates: the text is ASCII in every character set.
  std::fwrite(program.data(), 1, program.size(), err);
  std::fputs(": nicht genug Speicher\n", err);
  std::fflush(err);
}

int RunReportingOutOfMemory(std::FILE* err, std::string_view program,
                            absl::FunctionRef<int()> body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory(err, program);
    return 1;
  }
}

}  // namespace scanroll::platform
