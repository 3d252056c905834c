// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WorkerThread.h"

#include <utility>

namespace scanroll::platform {

// Runs body on a new std::jthread, whose destructor waits until body returns.
std::jthread StartWorkerThread(std::function<void()> body) { return std::jthread(std::move(body)); }

}  // namespace scanroll::platform
