// SPDX-License-Identifier: GPL-3.0-or-later
// scanroll-list: the command-line twin of the window. Writes the listing of a
// folder to standard output, byte for byte as the window saves it. The
// entry on Windows: the arguments come as UTF-16 (wmain), whatever the ANSI
// code page could hold, and are passed on in UTF-8.
#include <cstdio>
#include <string>
#include <vector>

#include "app/lister/ListerProgram.h"
#include "platform/FileNames.h"
#include "platform/OutOfMemory.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) {
    const std::wstring_view arg(argv[i]);
    args.push_back(scanroll::platform::EncodeFileName(std::u16string(arg.begin(), arg.end())));
  }
  return scanroll::platform::RunReportingOutOfMemory(
      stderr, "scanroll-list", [&] { return scanroll::lister::RunProgram(args); });
}
