// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The listing as JSON Lines for scripts: one object per listed file (per
// folder in the folders-only mode), each on a line of its own ending in LF,
// UTF-8 without a byte-order mark:
//
//   {"folder": "/daten", "name": "a.txt", "size": 12,
//    "mtime": "2024-07-14T09:30:05+02:00", "attributes": "-a--"}
//
// (on one line). "folder" and "name" are always there; "size", "mtime" and
// "attributes" only while their column is switched on; in the folders-only
// mode the object holds "folder" alone. A time stamp that cannot be
// converted is null. Totals are never objects.
//
// File names are bytes. A byte that is not part of valid UTF-8 is held as
// the lone surrogate U+DC80 + byte (platform/FileNames.h) and written as the
// escape "\udc80" + byte ("\udce9" for the byte E9): valid JSON whose text
// gives the name's bytes back when encoded as Python's
// os.fsencode (UTF-8 with "surrogateescape") does. Every other character is
// written as UTF-8; quotes, backslashes and control characters are escaped.
#include <memory>
#include <string>
#include <string_view>

#include "listing/EntryList.h"
#include "listing/ListingLayout.h"
#include "listing/ListingWriter.h"
#include "listing/RowStream.h"

namespace scanroll::listing {

// `text` as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::u16string_view text);

// The JSON Lines of `list` by the columns of `options`, in pieces to
// `write`, made on `jobs` threads. Returns false when `write` stopped it.
bool WriteJsonLinesListing(const EntryList& list, const LayoutOptions& options, int jobs,
                           const ByteSink& write);
// The same as a writer of parts (ListingWriter.h).
std::unique_ptr<ListingWriter> JsonLinesListingWriter(const LayoutOptions& options, int jobs,
                                                      ByteSink write);

}  // namespace scanroll::listing
