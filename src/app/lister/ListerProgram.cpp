// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/ListerProgram.h"

#include <cstdio>

#include "app/lister/InterruptCleanup.h"
#include "app/lister/ListerOptions.h"
#include "app/lister/ListerRun.h"
#include "app/lister/StoredOptions.h"
#include "platform/Console.h"
#include "platform/FileNames.h"
#include "platform/MessageCatalog.h"
#include "platform/ProgramInfo.h"
#include "platform/RegionalFormats.h"

namespace scanroll::lister {
namespace {

bool PrintText(std::FILE* to, const std::string& utf8) {
  return platform::WriteText(to, platform::DecodeFileName(utf8));
}

}  // namespace

int RunProgram(const std::vector<std::string>& args) {
  platform::AdoptUserLocale();
  platform::SetUpMessages(platform::ProgramDataFolder() + u"/locale");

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
      PrintMessage(stderr,
                   platform::TranslateFormatText("%s (--help zeigt die Optionen)", parsed.error));
      return kExitUsage;
    case Action::ShowHelp:
      return PrintText(stdout, UsageText()) ? 0 : kExitFailure;
    case Action::ShowVersion:
      return PrintText(stdout, std::string("scanroll-list ") + platform::kProgramVersion + "\n")
                 ? 0
                 : kExitFailure;
    case Action::Run:
      break;
  }

  // An interrupted run removes its temporary output file (standard output and
  // a device or pipe named by -o are written in place, with no such file).
  if (parsed.options.output) InstallInterruptCleanup();
  ListerStreams streams;
  streams.errIsTerminal = platform::IsTerminal(stderr);
  streams.terminalWidth = streams.errIsTerminal ? platform::TerminalColumns(stderr) : 0;
  return RunLister(parsed.options, streams);
}

}  // namespace scanroll::lister
