// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WorkerThread.h"

#include <pthread.h>

#include <csignal>
#include <utility>

namespace scanroll::platform {

std::jthread StartWorkerThread(std::function<void()> body) {
  // A new thread takes the mask of the thread that makes it: blocked while
  // it is made, the signals are never unblocked in it, not even at its start.
  sigset_t termination, previous;
  sigemptyset(&termination);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&termination, signal);
  pthread_sigmask(SIG_BLOCK, &termination, &previous);
  struct Restore {
    const sigset_t& mask;
    ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
  } restore{previous};
  return std::jthread(std::move(body));
}

}  // namespace scanroll::platform
