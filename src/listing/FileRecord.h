// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a folder read tells of one of its entries: name, size, attribute bits
// and time stamp.
#include <cstdint>
#include <string_view>

#include "platform/LocalTime.h"

namespace scanroll::listing {

// Attribute bits of a file record.
inline constexpr std::uint32_t kReadOnlyAttribute = 1;
inline constexpr std::uint32_t kHiddenAttribute = 2;
inline constexpr std::uint32_t kSystemAttribute = 4;
inline constexpr std::uint32_t kFolderAttribute = 16;
inline constexpr std::uint32_t kArchiveAttribute = 32;

// One directory entry as the folder scan found it. Empty (all zero, empty
// name) in a folders-only entry. The name is a view: of a pool the entry list
// keeps (listing/NamePool.h) once the record is in a list.
struct FileRecord {
  std::u16string_view name;  // one path component
  std::int64_t size = 0;
  std::uint32_t attributes = 0;      // the k...Attribute bits
  platform::FileTime lastWriteTime;  // UTC
};

}  // namespace scanroll::listing
