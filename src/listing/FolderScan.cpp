// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/FolderScan.h"

#include <string>
#include <utility>
#include <vector>

#include "listing/FolderSearch.h"
#include "platform/FileNames.h"
#include "platform/FolderReader.h"
#include "platform/FolderWalker.h"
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
    // A name that does not come back from its bytes cannot have been read
    // from this folder (it holds a stray surrogate): there is no such file.
    const std::string bytes = platform::EncodeFileName(name);
    if (bytes.find('\0') != std::string::npos || platform::DecodeFileName(bytes) != name) continue;
    EntryStatus status;
    if (!platform::StatEntry(dir.Fd(), bytes.c_str(), status)) continue;
    const std::uint32_t attr = AttributesOf(bytes, status);
    if (!Admitted(attr, true, true, false)) continue;
    if (folder == nullptr) folder = list.AddFolder(fileList.directory, 0, 1);
    list.Add(name, folder, MakeFileRecord(name, status, attr));
  }
}

// The walk of the folder tree below the request's folder (ScanFolder for
// every folder, depth-first, without recursion).
class TreeScan {
 public:
  TreeScan(const ScanRequest& request, EntryList& list)
      : request_(request),
        list_(list),
        options_(request.options != nullptr ? *request.options : noOptions_),
        mask_(MaskPatterns::FromMaskItems(request.fileList.mask)) {}

  // Returns false when onFolder stopped the walk.
  bool Run(std::int32_t& counter) {
    const std::u16string& start = request_.fileList.directory;
    list_.SetCommonKeyPrefix(start);
    platform::FolderWalker walker(start);
    std::vector<std::size_t> pathLengths;  // path_'s length at each depth of the walk
    for (;;) {
      const std::size_t depth = walker.Depth();
      if (depth == 0) {
        path_ = start;
      } else {
        path_.resize(pathLengths[depth - 1]);
        path_ = util::JoinFileName(path_, platform::DecodeFileName(walker.Name()), u"");
      }
      pathLengths.resize(depth);
      pathLengths.push_back(path_.size());

      // The caller's turn before each folder is read: the window dispatches
      // its pending events here, so that a long walk can be watched, its
      // options changed and the walk stopped while it runs.
      if (request_.onFolder &&
          !request_.onFolder(ScanProgress{counter, list_.Count(), std::u16string_view(path_)})) {
        return false;
      }
      ++counter;
      ScanOneFolder(walker, static_cast<Depth>(depth), counter);
      if (!walker.Next()) return true;
    }
  }

 private:
  struct Subfolder {
    std::string bytes;
    bool hidden;
  };

  void ScanOneFolder(platform::FolderWalker& walker, Depth depth, GroupNumber group) {
    const ListedFolder* folder = nullptr;
    auto folderRecord = [&] {
      if (folder == nullptr) folder = list_.AddFolder(path_, group, depth);
      return folder;
    };
    const bool foldersOnly = request_.foldersOnly;
    const int limit = request_.levels;
    const bool descend = limit == -1 || depth <= limit;

    bool hidden = false, system = false;
    if (foldersOnly) {
      list_.Add(path_, folderRecord(), FileRecord{});
    } else {
      hidden = options_.Hidden();
      system = options_.System();
    }
    const bool wantFiles = !foldersOnly && !mask_.MatchesNothing();

    std::vector<Subfolder> subfolders;
    if ((wantFiles || descend) && walker.IsOpen()) {
      const int fd = walker.Fd();
      walker.Read([&](const platform::DirEntry& e) {
        const bool dotName = e.name.front() == '.';
        EntryKind kind = e.kind;
        EntryStatus status;
        bool known = false;  // status holds this entry's data
        if (wantFiles && kind != EntryKind::Folder && (hidden || !dotName)) {
          std::u16string name = platform::DecodeFileName(e.name);
          if (mask_.AnyMatch(name)) {
            if (!platform::StatEntry(fd, e.name.data(), status)) return;  // gone meanwhile
            known = true;
            kind = status.kind;
            const std::uint32_t attr = AttributesOf(e.name, status);
            if (Admitted(attr, hidden, system, false)) {
              // Key: the folder path, a blank, the name.
              list_.AddFile(folderRecord(), MakeFileRecord(std::move(name), status, attr));
            }
          }
        }
        if (!descend) return;
        if (kind == EntryKind::Unknown && !known) {
          if (!platform::StatEntry(fd, e.name.data(), status)) return;
          kind = status.kind;
        }
        if (kind == EntryKind::Folder && e.name != "." && e.name != ".." &&
            !(mask_.HasExclusions() && mask_.Excludes(platform::DecodeFileName(e.name)))) {
          subfolders.push_back(Subfolder{std::string(e.name), dotName});
        }
      });
    }
    if (!descend) return;

    // Which subfolders are visited follows the hidden option as it stands now,
    // after the folder's files were taken: each search of a folder reads the
    // options anew. A folder is never a system entry, so the system option
    // has no part in it.
    const bool hiddenFolders = options_.Hidden();
    std::vector<std::string> names;
    for (Subfolder& s : subfolders) {
      if (!s.hidden || hiddenFolders) names.push_back(std::move(s.bytes));
    }
    walker.SetSubfolders(std::move(names));
  }

  const ScanRequest& request_;
  EntryList& list_;
  const FixedScanOptions noOptions_{false, false};
  const ScanOptionSource& options_;
  MaskPatterns mask_;
  std::u16string path_;
};

}  // namespace

std::u16string StatusText(std::int32_t foldersSearched, std::size_t entryCount) {
  const std::string dirs = std::to_string(foldersSearched), files = std::to_string(entryCount);
  std::u16string text(dirs.begin(), dirs.end());
  text += u" Verzeichnisse durchsucht\r\n";
  text.append(files.begin(), files.end());
  text += u" Dateien gefunden";
  return text;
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
    std::int32_t counter = 0;
    result.stopped = !TreeScan(request, list).Run(counter);
    result.foldersSearched = counter;
    result.walkedTree = true;
  } else {
    AddNamedFiles(fileList, false, list);
    result.foldersSearched = 1;
  }
  result.status = StatusText(result.foldersSearched, list.Count());
  return result;
}

}  // namespace scanroll::listing
