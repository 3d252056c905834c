// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/IgnoreRules.h"

#include <utility>

namespace scanroll::listing {

IgnoreFrame::IgnoreFrame(const GitWorkTree& tree, int topDepth, std::string startPath)
    : needsPath_(tree.NeedsPath()),
      tree_(tree),
      topDepth_(topDepth),
      startPath_(std::move(startPath)) {}

IgnoreFrame::IgnoreFrame(const IgnoreFrame& parent, IgnorePatterns patterns, std::size_t base)
    : parent_(&parent),
      bottom_(parent.bottom_),
      patterns_(std::move(patterns)),
      base_(base),
      needsPath_(parent.needsPath_ || patterns_.NeedsPath()),
      tree_(parent.tree_) {}

bool IgnoreFrame::Ignored(std::string_view path, std::size_t nameStart, bool folder) const {
  for (const IgnoreFrame* frame = this; frame != nullptr; frame = frame->parent_) {
    IgnoreVerdict verdict = IgnoreVerdict::None;
    if (frame->parent_ == nullptr) {
      verdict = tree_.Decide(path, nameStart, folder);
    } else if (!frame->patterns_.Empty()) {
      verdict =
          frame->patterns_.Decide(path.substr(frame->base_), nameStart - frame->base_, folder);
    }
    if (verdict != IgnoreVerdict::None) return verdict == IgnoreVerdict::Ignored;
  }
  return false;
}

}  // namespace scanroll::listing
