// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the bytes of a listing go: a stream (standard output) or a file that
// is replaced only once the new listing is complete.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/lister/ListerOptions.h"
#include "listing/EntryList.h"
#include "listing/ListingLayout.h"
#include "listing/ListingWriter.h"
#include "platform/TextCodec.h"

namespace scanroll::lister {

class ListingOutput {
 public:
  virtual ~ListingOutput() = default;

  // `format` tells the character set of the bytes, for a console that takes
  // characters rather than bytes (Windows).
  static std::unique_ptr<ListingOutput> ToStream(std::FILE* stream, OutputFormat format);
  // Opens the file at once; Ok() tells whether that worked.
  static std::unique_ptr<ListingOutput> ToFile(const std::u16string& path);

  bool Ok() const { return error_.empty(); }
  // One line naming what failed and why.
  const std::u16string& ErrorMessage() const { return error_; }

  // Writes `list` in `format`, then completes the output: the text lines
  // encoded as a saved listing is, or CSV with the regional separator (UTF-8;
  // `lineEnd` and `bom` as asked), or JSON Lines (UTF-8, LF, never a mark),
  // or the HTML page (UTF-8) headed by `folder`. `list` is read, not changed.
  bool WriteListing(const listing::EntryList& list, const listing::LayoutOptions& layout,
                    listing::LayoutContext& context, OutputFormat format, platform::LineEnd lineEnd,
                    bool bom, std::u16string_view folder, int jobs = 1);
  // The same for a listing whose entries come in parts (listing::ListingWriter):
  // the writer's Finish completes the output. `layout` and `context` must
  // outlive it.
  std::unique_ptr<listing::ListingWriter> StartListing(const listing::LayoutOptions& layout,
                                                       listing::LayoutContext& context,
                                                       OutputFormat format,
                                                       platform::LineEnd lineEnd, bool bom,
                                                       std::u16string_view folder, int jobs);

 protected:
  virtual bool Write(std::string_view bytes) = 0;
  virtual bool Finish() = 0;
  std::u16string error_;
};

}  // namespace scanroll::lister
