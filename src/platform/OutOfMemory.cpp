// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OutOfMemory.h"

#include <new>

#include "platform/MessageCatalog.h"

namespace scanroll::platform {

void ReportOutOfMemory(std::FILE* err, std::string_view program) {
  // Nothing here allocates, and the text is ASCII in every character set. A
  // catalogue lookup that cannot allocate gives the German text.
  std::fwrite(program.data(), 1, program.size(), err);
  std::fputs(": ", err);
  std::fputs(Translate("nicht genug Speicher"), err);
  std::fputs("\n", err);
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
