// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/ListerRun.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "app/lister/FolderPath.h"
#include "app/lister/ListingOutput.h"
#include "app/lister/ProgressLine.h"
#include "listing/EntryList.h"
#include "listing/FolderScan.h"
#include "listing/ListingLayout.h"
#include "platform/FileNames.h"
#include "platform/LocalTime.h"
#include "platform/MessageCatalog.h"
#include "platform/Processors.h"
#include "platform/RegionalFormats.h"
#include "platform/SystemError.h"
#include "platform/TextCodec.h"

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

// On failure returns false with the errno value in `error` and leaves `cwd` as it was.
bool CurrentFolder(std::u16string& cwd, int& error) {
  std::string buffer(4096, '\0');
  // ERANGE means only that the buffer is too small, so it doubles (4096, 8192 and so on) until the
  // path fits. Other errors, such as a current folder that was removed, end the attempt.
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      error = errno;
      return false;
    }
    buffer.resize(buffer.size() * 2);
  }
  // The buffer is longer than the path and filled with zeros; without the cut they would become
  // part of the name.
  buffer.resize(buffer.find('\0'));
  cwd = platform::DecodeFileName(buffer);
  return true;
}

// The folder must be one that can be read; the walk passes over unreadable
// folders below it silently, but the one the user named is an error.
bool CheckFolder(const std::u16string& folder, std::u16string& message) {
  const std::string name = platform::EncodeFileName(folder);
  struct stat st;
  // A failing stat is not reported here but left to opendir, whose errno then gives the reason.
  if (stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    message = platform::SystemErrorText(ENOTDIR);
    return false;
  }
  // Opening the folder is the test for reading it; no entry is read.
  DIR* dir = opendir(name.c_str());
  if (dir == nullptr) {
    message = platform::SystemErrorText(errno);
    return false;
  }
  closedir(dir);
  return true;
}

// The file list control's view of the folder: needed for the named-files mode
// and for a selection, which may name files the control does not list.
listing::FileListState MakeFileList(const ListerOptions& options, const std::u16string& folder) {
  // The list has one of three forms: no items when a tree is walked without a selection, the
  // folder's items when only that folder is listed, and items with a flag for each when names were
  // selected.
  listing::FileListState state;
  state.directory = folder;
  state.mask = options.EffectiveMask();
  if (options.WalksTree() && options.selected.empty()) return state;
  state.items = listing::ReadFileList(folder, state.mask, options.hidden, options.system);
  if (options.selected.empty()) return state;
  // Runs parallel to `items`, one flag for each, so both must grow together as they do below.
  state.selected.assign(state.items.size(), false);
  for (const std::u16string& name : options.selected) {
    bool listed = false;
    // A name given twice adds no second item: if the first pass had to append it, the next one
    // finds it in the list.
    for (std::size_t i = 0; i < state.items.size(); ++i) {
      if (state.items[i] == name) state.selected[i] = listed = true;
    }
    if (!listed) {
      state.items.push_back(name);
      state.selected.push_back(true);
    }
  }
  return state;
}

void PrintStatus(std::FILE* to, std::u16string_view status) {
  // The status holds its two lines with CR LF, as the window shows them.
  std::u16string text;
  for (char16_t c : status) {
    // "a", CR LF, "b" becomes "a", LF, "b", and one more LF ends the last line.
    if (c != u'\r') text += c;
  }
  text += u'\n';
  const std::string bytes = platform::TextCodec::System().Encode(text);
  std::fwrite(bytes.data(), 1, bytes.size(), to);
  std::fflush(to);
}

}  // namespace

void PrintMessage(std::FILE* to, std::u16string_view text) {
  const std::string bytes =
      platform::TextCodec::System().Encode(u"scanroll-list: " + std::u16string(text) + u"\n");
  std::fwrite(bytes.data(), 1, bytes.size(), to);
  std::fflush(to);
}

// The order is folder, output, scan, listing, status. A failure at one of these steps prints its
// reason to streams.err and returns kExitFailure.
int RunLister(const ListerOptions& options, const ListerStreams& streams) {
  std::u16string cwd;
  int error = 0;
  const std::u16string given = options.folder.value_or(u".");
  // An absolute path does without the current folder, so it still works when that folder cannot be
  // determined.
  if (given.empty() || given.front() != u'/') {
    if (!CurrentFolder(cwd, error)) {
      PrintMessage(streams.err,
                   platform::TranslateFormatText("aktuelles Verzeichnis nicht lesbar: %s",
                                                 platform::SystemErrorText(error)));
      return kExitFailure;
    }
  }
  const std::u16string folder = AbsoluteFolder(given, cwd);
  std::u16string reason;
  // An empty name is refused before CheckFolder and has no errno of its own, so it is reported as
  // ENOENT.
  if (given.empty() || !CheckFolder(folder, reason)) {
    if (given.empty()) reason = platform::SystemErrorText(ENOENT);
    PrintMessage(streams.err,
                 platform::TranslateFormatText("Verzeichnis %s kann nicht gelesen werden: %s",
                                               Quoted(given), reason));
    return kExitFailure;
  }

  // Checked before the walk, so that an output that cannot be written is
  // reported at once and not after minutes of scanning.
  std::unique_ptr<ListingOutput> output = options.output ? ListingOutput::ToFile(*options.output)
                                                         : ListingOutput::ToStream(streams.out);
  if (!output->Ok()) {
    PrintMessage(streams.err, output->ErrorMessage());
    return kExitFailure;
  }

  // Drawn only on a terminal and without --quiet, so that a redirected error stream holds just
  // messages and status.
  ProgressLine progress(streams.err, streams.errIsTerminal && !options.quiet, streams.terminalWidth,
                        ProgressLine::Clock::now());
  listing::FixedScanOptions scanOptions(options.hidden, options.system);
  listing::ScanRequest request;
  request.fileList = MakeFileList(options, folder);
  request.walkTree = options.WalksTree();
  request.foldersOnly = options.onlyDirectories;
  request.levels = options.levels;
  // The request keeps only a pointer, so scanOptions has to live until the scan is done.
  request.options = &scanOptions;
  request.jobs = options.jobs.value_or(platform::AvailableProcessors());
  // Captures `progress` by reference; it is declared before the request and so outlives it.
  request.onFolder = [&progress](const listing::ScanProgress& p) {
    progress.Update(p, ProgressLine::Clock::now());
    return true;
  };

  listing::EntryList list;
  const listing::ScanResult result = BuildEntryList(request, list);
  // Must come before the messages below, which go to the same stream and would otherwise run into
  // the progress line.
  progress.Clear();
  if (!options.quiet) {
    // Like ls and find: one line for each folder that could not be read.
    for (const listing::UnreadableFolder& unreadable : result.unreadable) {
      // Such folders do not change the exit status: the listing is still written and the run can
      // return 0.
      PrintMessage(streams.err,
                   unreadable.path + u": " + platform::SystemErrorText(unreadable.error));
    }
  }

  // The options are const, so foldersOnly is set in a copy.
  listing::LayoutOptions layout = options.layout;
  layout.foldersOnly = options.onlyDirectories;
  platform::LocalTimeConverter clock;
  listing::LayoutContext context{platform::ReadRegionalFormats(), &clock};
  const platform::LineEnd lineEnd =
      options.lfLineEnds ? platform::LineEnd::Lf : platform::LineEnd::CrLf;
  // --lf decides two arguments at once, the line end and, negated, the byte-order mark. The jobs
  // are the number already settled for the scan.
  if (!output->WriteListing(list, layout, context, options.format, lineEnd, !options.lfLineEnds,
                            request.jobs)) {
    PrintMessage(streams.err, output->ErrorMessage());
    return kExitFailure;
  }
  // Comes last, so a listing that could not be written is not followed by a status.
  if (!options.quiet) PrintStatus(streams.err, result.status);
  return 0;
}

}  // namespace scanroll::lister
