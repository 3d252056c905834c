// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A listing written as its entries come: in parts, each part's entries
// following those of the parts before it in the listing's order (the parts
// a walk hands on while it runs, ScanRequest::onListedPart, and the rest in
// its list), the same bytes as the writing of the whole list at once.
#include "listing/EntryList.h"

namespace scanroll::listing {

class ListingWriter {
 public:
  virtual ~ListingWriter() = default;
  // The bytes of the entries of `part`; false when the writing stopped.
  virtual bool Part(const EntryList& part) = 0;
  // After the last part: what ends the listing.
  virtual bool Finish() = 0;
};

}  // namespace scanroll::listing
