// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two counts of a scan's result side by side, so that a test compares
// them in one expectation (and a failure shows both).
#include <cstddef>
#include <cstdint>
#include <utility>

#include "listing/FolderScan.h"

namespace scanroll::listing {

using ScanCounts = std::pair<std::int32_t, std::size_t>;  // folders searched, entries found

inline ScanCounts Counts(const ScanResult& result) {
  return {result.foldersSearched, result.entriesFound};
}

}  // namespace scanroll::listing
