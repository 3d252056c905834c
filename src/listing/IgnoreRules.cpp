// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/IgnoreRules.h"

#include <utility>

#include "platform/FileNames.h"
#include "util/PathUtils.h"

namespace scanroll::listing {

// Decides which entries a walk leaves out, by a chain of frames from a folder up to the top of its
// work tree. WalkIgnoreRules builds the chain: a root frame for each work tree and a further one
// for each ignore file that has patterns. FolderIgnoreCheck takes the frame of one folder through
// Reset, then tests the folder's names one after another. Frames point to their parents, so a
// frame has to stay at its address as long as those below it are used.
IgnoreFrame::IgnoreFrame(const GitWorkTree& tree, int topDepth, std::string startPath)
    : needsPath_(tree.NeedsPath()),
      empty_(tree.Empty()),
      tree_(tree),
      topDepth_(topDepth),
      startPath_(std::move(startPath)) {}

// `needsPath_` and `empty_` read `patterns_`, which therefore has to be initialized before them;
// that order follows the declarations in the class, not this list. Both sum up the whole chain
// above.
IgnoreFrame::IgnoreFrame(const IgnoreFrame& parent, IgnorePatterns patterns, std::size_t base)
    : parent_(&parent),
      bottom_(parent.bottom_),
      patterns_(std::move(patterns)),
      base_(base),
      needsPath_(parent.needsPath_ || patterns_.NeedsPath()),
      empty_(parent.empty_ && patterns_.Empty()),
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
    // The nearest frame with a verdict ends the search, so a negation in a deeper file overrules
    // an ignoring pattern further up.
    if (verdict != IgnoreVerdict::None) return verdict == IgnoreVerdict::Ignored;
  }
  return false;
}

void FolderIgnoreCheck::Reset(const IgnoreFrame* frame, std::string_view folderPath) {
  frame_ = frame;
  path_.assign(folderPath);
  if (!path_.empty()) path_ += '/';
  nameStart_ = path_.size();
}

bool FolderIgnoreCheck::Ignored(platform::NativeNameView name, bool folder) {
  if (frame_ == nullptr) return false;
  // Cuts off the name of the call before and keeps the folder's part, so that is written once per
  // folder. As each call changes `path_`, two threads must not share one object.
  path_.resize(nameStart_);
#ifdef _WIN32
  platform::AppendEncodedFileName(platform::FromNativeName(name), path_);
#else
  path_ += name;
#endif
  const std::string_view entry(path_);
  // Asked before the patterns, so no negation can bring such a name back.
  if (GitWorkTree::IsRepositoryName(entry.substr(nameStart_))) return true;
  if (frame_->MatchesNothing()) return false;
  // Only a rule matched against the path needs the folder's part of it.
  return frame_->NeedsPath() ? frame_->Ignored(entry, nameStart_, folder)
                             : frame_->Ignored(entry.substr(nameStart_), 0, folder);
}

WalkIgnoreRules::WalkIgnoreRules(std::u16string_view startFolder, const GitEnvironment& environment)
    : environment_(environment), user_(ReadUserGitSettings(environment_)) {
  std::string relative;
  std::optional<GitWorkTree> tree = GitWorkTree::Find(startFolder, environment_, user_, relative);
  if (!tree) return;
  // Counts the folders between the top and the start: "a/b" gives 2, so the top has depth -2 and
  // the start folder depth 0.
  int components = relative.empty() ? 0 : 1;
  for (const char c : relative) components += c == '/' ? 1 : 0;
  const GitWorkTree& kept = trees_.emplace_back(std::move(*tree));
  const IgnoreFrame* frame = &frames_.emplace_back(kept, -components, relative);
  // The ".gitignore" of each folder from the top down to the start's parent.
  std::u16string folder = kept.Top();
  std::size_t at = 0;
  for (int i = 0; i < components; ++i) {
    // For "a/b" the first round has `at` 0 and an empty `above`, the second `at` 2 and `above`
    // "a", without its "/".
    const std::string_view above = std::string_view(relative).substr(0, at == 0 ? 0 : at - 1);
    std::string bytes;
    if (platform::ReadRegularFile(util::JoinFileName(folder, u".gitignore", u""), bytes,
                                  GitWorkTree::kMostIgnoreFileBytes)) {
      frame = WithIgnoreFile(*frame, bytes, above);
    }
    const std::size_t slash = relative.find('/', at);
    const std::string_view name = std::string_view(relative).substr(
        at, slash == std::string::npos ? std::string::npos : slash - at);
    folder = util::JoinFileName(folder, platform::DecodeFileName(name), u"");
    at = slash == std::string::npos ? relative.size() + 1 : slash + 1;
  }
  start_ = frame;
}

const IgnoreFrame* WalkIgnoreRules::RepositoryAt(std::u16string_view folder, int depth) {
  // The search runs before the lock is taken, so other threads need not wait for it. The new frame
  // is a root: patterns of a work tree around this one do not reach into it.
  std::optional<GitWorkTree> tree = GitWorkTree::AtTop(folder, environment_, user_);
  if (!tree) return nullptr;
  std::lock_guard<std::mutex> guard(mutex_);
  return &frames_.emplace_back(trees_.emplace_back(std::move(*tree)), depth, std::string());
}

const IgnoreFrame* WalkIgnoreRules::WithIgnoreFile(const IgnoreFrame& parent,
                                                   std::string_view bytes,
                                                   std::string_view folderPath) {
  IgnorePatterns patterns = IgnorePatterns::Parse(bytes, parent.IgnoresCase());
  // A file without patterns adds no frame; the folder goes on with its parent's.
  if (patterns.Empty()) return &parent;
  std::lock_guard<std::mutex> guard(mutex_);
  // The base is where paths relative to the file's folder begin: 4 for "src", as in "src/a.c".
  return &frames_.emplace_back(parent, std::move(patterns),
                               folderPath.empty() ? 0 : folderPath.size() + 1);
}

}  // namespace scanroll::listing
