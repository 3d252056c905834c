// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The listing as one self-contained HTML page to share and browse: no style
// sheet, font, script or picture from elsewhere, readable without
// JavaScript. A heading with the folder listed and the time of the listing;
// each folder group a section under its folder as heading, its files the
// rows of a table with the columns switched on (the size and time stamp
// right-aligned and written as the text listing writes them, the raw values
// beside them: the byte count in "data-bytes", the ISO time in a <time>
// element's "datetime"); the totals where the text listing has them. A total
// with subfolders that stands after the tables of the folders below its own
// is a table of its own captioned with its folder. In the folders-only mode
// the folder headings alone, with subfolders each with its count of files.
//
// Always UTF-8. Every text is escaped ("&", "<", ">", '"', "'"), so that a
// name is shown as the text it is; control characters show as "?" as in the
// text listing, and a byte of a name that is not UTF-8 as U+FFFD.
#include <memory>
#include <string>
#include <string_view>

#include "listing/EntryList.h"
#include "listing/ListingLayout.h"
#include "listing/ListingWriter.h"
#include "listing/RowStream.h"
#include "platform/LocalTime.h"
#include "platform/MessagesLanguage.h"
#include "platform/RegionalFormats.h"

namespace scanroll::listing {

struct HtmlOptions {
  std::u16string folder;        // the folder listed: the page's heading
  platform::FileTime listedAt;  // when the listing was made (UTC)
  platform::MessagesLanguage language = platform::MessagesLanguage::German;  // the page's "lang"
};

// `text` escaped for HTML text and attribute values, as UTF-8.
void AppendHtmlText(std::string& out, std::u16string_view text);

// The whole page for `list`, laid out by `options` (widths do not matter),
// in pieces to `write`, made on `jobs` threads. Returns false when `write`
// stopped it.
bool WriteHtmlListing(const EntryList& list, const LayoutOptions& options, const HtmlOptions& html,
                      const platform::RegionalFormats& formats, int jobs, const ByteSink& write);
// The same as a writer of parts (ListingWriter.h).
std::unique_ptr<ListingWriter> HtmlListingWriter(const LayoutOptions& options,
                                                 const HtmlOptions& html,
                                                 const platform::RegionalFormats& formats, int jobs,
                                                 ByteSink write);

}  // namespace scanroll::listing
