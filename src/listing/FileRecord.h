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

// One directory entry with its name beside it: what callers hand the entry
// list (EntryList::Add) and what a single line is laid out from. Empty (all
// zero, empty name) in a folders-only entry.
struct FileDetails {
  std::u16string_view name;  // one path component
  std::int64_t size = 0;
  std::uint32_t attributes = 0;      // the k...Attribute bits
  platform::FileTime lastWriteTime;  // UTC
};

// One directory entry as the entry list keeps it, 24 bytes, a million of them
// in a listing: its name is where `nameOffset` points in the names of its
// folder (the units the system gave, listing/ListedFile.h), so no record holds
// a pointer of its own; of the time stamp's fraction it keeps the
// milliseconds, all that a listing shows of it.
struct FileRecord {
  std::int64_t size = 0;
  std::int64_t lastWriteSeconds = 0;  // UTC
  std::uint32_t nameOffset = 0;       // in the system's units (bytes on POSIX)
  std::uint16_t nameLength = 0;
  std::uint16_t millisecondsAndAttributes = 0;  // bits 0-9 and 10-15

  platform::FileTime LastWriteTime() const {
    return platform::FileTime{
        lastWriteSeconds, static_cast<std::int32_t>(millisecondsAndAttributes & 1023) * 1'000'000};
  }
  std::uint32_t Attributes() const { return millisecondsAndAttributes >> 10; }

  void SetLastWriteTime(platform::FileTime time) {
    std::int64_t nanos = time.nanoseconds;
    std::int64_t seconds = time.seconds + nanos / 1'000'000'000;
    nanos %= 1'000'000'000;
    if (nanos < 0) {
      nanos += 1'000'000'000;
      --seconds;
    }
    lastWriteSeconds = seconds;
    millisecondsAndAttributes = static_cast<std::uint16_t>(
        (millisecondsAndAttributes & ~1023u) | static_cast<std::uint32_t>(nanos / 1'000'000));
  }
  // The k...Attribute bits, all below 64.
  void SetAttributes(std::uint32_t attributes) {
    millisecondsAndAttributes =
        static_cast<std::uint16_t>((millisecondsAndAttributes & 1023u) | (attributes & 63u) << 10);
  }
};
static_assert(sizeof(FileRecord) == 24);

}  // namespace scanroll::listing
