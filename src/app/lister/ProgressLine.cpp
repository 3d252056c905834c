// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/ProgressLine.h"

#include "platform/FileNames.h"

namespace scanroll::lister {

ProgressLine::ProgressLine(std::FILE* out, bool enabled, int width, Clock::time_point start)
    : out_(out), enabled_(enabled), width_(width), next_(start + kFirstAfter) {}

std::string ProgressLine::Text(const listing::ScanProgress& progress) {
  // The status lines on one line; UTF-8, like the terminal it is shown on.
  return platform::EncodeFileName(listing::FoldersSearchedText(progress.foldersSearched) + u", " +
                                  listing::FilesFoundText(progress.entriesFound));
}

void ProgressLine::Update(const listing::ScanProgress& progress, Clock::time_point now) {
  if (!enabled_ || now < next_) return;
  next_ = now + kInterval;
  std::string line = Text(progress);
  // A line longer than the terminal would wrap, and "\r" could not take it back.
  if (width_ > 1 && line.size() >= static_cast<std::size_t>(width_))
    line.resize(static_cast<std::size_t>(width_ - 1));
  std::fputs(("\r" + line + "\x1b[K").c_str(), out_);
  std::fflush(out_);
  shown_ = true;
}

void ProgressLine::Clear() {
  if (!shown_) return;
  std::fputs("\r\x1b[K", out_);
  std::fflush(out_);
  shown_ = false;
}

}  // namespace scanroll::lister
