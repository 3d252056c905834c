// SPDX-License-Identifier: GPL-3.0-or-later
// scanroll-list: the command-line twin of the window. Writes the listing of a
// folder to standard output, byte for byte as the window saves it. The
// entry on Linux: the arguments are bytes, passed on as they are.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/lister/ListerProgram.h"
#include "platform/OutOfMemory.h"

int main(int argc, char** argv) {
  // Past a file-size limit (ulimit -f) a write then fails with EFBIG, which is
  // reported and leaves the old output in place; by default the signal would
  // end the program with the temporary file half-written and no word said.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv, argv + argc);
  return scanroll::platform::RunReportingOutOfMemory(
      stderr, "scanroll-list", [&] { return scanroll::lister::RunProgram(args); });
}
