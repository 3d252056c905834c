// SPDX-License-Identifier: GPL-3.0-or-later
// scanroll-list: the command-line twin of the window. Writes the listing of a
// folder to standard output, byte for byte as the window saves it.
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/lister/InterruptCleanup.h"
#include "app/lister/ListerOptions.h"
#include "app/lister/ListerRun.h"
#include "app/lister/StoredOptions.h"
#include "platform/FileNames.h"
#include "platform/MessageCatalog.h"
#include "platform/OutOfMemory.h"
#include "platform/ProgramInfo.h"
#include "platform/TextCodec.h"

namespace {

void PrintText(std::FILE* to, const std::string& utf8) {
  const std::string bytes =
      scanroll::platform::TextCodec::System().Encode(scanroll::platform::DecodeFileName(utf8));
  std::fwrite(bytes.data(), 1, bytes.size(), to);
}

int TerminalWidth(int fd) {
  winsize size{};
  return ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

int Run(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  scanroll::platform::SetUpMessages(scanroll::platform::ProgramDataFolder() + u"/locale");
  // Past a file-size limit (ulimit -f) a write then fails with EFBIG, which is
  // reported and leaves the old output in place; by default the signal would
  // end the program with the temporary file half-written and no word said.
  std::signal(SIGXFSZ, SIG_IGN);
  using namespace scanroll::lister;

  const std::vector<std::string> args(argv, argv + argc);
  ParseResult parsed = ParseArguments(args);
  if (parsed.action == Action::Run && parsed.options.useSettings) {
    // The stored options are the base; parsed again on top of them, every
    // option given overrides what the file said, wherever it stands.
    const StoredOptions stored =
        LoadStoredOptions(parsed.options.settingsFile, WindowSettingsFile());
    if (!stored.ok) {
      PrintMessage(stderr, stored.error);
      return kExitFailure;
    }
    parsed = ParseArguments(args, stored.options);
  }
  switch (parsed.action) {
    case Action::Fail:
      PrintMessage(stderr, scanroll::platform::TranslateFormatText("%s (--help zeigt die Optionen)",
                                                                   parsed.error));
      return kExitUsage;
    case Action::ShowHelp:
      PrintText(stdout, UsageText());
      return std::fflush(stdout) == 0 ? 0 : kExitFailure;
    case Action::ShowVersion:
      PrintText(stdout, std::string("scanroll-list ") + scanroll::platform::kProgramVersion + "\n");
      return std::fflush(stdout) == 0 ? 0 : kExitFailure;
    case Action::Run:
      break;
  }

  // An interrupted run removes its temporary output file (standard output and
  // a device or pipe named by -o are written in place, with no such file).
  if (parsed.options.output) InstallInterruptCleanup();
  ListerStreams streams;
  streams.errIsTerminal = isatty(STDERR_FILENO) == 1;
  streams.terminalWidth = streams.errIsTerminal ? TerminalWidth(STDERR_FILENO) : 0;
  return RunLister(parsed.options, streams);
}

}  // namespace

int main(int argc, char** argv) {
  return scanroll::platform::RunReportingOutOfMemory(stderr, "scanroll-list",
                                                     [&] { return Run(argc, argv); });
}
