// SPDX-License-Identifier: GPL-3.0-or-later
// Worker threads start with the termination signals blocked; the thread
// that starts them keeps its own mask.
#include <gtest/gtest.h>
#include <pthread.h>

#include <csignal>

#include "platform/WorkerThread.h"

namespace scanroll::platform {
namespace {

bool Blocks(const sigset_t& mask, int signal) { return sigismember(&mask, signal) == 1; }

sigset_t CurrentMask() {
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return mask;
}

TEST(WorkerThreadTest, StartsWithTheTerminationSignalsBlockedAndLeavesTheCallersMask) {
  // The caller blocks SIGUSR1 and nothing else: the worker inherits that too.
  sigset_t callers;
  sigemptyset(&callers);
  sigaddset(&callers, SIGUSR1);
  sigset_t saved;
  pthread_sigmask(SIG_SETMASK, &callers, &saved);
  sigset_t workers;
  StartWorkerThread([&workers] { workers = CurrentMask(); }).join();
  const sigset_t after = CurrentMask();
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);

  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGUSR1}) {
    EXPECT_TRUE(Blocks(workers, signal)) << signal;
  }
  EXPECT_FALSE(Blocks(workers, SIGUSR2));
  EXPECT_FALSE(Blocks(workers, SIGQUIT));
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) EXPECT_FALSE(Blocks(after, signal));
  EXPECT_TRUE(Blocks(after, SIGUSR1));
}

}  // namespace
}  // namespace scanroll::platform
