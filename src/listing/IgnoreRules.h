// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ignore rules in force in one folder of a git work tree, as a walk
// meets them: the folder's own ".gitignore" over those of the folders above
// it, up to the work tree's top, over the work tree's info/exclude and the
// user's excludes file. The nearest file whose patterns match a path decides
// it; a folder that is ignored is not entered, so nothing below it can be
// taken back in.
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "listing/GitConfig.h"
#include "listing/GitWorkTree.h"
#include "listing/IgnorePatterns.h"
#include "platform/FolderReader.h"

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
  // Whether no file of the chain holds a pattern: nothing is ignored.
  bool MatchesNothing() const { return empty_; }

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
  bool empty_ = true;
  // The bottom's own.
  const GitWorkTree& tree_;
  int topDepth_ = 0;
  std::string startPath_;
};

// The ignore rules as the entries of one folder meet them.
class FolderIgnoreCheck {
 public:
  // `frame` is the folder's (null: it lies in no work tree), `folderPath` its
  // path below the work tree's top.
  void Reset(const IgnoreFrame* frame, std::string_view folderPath);
  bool Active() const { return frame_ != nullptr; }
  // Whether the entry `name` is left out: ignored, or git's own repository
  // folder, which is no part of the work tree.
  bool Ignored(platform::NativeNameView name, bool folder);

 private:
  const IgnoreFrame* frame_ = nullptr;
  std::string path_;  // the folder's path and "/", then the entry's name
  std::size_t nameStart_ = 0;
};

// What one walk makes of the ignore rules, shared by its threads: the work
// trees it meets and the frames of the folders that hold ignore files.
class WalkIgnoreRules {
 public:
  // The rules in force in `startFolder` but its own ".gitignore": those of
  // the work tree it lies in (the ".gitignore" files of the folders from the
  // top down to its parent), or none outside every work tree.
  explicit WalkIgnoreRules(std::u16string_view startFolder,
                           const GitEnvironment& environment = GitEnvironment::FromProcess());
  WalkIgnoreRules(const WalkIgnoreRules&) = delete;
  WalkIgnoreRules& operator=(const WalkIgnoreRules&) = delete;

  const IgnoreFrame* Start() const { return start_; }
  // The bottom frame of the work tree whose top is `folder`, `depth` folders
  // below the start, when it is a repository's; else null.
  const IgnoreFrame* RepositoryAt(std::u16string_view folder, int depth);
  // A frame of the ignore file `bytes` over `parent`, for a folder whose path
  // below the top is `folderPath`.
  const IgnoreFrame* WithIgnoreFile(const IgnoreFrame& parent, std::string_view bytes,
                                    std::string_view folderPath);

 private:
  GitEnvironment environment_;
  GitIgnoreSettings user_;
  std::mutex mutex_;
  std::deque<GitWorkTree> trees_;  // never move: the frames refer to them
  std::deque<IgnoreFrame> frames_;
  const IgnoreFrame* start_ = nullptr;
};

}  // namespace scanroll::listing
