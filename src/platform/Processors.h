// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How many processors this process may run on, for the number of threads
// that a walk and a layout use.
namespace scanroll::platform {

inline constexpr int kMaxThreads = 256;

// The processors of this process's affinity mask (sched_getaffinity), 1 ...
// kMaxThreads; 1 when the system does not tell.
int AvailableProcessors();

}  // namespace scanroll::platform
