// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Nothing half-written is left behind when an interrupt ends the lister: the
// temporary output file is removed, and the program then ends as it would
// have without the handler. On Linux that is SIGINT, SIGTERM, SIGHUP or
// SIGPIPE, which then ends the program itself, so that the exit status still
// names it. On Windows it is the console's Ctrl+C, Ctrl+Break or close (a
// handler of SetConsoleCtrlHandler, which runs on a thread of its own); the
// program then ends with STATUS_CONTROL_C_EXIT, as Windows ends it by default.
#include "platform/NativePath.h"

namespace scanroll::lister {

// Installs the handler. On Linux for each of those signals that is not
// ignored: one ignored from the start (nohup, a background job) stays
// ignored. On Windows a process started with Ctrl+C turned off keeps it off.
void InstallInterruptCleanup();

// The AtomicFileWriter watcher: the temporary file's path, nullptr when there
// is none. Keeps the path in a static buffer for the handler.
void TrackTemporaryFile(const platform::NativePathChar* path);

// Whether a temporary file is being tracked.
bool TemporaryFileTracked();

}  // namespace scanroll::lister
