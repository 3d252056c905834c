// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/TestHooks.h"

#include <csignal>
#include <cstdlib>

namespace scanroll::lister {

// Lets environment variables steer the lister, read afresh at each call; unset or empty ones
// change nothing, and a count without leading digits becomes 0.
void TestHookStopAtTemporaryFile() {
  const char* stop = std::getenv("SCANROLL_LIST_TEST_STOP_AT_TEMPORARY");
  if (stop != nullptr && *stop != '\0') std::raise(SIGSTOP);
}

std::size_t TestHookLeastPartEntries(std::size_t entries) {
  const char* count = std::getenv("SCANROLL_LIST_TEST_PART_ENTRIES");
  return count != nullptr && *count != '\0' ? std::strtoull(count, nullptr, 10) : entries;
}

}  // namespace scanroll::lister
