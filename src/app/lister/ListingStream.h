// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of a listing, made piece by piece while the entry list is walked:
// the same bytes as EncodeListing(LayOutListing(list)), without ever holding all
// lines or all bytes of a million-file listing at once.
#include <functional>
#include <memory>
#include <string_view>

#include "listing/EntryList.h"
#include "listing/ListingLayout.h"
#include "listing/ListingWriter.h"
#include "platform/TextCodec.h"

namespace scanroll::lister {

// Hands the bytes to `write` in pieces of some hundred kilobytes (at least one
// call, perhaps with no bytes); stops when `write` returns false. With more
// than one of `jobs`, threads make and encode the pieces (each with a time
// converter of its own, `context` giving the formats), a few ahead of the one
// written.
bool StreamListing(const listing::EntryList& list, const listing::LayoutOptions& options,
                   listing::LayoutContext& context, const platform::TextCodec& codec,
                   platform::LineEnd lineEnd, bool bom,
                   const std::function<bool(std::string_view)>& write, int jobs = 1);

// The same bytes for a listing whose entries come in parts
// (listing::ListingWriter): with one job only one part may come.
std::unique_ptr<listing::ListingWriter> TextListingWriter(
    const listing::LayoutOptions& options, listing::LayoutContext& context,
    const platform::TextCodec& codec, platform::LineEnd lineEnd, bool bom,
    std::function<bool(std::string_view)> write, int jobs);

}  // namespace scanroll::lister
