// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The listing as CSV for spreadsheets: a header row, then one row per listed
// file (per folder in the folders-only mode) with raw values: the full folder
// path, the name, the size in bytes, the local time stamp in ISO 8601
// ("2024-07-14 09:30:05"), the attribute letters. Only the columns that are
// switched on are written, the folder and the name always; in the
// folders-only mode the folder alone. Totals are never rows.
//
// Always UTF-8 (what spreadsheet programs expect, with the byte-order mark
// and CR LF); fields quoted as RFC 4180 asks (a field holding the separator,
// a quote or a line break is quoted, its quotes doubled). A field that
// begins with "=", "+", "-", "@", a tab or a carriage return gets a "'" in
// front, so that no spreadsheet runs it as a formula (the OWASP rule for CSV
// injection); attribute letters such as "-a--" get it too. A byte of a file
// name that is not UTF-8 becomes U+FFFD.
#include <memory>
#include <string>
#include <string_view>

#include "listing/EntryList.h"
#include "listing/ListingLayout.h"
#include "listing/ListingWriter.h"
#include "listing/RowStream.h"
#include "platform/RegionalFormats.h"
#include "platform/TextCodec.h"

namespace scanroll::listing {

struct CsvOptions {
  char separator = ';';  // ";" or ","; see CsvSeparatorFor
  platform::LineEnd lineEnd = platform::LineEnd::CrLf;
  bool bom = true;  // the UTF-8 byte-order mark first
};

// ";" where the regional decimal separator is ",", so that a spreadsheet of
// that region splits the columns; "," everywhere else.
char CsvSeparatorFor(const platform::RegionalFormats& formats);

// The options a saved CSV file has: the separator of the region, the
// byte-order mark and CR LF.
CsvOptions CsvFileOptions(const platform::RegionalFormats& formats);

// One field as it stands in a row: the formula prefix, then quoted if need be.
void AppendCsvField(std::string& out, std::u16string_view value, char separator);

// The header row's captions in the messages language ("Verzeichnis", "Name",
// "Größe", "Geändert", "Attribute"), the switched-on columns, no line end.
std::string CsvHeaderRow(const LayoutOptions& options, char separator);

// The whole CSV text of `list` by the columns of `options` (their widths
// and the size unit do not matter; totals are never rows), in pieces to
// `write`, made on `jobs` threads. Returns false when `write` stopped it.
bool WriteCsvListing(const EntryList& list, const LayoutOptions& options, const CsvOptions& csv,
                     int jobs, const ByteSink& write);
// The same as a writer of parts (ListingWriter.h).
std::unique_ptr<ListingWriter> CsvListingWriter(const LayoutOptions& options, const CsvOptions& csv,
                                                int jobs, ByteSink write);

}  // namespace scanroll::listing
