// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/FolderScan.h"

#include <string>
#include <utility>
#include <vector>

#include "listing/FolderSearch.h"
#include "listing/TreeWalk.h"
#include "platform/FileNames.h"
#include "platform/FolderReader.h"
#include "platform/MessageCatalog.h"
#include "util/PathUtils.h"

namespace scanroll::listing {
namespace {

using platform::EntryKind;
using platform::EntryStatus;

// Looks the named files of `directory` up and adds one entry each, under the
// name as key: hidden and system files admitted, folders never.
void AddNamedFiles(const FileListState& fileList, bool selectedOnly, EntryList& list) {
  const platform::FolderHandle dir = platform::OpenFolder(fileList.directory);
  if (!dir.IsOpen()) return;
  const ListedFolder* folder = nullptr;
  for (std::size_t i = 0; i < fileList.items.size(); ++i) {
    if (selectedOnly && !(i < fileList.selected.size() && fileList.selected[i])) continue;
    const std::u16string& name = fileList.items[i];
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
    if (folder == nullptr) folder = list.AddFolder(fileList.directory, 0, 1);
    list.Add(name, folder, MakeFileRecord(name, status, attr));
  }
}

}  // namespace

std::u16string FoldersSearchedText(std::int32_t foldersSearched) {
  return platform::DecodeFileName(platform::TranslatePluralFormat(
      "%d Verzeichnisse durchsucht", "%d Verzeichnisse durchsucht",
      static_cast<std::uint64_t>(foldersSearched), foldersSearched));
}

std::u16string FilesFoundText(std::size_t entryCount) {
  return platform::DecodeFileName(platform::TranslatePluralFormat(
      "%d Dateien gefunden", "%d Dateien gefunden", entryCount, entryCount));
}

std::u16string StatusText(std::int32_t foldersSearched, std::size_t entryCount) {
  return FoldersSearchedText(foldersSearched) + u"\r\n" + FilesFoundText(entryCount);
}

ScanResult BuildEntryList(const ScanRequest& request, EntryList& list) {
  list.Clear();
  ScanResult result;
  const FileListState& fileList = request.fileList;
  bool anySelected = false;
  for (std::size_t i = 0; i < fileList.items.size() && i < fileList.selected.size(); ++i) {
    anySelected = anySelected || fileList.selected[i];
  }
  if (anySelected) {
    // The selection takes precedence over the folder-tree mode.
    AddNamedFiles(fileList, true, list);
    result.foldersSearched = 1;
  } else if (request.walkTree) {
    list.SetCommonKeyPrefix(fileList.directory);
    WalkTree(request, list, result);
    result.walkedTree = true;
  } else {
    AddNamedFiles(fileList, false, list);
    result.foldersSearched = 1;
  }
  result.status = StatusText(result.foldersSearched, list.Count());
  return result;
}

}  // namespace scanroll::listing
