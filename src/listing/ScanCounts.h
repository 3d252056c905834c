// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The counts of a scan in words, in the messages language: what both programs
// report during and after a scan, each in its own arrangement.
#include <cstddef>
#include <cstdint>
#include <string>

namespace scanroll::listing {

// "N Verzeichnisse durchsucht"
std::u16string FoldersSearchedText(std::int32_t foldersSearched);
// "M Dateien gefunden"
std::u16string FilesFoundText(std::size_t entryCount);

}  // namespace scanroll::listing
