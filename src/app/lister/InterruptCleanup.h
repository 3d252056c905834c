// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Nothing half-written is left behind when SIGINT, SIGTERM, SIGHUP or SIGPIPE
// ends the lister: the temporary output file is removed, and the signal then
// ends the program as it would have without the handler, so the exit status
// still names it.
namespace scanroll::lister {

// Installs the handler for each of those signals that is not ignored: one
// ignored from the start (nohup, a background job) stays ignored.
void InstallInterruptCleanup();

// The AtomicFileWriter watcher: the temporary file's path, nullptr when there
// is none. Keeps the path's bytes in a static buffer for the handler.
void TrackTemporaryFile(const char* path);

// Whether a temporary file is being tracked.
bool TemporaryFileTracked();

}  // namespace scanroll::lister
