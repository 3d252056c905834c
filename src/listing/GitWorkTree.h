// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The git work tree that a folder lies in, and the ignore rules of it that no
// ".gitignore" holds: the repository's "info/exclude" and the user's excludes
// file (core.excludesFile, else git's default), matched by the repository's
// rule for letter case (core.ignoreCase).
#include <optional>
#include <string>
#include <string_view>

#include "listing/GitConfig.h"
#include "listing/IgnorePatterns.h"

namespace scanroll::listing {

class GitWorkTree {
 public:
  // The work tree that holds `folder`: the nearest of the folder and the
  // folders above it that has a ".git" (a repository folder, or a file that
  // names one by "gitdir:"). Nothing outside every work tree, inside a
  // repository folder itself, and where the nearest ".git" or its repository
  // belongs to another user than the process's (or root): such a repository,
  // say one planted in a shared folder such as /tmp, would otherwise decide
  // what is left out of folders that are not its owner's; git refuses it too. `relative` is the
  // folder's path below the top, its components joined by "/" as git writes them (UTF-8 on
  // Windows), empty at the top.
  static std::optional<GitWorkTree> Find(std::u16string_view folder,
                                         const GitEnvironment& environment,
                                         const GitIgnoreSettings& user, std::string& relative);
  // The work tree whose top is `folder`, when it has a ".git" that is a repository.
  static std::optional<GitWorkTree> AtTop(std::u16string_view folder,
                                          const GitEnvironment& environment,
                                          const GitIgnoreSettings& user);

  const std::u16string& Top() const { return top_; }
  bool IgnoresCase() const { return ignoreCase_; }
  // info/exclude, then the user's excludes file: the rules below every ".gitignore".
  IgnoreVerdict Decide(std::string_view path, std::size_t nameStart, bool folder) const;
  bool NeedsPath() const { return exclude_.NeedsPath() || userExcludes_.NeedsPath(); }
  bool Empty() const { return exclude_.Empty() && userExcludes_.Empty(); }

  // Whether the entry `name` of a folder is git's own repository folder or
  // file, which is no part of the work tree.
  static bool IsRepositoryName(std::string_view name);

  // The patterns of an ignore file's bytes as git reads them (at most git's
  // limit of 100 MiB; a longer file holds no rules).
  static constexpr std::size_t kMostIgnoreFileBytes = 100 * 1024 * 1024;

 private:
  std::u16string top_;
  bool owned_ = false;  // its ".git" and repository belong to the user or root
  bool ignoreCase_ = false;
  IgnorePatterns exclude_;       // info/exclude
  IgnorePatterns userExcludes_;  // core.excludesFile
};

}  // namespace scanroll::listing
