// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One entry of the listing: a file record and the folder it was found in.
#include <cstdint>
#include <string>
#include <string_view>

#include "listing/FileRecord.h"
#include "platform/FolderReader.h"

namespace scanroll::listing {

// The number of a folder group: the listing starts a new group, under a
// header line, wherever this number changes from one entry to the next. A
// walk numbers its folders 1, 2, ... in the depth-first order of its folder
// tree; picked files share group 0.
using GroupNumber = std::int32_t;

// How deep a folder lies below the walk's start folder (0); the layout indents
// its header by this many blanks. Picked files are at depth 1.
using Depth = std::int32_t;

// What the entries of one folder share: its path, group number and depth.
struct ListedFolder {
  std::u16string path;  // as the scan used it; no trailing "/" except the root
  GroupNumber group = 0;
  Depth depth = 0;
  // A folders-only entry of a walk that counted files: the count and size of
  // the folder's own files that the mask admits.
  std::uint64_t files = 0;
  std::int64_t bytes = 0;
};

// One entry of the entry list, as the list hands it out: a view of the folder,
// the record and the names its name is in, all of which the list owns.
// Nothing changes an entry after it is made.
class ListedFile {
 public:
  ListedFile(const ListedFolder* folder, const FileRecord* record,
             const platform::NativeNameChar* names)
      : folder_(folder), record_(record), names_(names) {}

  GroupNumber Group() const { return folder_->group; }
  Depth FolderDepth() const { return folder_->depth; }
  const std::u16string& FolderPath() const { return folder_->path; }
  const FileRecord& Record() const { return *record_; }
  const ListedFolder& Folder() const { return *folder_; }

  // The name as the system gave it.
  platform::NativeNameView NativeName() const {
    return record_->nameLength == 0
               ? platform::NativeNameView()
               : platform::NativeNameView(names_ + record_->nameOffset, record_->nameLength);
  }
  // The name as text (platform/FileNames.h), into `text`, which is reused.
  std::u16string_view NameInto(std::u16string& text) const;
  std::u16string Name() const;
  // The name as the listing shows it (util::AppendShown), appended to `text`.
  void AppendShownName(std::u16string& text) const {
    platform::AppendShownFromNativeName(NativeName(), text);
  }

 private:
  const ListedFolder* folder_;
  const FileRecord* record_;
  const platform::NativeNameChar* names_;
};

}  // namespace scanroll::listing
