// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ignore rules in force in one folder of a git work tree, as a walk
// meets them: the folder's own ".gitignore" over those of the folders above
// it, up to the work tree's top, over the work tree's info/exclude and the
// user's excludes file. The nearest file whose patterns match a path decides
// it; a folder that is ignored is not entered, so nothing below it can be
// taken back in.
#include <cstddef>
#include <string>
#include <string_view>

#include "listing/GitWorkTree.h"
#include "listing/IgnorePatterns.h"

namespace scanroll::listing {

class IgnoreFrame {
 public:
  // The bottom of a work tree: its excludes alone. Its top lies `topDepth`
  // folders below the walk's start (0: the start, negative: above it), and
  // the start's path below the top is `startPath` (empty unless above it).
  IgnoreFrame(const GitWorkTree& tree, int topDepth, std::string startPath);
  // A folder's ".gitignore" over `parent`; `base` is the length of the
  // folder's path below the top with its "/" (0 at the top).
  IgnoreFrame(const IgnoreFrame& parent, IgnorePatterns patterns, std::size_t base);

  const GitWorkTree& Tree() const { return bottom_->tree_; }
  bool IgnoresCase() const { return Tree().IgnoresCase(); }
  int TopDepth() const { return bottom_->topDepth_; }
  const std::string& StartPath() const { return bottom_->startPath_; }
  // Whether some rule is matched against the path below the top rather than
  // the last component: only then need a folder's path be put together.
  bool NeedsPath() const { return needsPath_; }

  // Whether `path` (below the work tree's top; its last component, the
  // entry's name, begins at `nameStart`) is ignored. `folder`: the entry is
  // a folder itself (a link is none, as git sees it).
  bool Ignored(std::string_view path, std::size_t nameStart, bool folder) const;

 private:
  const IgnoreFrame* parent_ = nullptr;
  const IgnoreFrame* bottom_ = this;
  IgnorePatterns patterns_;
  std::size_t base_ = 0;
  bool needsPath_ = false;
  // The bottom's own.
  const GitWorkTree& tree_;
  int topDepth_ = 0;
  std::string startPath_;
};

}  // namespace scanroll::listing
