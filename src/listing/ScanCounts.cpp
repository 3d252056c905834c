// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/ScanCounts.h"

#include "platform/FileNames.h"
#include "platform/MessageCatalog.h"

namespace scanroll::listing {

// Words a scan's two counts through the message catalog and decodes the result to UTF-16. Each
// count is passed twice: once to choose the plural form, once to fill the placeholder.
std::u16string FoldersSearchedText(std::int32_t foldersSearched) {
  return platform::DecodeFileName(platform::TranslatePluralFormat(
      "%d Verzeichnisse durchsucht", "%d Verzeichnisse durchsucht",
      static_cast<std::uint64_t>(foldersSearched), foldersSearched));
}

std::u16string FilesFoundText(std::size_t entryCount) {
  return platform::DecodeFileName(platform::TranslatePluralFormat(
      "%d Dateien gefunden", "%d Dateien gefunden", entryCount, entryCount));
}

}  // namespace scanroll::listing
