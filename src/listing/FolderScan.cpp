// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/FolderScan.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "listing/FolderSearch.h"
#include "listing/IgnoreRules.h"
#include "listing/TreeWalk.h"
#include "platform/FileNames.h"
#include "platform/FolderReader.h"
#include "util/PathUtils.h"

namespace scanroll::listing {
namespace {

using platform::EntryKind;
using platform::EntryStatus;

// The ignore rules of the source's folder (its own ".gitignore" over those
// of the work tree it lies in), for its named files; inactive outside git.
struct NamedFileIgnoreRules {
  NamedFileIgnoreRules(std::u16string_view folder, platform::FolderRef dir) : rules(folder) {
    const IgnoreFrame* frame = rules.Start();
    std::string bytes;
    const platform::NativeName file = platform::ToNativeName(u".gitignore");
    if (frame != nullptr && platform::ReadRegularFileAt(dir, file.c_str(), bytes,
                                                        GitWorkTree::kMostIgnoreFileBytes, false)) {
      frame = rules.WithIgnoreFile(*frame, bytes, frame->StartPath());
    }
    check.Reset(frame, frame != nullptr ? frame->StartPath() : std::string());
  }
  WalkIgnoreRules rules;
  FolderIgnoreCheck check;
};

// Looks the named files of the source's folder up and adds one entry each,
// under the name as key: hidden and system files admitted, folders never;
// with `gitIgnore` none that git ignores.
void AddNamedFiles(const ScanSource& source, bool selectedOnly, bool gitIgnore, EntryList& list) {
  const platform::FolderHandle dir = platform::OpenFolder(source.folder);
  if (!dir.IsOpen()) return;
  std::unique_ptr<NamedFileIgnoreRules> ignore;
  if (gitIgnore) ignore = std::make_unique<NamedFileIgnoreRules>(source.folder, dir.Fd());
  const ListedFolder* folder = nullptr;
  for (std::size_t i = 0; i < source.names.size(); ++i) {
    if (selectedOnly && !(i < source.selected.size() && source.selected[i])) continue;
    const std::u16string& name = source.names[i];
    if (!util::NotDotEntry(name) || name.empty() ||
        name.find(util::kPathDelimiter) != std::u16string::npos) {
      continue;  // not a name of a file in this folder
    }
    // A name that does not come back from the system's form cannot have
    // been read from this folder (it holds a stray surrogate): there is no
    // such file.
    const platform::NativeName native = platform::ToNativeName(name);
    if (native.find(platform::NativeNameChar{0}) != platform::NativeName::npos ||
        platform::FromNativeName(native) != name) {
      continue;
    }
    if (ignore && ignore->check.Ignored(native, false)) continue;
    EntryStatus status;
    if (!platform::StatEntry(dir.Fd(), native.c_str(), status)) continue;
    const std::uint32_t attr = AttributesOf(native, status);
    if (!Admitted(attr, true, true, false)) continue;
    if (folder == nullptr) folder = list.AddFolder(source.folder, 0, 1);
    list.Add(name, folder, MakeFileDetails(name, status, attr));
  }
}

}  // namespace

ScanResult BuildEntryList(const ScanRequest& request, EntryList& list) {
  list.Clear();
  ScanResult result;
  const ScanSource& source = request.source;
  bool anySelected = false;
  for (std::size_t i = 0; i < source.names.size() && i < source.selected.size(); ++i) {
    anySelected = anySelected || source.selected[i];
  }
  if (anySelected) {
    // The selection takes precedence over the folder-tree mode; what the
    // user picked is listed whatever git ignores.
    AddNamedFiles(source, true, false, list);
    result.foldersSearched = 1;
  } else if (request.walkTree) {
    list.SetCommonKeyPrefix(source.folder);
    WalkTree(request, list, result);
    list.PutInOrder(request.jobs);
    result.walkedTree = true;
  } else {
    AddNamedFiles(source, false, request.gitIgnore, list);
    result.foldersSearched = 1;
  }
  // A walk counted what it handed on in parts.
  result.entriesFound += list.Count();
  return result;
}

}  // namespace scanroll::listing
