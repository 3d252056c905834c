// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/InterruptCleanup.h"

#include <windows.h>

#include <atomic>
#include <cwchar>

#include "platform/AtomicFile.h"

namespace scanroll::lister {
namespace {

// Ctrl+C and Ctrl+Break end a process with this status by default.
constexpr UINT kInterruptedStatus = 0xC000013AU;  // STATUS_CONTROL_C_EXIT

// Written under the writer's lock (WithWatchedTemporaryHeld), read by the
// handler under the same lock. A "\\?\" path may be this long.
wchar_t temporaryPath[32768];
std::atomic<bool> tracked{false};

BOOL WINAPI RemoveTemporaryAndEnd(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      break;
    default:
      return FALSE;
  }
  // The main thread may be between telling of the file and creating,
  // renaming or removing it: the lock waits for that to be done. The file is
  // open for writing; it was opened for deletion too, and goes when the
  // process ends, which closes it.
  platform::WithWatchedTemporaryHeld([] {
    if (tracked.load()) DeleteFileW(temporaryPath);
    // Ended here, under the lock, so that no writer can create a new file
    // after the old one is gone. The default handler would end the process
    // too, but with status 0 under Wine.
    TerminateProcess(GetCurrentProcess(), kInterruptedStatus);
  });
  return TRUE;
}

}  // namespace

void InstallInterruptCleanup() { SetConsoleCtrlHandler(RemoveTemporaryAndEnd, TRUE); }

void TrackTemporaryFile(const wchar_t* path) {
  tracked.store(false);
  if (path == nullptr) return;
  const std::size_t length = std::wcslen(path);
  if (length >= sizeof temporaryPath / sizeof temporaryPath[0]) return;
  std::wmemcpy(temporaryPath, path, length + 1);
  tracked.store(true);
}

bool TemporaryFileTracked() { return tracked.load(); }

}  // namespace scanroll::lister
