#pragma once
// The lines of the listing: a header per folder group, blank lines between
// groups, and one line of fixed-width fields per file.
#include <string>
#include <vector>

#include "listing/EntryList.h"
#include "listing/FileInfo.h"
#include "platform/LocalTime.h"
#include "platform/RegionalFormats.h"

namespace scanroll {

struct ColumnOption {
  bool Shown = false;
  int Width = 1;  // held to 1 ... 99 when used
};

enum class SizeMode { Bytes = 0, Binary = 1, Decimal = 2 };

struct LayoutOptions {
  bool Indent = true;          // "Verzeichnisse einrücken"
  bool FoldersOnly = false;    // "nur Verzeichnisse": header lines only
  ColumnOption Name{true, 20};
  ColumnOption Size{false, 10};
  ColumnOption Date{false, 16};
  ColumnOption Attributes{false, 4};
  int SizeItem = 1;            // 0 bytes, 2 decimal, anything else binary
};

// Everything the layout reads from the system, passed in as one value.
struct LayoutContext {
  platform::RegionalFormats Formats;
  platform::LocalTimeConverter* Clock = nullptr;  // required
};

std::u16string FormatEntry(const TSearchRec& info, const LayoutOptions& options,
                           LayoutContext& context);

std::vector<std::u16string> FillPreview(const EntryList& list, const LayoutOptions& options,
                                        LayoutContext& context);

}  // namespace scanroll
