// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/ProgressLine.h"

#include <utility>

#include "listing/ScanCounts.h"

namespace scanroll::lister {

ProgressLine::ProgressLine(Terminal terminal, bool enabled, int width, Clock::time_point start)
    : terminal_(std::move(terminal)),
      enabled_(enabled),
      width_(width),
      next_(start + kFirstAfter) {}

std::u16string ProgressLine::Text(const listing::ScanProgress& progress) {
  // The two counts on one line.
  return listing::FoldersSearchedText(progress.foldersSearched) + u", " +
         listing::FilesFoundText(progress.entriesFound);
}

void ProgressLine::Update(const listing::ScanProgress& progress, Clock::time_point now) {
  if (!enabled_ || now < next_) return;
  next_ = now + kInterval;
  std::u16string line = Text(progress);
  // A line longer than the terminal would wrap, and "\r" could not take it back.
  if (width_ > 1 && line.size() >= static_cast<std::size_t>(width_)) {
    std::size_t keep = static_cast<std::size_t>(width_ - 1);
    if (line[keep - 1] >= 0xD800 && line[keep - 1] <= 0xDBFF) --keep;  // no half pair
    line.resize(keep);
  }
  terminal_(u"\r" + line + u"\x1b[K");
  shown_ = true;
}

void ProgressLine::Clear() {
  if (!shown_) return;
  terminal_(u"\r\x1b[K");
  shown_ = false;
}

}  // namespace scanroll::lister
