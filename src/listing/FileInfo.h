#pragma once
// One file entry of the listing and the search record it carries.
#include <cstdint>
#include <string>

#include "platform/LocalTime.h"

namespace scanroll {

// Attribute bits of a search record.
inline constexpr std::uint32_t faReadOnly = 1;
inline constexpr std::uint32_t faHidden = 2;
inline constexpr std::uint32_t faSysFile = 4;
inline constexpr std::uint32_t faDirectory = 16;
inline constexpr std::uint32_t faArchive = 32;

// The result of a folder search for one directory entry. Empty (all zero,
// empty name) in a folders-only entry.
struct TSearchRec {
  std::u16string name;  // one path component
  std::int64_t size = 0;
  std::uint32_t attributes = 0;
  platform::FileTime lastWriteTime;  // UTC
};

// What the entries of one folder share: its path, group number and depth.
struct FolderData {
  std::u16string path;  // as the scan used it; no trailing "/" except the root
  std::int32_t group = 0;
  std::int32_t depth = 0;
};

// One entry of the entry list. Nothing changes an entry after it is made.
class TFileInfo {
 public:
  TFileInfo(const FolderData* folder, TSearchRec info) : folder_(folder), info_(std::move(info)) {}

  std::int32_t DirCount() const { return folder_->group; }
  std::int32_t DirLevel() const { return folder_->depth; }
  const std::u16string& DirName() const { return folder_->path; }
  const TSearchRec& FileInfo() const { return info_; }
  const FolderData& Folder() const { return *folder_; }

 private:
  const FolderData* folder_;  // owned by the entry list
  TSearchRec info_;
};

}  // namespace scanroll
