// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/ListerRun.h"

#include <memory>
#include <string>
#include <vector>

#include "app/lister/FolderPath.h"
#include "app/lister/ListingOutput.h"
#include "app/lister/ProgressLine.h"
#include "app/lister/TestHooks.h"
#include "listing/EntryList.h"
#include "listing/FolderScan.h"
#include "listing/ListingLayout.h"
#include "listing/MatchingFiles.h"
#include "listing/ScanCounts.h"
#include "platform/Console.h"
#include "platform/FolderAccess.h"
#include "platform/LocalTime.h"
#include "platform/MessageCatalog.h"
#include "platform/Processors.h"
#include "platform/RegionalFormats.h"
#include "platform/SystemError.h"
#include "platform/TextCodec.h"
#include "util/StringUtils.h"

namespace scanroll::lister {
namespace {

std::u16string Quoted(std::u16string_view text) {
  std::u16string quoted;
  quoted.reserve(text.size() + 2);
  quoted += u'"';
  quoted += text;
  quoted += u'"';
  return quoted;
}

// The folder, its mask and the files it names: the files the mask matches
// for the named-files mode, and for a selection, which may also name files
// the mask does not match.
listing::ScanSource MakeScanSource(const ListerOptions& options, const std::u16string& folder) {
  listing::ScanSource source;
  source.folder = folder;
  source.mask = options.EffectiveMask();
  if (options.WalksTree() && options.selected.empty()) return source;
  source.names = listing::ListMatchingFiles(folder, source.mask, options.hidden, options.system);
  if (options.selected.empty()) return source;
  source.selected.assign(source.names.size(), false);
  for (const std::u16string& name : options.selected) {
    bool listed = false;
    for (std::size_t i = 0; i < source.names.size(); ++i) {
      if (source.names[i] == name) source.selected[i] = listed = true;
    }
    if (!listed) {
      source.names.push_back(name);
      source.selected.push_back(true);
    }
  }
  return source;
}

// The counts after the listing, one line each.
void PrintCounts(std::FILE* to, const listing::ScanResult& result) {
  platform::WriteText(to, listing::FoldersSearchedText(result.foldersSearched) + u"\n" +
                              listing::FilesFoundText(result.entriesFound) + u"\n");
}

}  // namespace

void PrintMessage(std::FILE* to, std::u16string_view text) {
  std::u16string line = u"scanroll-list: ";
  util::AppendShown(line, text);
  line += u'\n';
  platform::WriteText(to, line);
}

int RunLister(const ListerOptions& options, const ListerStreams& streams) {
  std::u16string cwd;
  std::u16string reason;
  const std::u16string given = options.folder.value_or(u".");
  if (NeedsCurrentFolder(given) && !platform::CurrentFolder(cwd, &reason)) {
    PrintMessage(streams.err,
                 platform::TranslateFormatText("aktuelles Verzeichnis nicht lesbar: %s", reason));
    return kExitFailure;
  }
  const std::u16string folder = AbsoluteFolder(given, cwd);
  // The folder must be one that can be read; the walk passes over unreadable
  // folders below it silently, but the one the user named is an error.
  if (given.empty() || !platform::CanReadFolder(folder, &reason)) {
    if (given.empty()) reason = platform::FileNotFoundText();
    PrintMessage(streams.err,
                 platform::TranslateFormatText("Verzeichnis %s kann nicht gelesen werden: %s",
                                               Quoted(given), reason));
    return kExitFailure;
  }

  // Checked before the walk, so that an output that cannot be written is
  // reported at once and not after minutes of scanning.
  std::unique_ptr<ListingOutput> output =
      options.output ? ListingOutput::ToFile(*options.output)
                     : ListingOutput::ToStream(streams.out, options.format);
  if (!output->Ok()) {
    PrintMessage(streams.err, output->ErrorMessage());
    return kExitFailure;
  }

  ProgressLine progress(
      [err = streams.err](std::u16string_view text) { platform::WriteText(err, text); },
      streams.errIsTerminal && !options.quiet, streams.terminalWidth, ProgressLine::Clock::now());
  listing::FixedScanOptions scanOptions(options.hidden, options.system);
  listing::ScanRequest request(scanOptions);
  request.source = MakeScanSource(options, folder);
  request.walkTree = options.WalksTree();
  request.foldersOnly = options.foldersOnly;
  request.depthLimit = options.depthLimit;
  request.gitIgnore = options.gitIgnore;
  request.oneFileSystem = options.oneFileSystem;
  request.countFiles = options.foldersOnly && options.layout.totalsWithSubfolders;
  request.jobs = options.jobs.value_or(platform::AvailableProcessors());
  // Without a progress line the walk need not tell its folders at all.
  if (streams.errIsTerminal && !options.quiet) {
    request.onFolder = [&progress](const listing::ScanProgress& p) {
      progress.Update(p, ProgressLine::Clock::now());
      return true;
    };
  }

  listing::LayoutOptions layout = options.layout;
  layout.foldersOnly = options.foldersOnly;
  platform::LocalTimeConverter clock;
  listing::LayoutContext context{platform::ReadRegionalFormats(), &clock};
  const platform::LineEnd lineEnd =
      options.lfLineEnds ? platform::LineEnd::Lf : platform::LineEnd::CrLf;
  const std::unique_ptr<listing::ListingWriter> writer = output->StartListing(
      layout, context, options.format, lineEnd, !options.lfLineEnds, folder, request.jobs);
  // The listing is written while the walk runs, as far as its order is final:
  // to standard output (a file is replaced only once complete, and its
  // temporary must not be in the tree while it is walked), without totals
  // (they need every folder), and not under a progress line on the same terminal.
  bool partFailed = false;
  if (!options.output && !layout.totals && !layout.totalsWithSubfolders &&
      !(request.onFolder && platform::IsTerminal(streams.out))) {
    request.leastPartEntries = TestHookLeastPartEntries(request.leastPartEntries);
    request.onListedPart = [&](const listing::EntryList& part) {
      partFailed = !writer->Part(part);
      return !partFailed;
    };
  }

  listing::EntryList list;
  const listing::ScanResult result = BuildEntryList(request, list);
  progress.Clear();
  if (!options.quiet) {
    // Like ls and find: one line for each folder that could not be read.
    for (const listing::UnreadableFolder& unreadable : result.unreadable) {
      PrintMessage(streams.err,
                   unreadable.path + u": " + platform::SystemErrorText(unreadable.error));
    }
  }
  if (partFailed || !writer->Part(list) || !writer->Finish()) {
    PrintMessage(streams.err, output->ErrorMessage());
    return kExitFailure;
  }
  if (!options.quiet) PrintCounts(streams.err, result);
  return 0;
}

}  // namespace scanroll::lister
