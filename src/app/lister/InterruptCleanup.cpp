// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/InterruptCleanup.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

namespace scanroll::lister {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Set outside the handler only: AtomicFileWriter holds back every signal
// while it tells of a change, so the handler never sees the buffer half
// written. A path of PATH_MAX bytes or more cannot be created, so it fits.
char temporaryPath[PATH_MAX];
std::atomic<bool> tracked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

void RemoveTemporaryAndDie(int signal) {
  // Only async-signal-safe calls from here on.
  if (tracked.load()) unlink(temporaryPath);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  raise(signal);
  // Still blocked while its handler runs: let it through, which ends the program.
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

}  // namespace

void InstallInterruptCleanup() {
  struct sigaction cleanup {};
  cleanup.sa_handler = RemoveTemporaryAndDie;
  sigemptyset(&cleanup.sa_mask);
  for (const int signal : kSignals) sigaddset(&cleanup.sa_mask, signal);  // one at a time
  for (const int signal : kSignals) {
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    sigaction(signal, &cleanup, nullptr);
  }
}

void TrackTemporaryFile(const platform::NativePathChar* path) {
  tracked.store(false);
  if (path == nullptr) return;
  const std::size_t length = std::strlen(path);
  if (length >= sizeof temporaryPath) return;
  std::memcpy(temporaryPath, path, length + 1);
  tracked.store(true);
}

bool TemporaryFileTracked() { return tracked.load(); }

}  // namespace scanroll::lister
