// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one-line progress of a long walk on a terminal: folders searched and
// files found so far, shown once the walk has taken a moment and then
// refreshed at most ten times a second.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "listing/FolderScan.h"

namespace scanroll::lister {

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kFirstAfter = std::chrono::milliseconds(500);
  static constexpr Clock::duration kInterval = std::chrono::milliseconds(100);
  // Writes text to the terminal (platform::WriteText).
  using Terminal = std::function<void(std::u16string_view)>;

  // `width` is the terminal's columns (0: unknown). A disabled line never
  // writes anything.
  ProgressLine(Terminal terminal, bool enabled, int width, Clock::time_point start);

  // Called once per folder of the walk.
  void Update(const listing::ScanProgress& progress, Clock::time_point now);
  // Removes the line, if one is shown, so that the status can take its place.
  void Clear();

  static std::u16string Text(const listing::ScanProgress& progress);

 private:
  Terminal terminal_;
  bool enabled_;
  int width_;
  Clock::time_point next_;
  bool shown_ = false;
};

}  // namespace scanroll::lister
