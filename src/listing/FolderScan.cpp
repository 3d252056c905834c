// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/FolderScan.h"

#include <string>
#include <utility>
#include <vector>

#include "listing/FolderSearch.h"
#include "listing/TreeWalk.h"
#include "platform/FileNames.h"
#include "platform/FolderReader.h"
#include "util/PathUtils.h"

namespace scanroll::listing {
namespace {

using platform::EntryKind;
using platform::EntryStatus;

// Looks the named files of the source's folder up and adds one entry each,
// under the name as key: hidden and system files admitted, folders never.
void AddNamedFiles(const ScanSource& source, bool selectedOnly, EntryList& list) {
  const platform::FolderHandle dir = platform::OpenFolder(source.folder);
  if (!dir.IsOpen()) return;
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
    EntryStatus status;
    if (!platform::StatEntry(dir.Fd(), native.c_str(), status)) continue;
    const std::uint32_t attr = AttributesOf(native, status);
    if (!Admitted(attr, true, true, false)) continue;
    if (folder == nullptr) folder = list.AddFolder(source.folder, 0, 1);
    list.Add(name, folder, MakeFileRecord(name, status, attr));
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
    // The selection takes precedence over the folder-tree mode.
    AddNamedFiles(source, true, list);
    result.foldersSearched = 1;
  } else if (request.walkTree) {
    list.SetCommonKeyPrefix(source.folder);
    WalkTree(request, list, result);
    result.walkedTree = true;
  } else {
    AddNamedFiles(source, false, list);
    result.foldersSearched = 1;
  }
  result.entriesFound = list.Count();
  return result;
}

}  // namespace scanroll::listing
