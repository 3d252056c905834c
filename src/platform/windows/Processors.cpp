// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Processors.h"

#include <windows.h>

#include <algorithm>
#include <bit>

namespace scanroll::platform {

int AvailableProcessors() {
  // The processors of the process's own group that it may run on.
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
  return std::clamp(std::popcount(static_cast<unsigned long long>(process)), 1, kMaxThreads);
}

}  // namespace scanroll::platform
