// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of a listing of one row per entry (CSV, JSON Lines), made in
// chunks of entries on several threads and handed on in the listing's order,
// so that no caller holds a million rows at once.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/EntryList.h"
#include "platform/LocalTime.h"

namespace scanroll::listing {

// Takes the next piece of the bytes; false stops the writing.
using ByteSink = std::function<bool(std::string_view bytes)>;

// Appends what every row of a folder's entries holds of the folder (its
// path, encoded): made once per folder and chunk, not once per row.
using FolderFieldWriter = std::function<void(std::string& out, const ListedFolder& folder)>;

// Appends the row of `entry`, its line end included; `folderField` is what
// the FolderFieldWriter made of its folder, `clock` the converter of the
// thread it runs on.
using RowWriter =
    std::function<void(std::string& out, const ListedFile& entry, std::string_view folderField,
                       platform::LocalTimeConverter& clock)>;

// `head` (a byte-order mark, a header row) and then the rows of every entry
// of `list` in its order, to `write` in pieces of some hundred kilobytes: at
// least one call, the first beginning with `head`. Returns false when `write`
// stopped it.
bool StreamRows(const EntryList& list, int jobs, std::string head,
                const FolderFieldWriter& folderField, const RowWriter& row, const ByteSink& write);

// The same for a listing whose entries come in parts (PartedLayout): the
// rows of each part as it comes, then Finish; the same bytes as StreamRows
// of the whole list.
class RowStreamer {
 public:
  RowStreamer(int jobs, std::string head, FolderFieldWriter folderField, RowWriter row,
              ByteSink write);
  bool Part(const EntryList& part);
  // The head alone where no row came.
  bool Finish();

 private:
  int jobs_;
  std::string head_;
  bool wrote_ = false;
  FolderFieldWriter folderField_;
  RowWriter row_;
  ByteSink write_;
  std::vector<platform::LocalTimeConverter> clocks_;  // the threads', from part to part
};

}  // namespace scanroll::listing
