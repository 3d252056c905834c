// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of scanroll-list: scan, layout, encoding and output.
#include <cstdio>
#include <string_view>

#include "app/lister/ListerOptions.h"

namespace scanroll::lister {

struct ListerStreams {
  std::FILE* out = stdout;  // the listing, unless written to a file
  std::FILE* err = stderr;  // messages, progress and status
  bool errIsTerminal = false;
  int terminalWidth = 0;  // columns of `err` when it is a terminal; 0 unknown
};

// Returns the exit status: 0, or kExitFailure with a message on `err`.
int RunLister(const ListerOptions& options, const ListerStreams& streams);

// "scanroll-list: " + text + "\n" in the locale's character set. A message is
// one line: its control characters (of a path, a name, an argument) are shown
// as "?", as the listing shows them, so that none can forge a second line or
// drive the terminal.
void PrintMessage(std::FILE* to, std::u16string_view text);

}  // namespace scanroll::lister
