// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Processors.h"

#include <sched.h>

#include <algorithm>

namespace scanroll::platform {

// Counts the calling thread's affinity mask; the call also fails, giving 1, where the kernel's
// mask outgrows cpu_set_t.
int AvailableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
  return std::clamp(CPU_COUNT(&set), 1, kMaxThreads);
}

}  // namespace scanroll::platform
