// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's worker threads (the walk's, the layout's, the chunk
// pipeline's): each starts with the termination signals (SIGINT, SIGTERM,
// SIGHUP, SIGPIPE) blocked, so that such a signal is only ever handled on
// a thread of the program's own choosing, where the cleanup knows the state
// (the lister's main thread, which holds signals back while its temporary
// output file comes or goes). A worker that took it would run the handler
// while the main thread goes on creating that file. On Windows, which has
// no such signals (the console's handler runs on a thread of its own), a
// plain thread.
#include <functional>
#include <thread>

namespace scanroll::platform {

std::jthread StartWorkerThread(std::function<void()> body);

}  // namespace scanroll::platform
