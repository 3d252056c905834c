// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/TestHooks.h"

#include <csignal>
#include <cstdlib>

namespace scanroll::lister {

// Raises SIGSTOP when the environment variable is set and not empty; SIGCONT lets the lister go
// on.
void TestHookStopAtTemporaryFile() {
  const char* stop = std::getenv("SCANROLL_LIST_TEST_STOP_AT_TEMPORARY");
  if (stop != nullptr && *stop != '\0') std::raise(SIGSTOP);
}

}  // namespace scanroll::lister
