// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/GitWorkTree.h"

#include <vector>

#include "platform/FileNames.h"
#include "platform/FolderAccess.h"
#include "platform/FolderReader.h"
#include "util/PathUtils.h"

namespace scanroll::listing {
namespace {

// Finds the repository that governs a folder and gathers its ignore rules. Find climbs from the
// folder towards the root and tries AtTop at each step; AtTop resolves ".git" to a repository,
// reads that repository's configuration on top of the user's settings, and only then parses the
// two pattern files, since the letter case rule must be known by then. AtTop merely records who
// owns the repository, and Find acts on it. An empty path means "none" throughout the helpers.
// Decide later asks the two pattern sets in order of precedence.
constexpr std::size_t kMostPointerBytes = 64 * 1024;  // a ".git" file, "commondir"

std::u16string Join(std::u16string_view folder, std::u16string_view name) {
  return util::JoinFileName(folder, name, u"");
}

// Only line ends are cut, not blanks, since the name of a folder may end in a blank.
std::string_view TrimLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// A path that a file of git holds, relative to the folder it lies in.
std::u16string PathFrom(std::u16string_view folder, std::string_view bytes) {
  std::u16string path = platform::DecodeFileName(TrimLineEnd(bytes));
#ifdef _WIN32
  for (char16_t& c : path) {
    if (c == u'/') c = u'\\';
  }
#endif
  // An empty path stays empty instead of becoming the folder itself, so that callers can tell that
  // nothing was named.
  return path.empty() ? path : Join(folder, path);
}

// The repository folder of a ".git" in `folder`, or the empty text.
std::u16string RepositoryFolder(std::u16string_view folder) {
  const std::u16string dotGit = Join(folder, u".git");
  std::u16string repository;
  std::string bytes;
  if (platform::IsExistingFolder(dotGit)) {
    repository = dotGit;
  } else if (platform::ReadRegularFile(dotGit, bytes, kMostPointerBytes) &&
             bytes.starts_with("gitdir:")) {
    // Seven is the length of "gitdir:". From "gitdir: ../r/.git" and a newline, the path
    // "../r/.git" remains, taken from the folder that holds the ".git" file.
    std::string_view rest = std::string_view(bytes).substr(7);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // PathFrom copies what it needs: `rest` points into `bytes`, which the reading of HEAD below
    // reuses.
    repository = PathFrom(folder, rest);
  }
  // A repository has its HEAD; a folder merely named ".git" has none.
  if (repository.empty() ||
      !platform::ReadRegularFile(Join(repository, u"HEAD"), bytes, kMostPointerBytes)) {
    return {};
  }
  return repository;
}

// A file that is absent or cannot be read gives patterns without rules, not an error.
IgnorePatterns ReadPatterns(const std::u16string& path, bool ignoreCase) {
  std::string bytes;
  if (path.empty() || !platform::ReadRegularFile(path, bytes, GitWorkTree::kMostIgnoreFileBytes)) {
    return {};
  }
  return IgnorePatterns::Parse(bytes, ignoreCase);
}

// Splits the last component off into `name`. The result is empty, and `name` untouched, for a path
// without a delimiter or one that ends in it, as a root does; this ends the climb in Find.
std::u16string ParentOf(std::u16string_view path, std::u16string& name) {
  const std::size_t cut = path.rfind(util::kPathDelimiter);
  if (cut == std::u16string_view::npos || cut + 1 == path.size()) return {};
  name = path.substr(cut + 1);
  // The delimiter belongs to a root and is kept there: "/tmp" gives "/" and "C:\x" gives "C:\",
  // while "/a/b" gives "/a".
  const bool atRoot = cut == 0 || (cut == 2 && path[1] == u':');
  return std::u16string(path.substr(0, atRoot ? cut + 1 : cut));
}

}  // namespace

// On Windows, setting bit 32 turns an ASCII capital into its small letter ('G' is 71, 71 | 32 is
// 103, 'g'), so ".GIT" matches there as well.
bool GitWorkTree::IsRepositoryName(std::string_view name) {
#ifdef _WIN32
  // The file systems of Windows ignore case, and so does git there.
  return name.size() == 4 && name[0] == '.' && (name[1] | 32) == 'g' && (name[2] | 32) == 'i' &&
         (name[3] | 32) == 't';
#else
  return name == ".git";
#endif
}

std::optional<GitWorkTree> GitWorkTree::AtTop(std::u16string_view folder,
                                              const GitEnvironment& environment,
                                              const GitIgnoreSettings& user) {
  const std::u16string repository = RepositoryFolder(folder);
  if (repository.empty()) return std::nullopt;
  // A linked work tree's repository keeps its configuration and info/ in
  // the common folder that "commondir" names.
  std::u16string common = repository;
  std::string bytes;
  if (platform::ReadRegularFile(Join(repository, u"commondir"), bytes, kMostPointerBytes)) {
    // A relative "commondir" is taken from the repository folder, not from the work tree.
    const std::u16string named = PathFrom(repository, bytes);
    if (!named.empty()) common = named;
  }
  // A copy, so that one repository's settings do not reach the next. Its configuration is read
  // last and wins over the user's.
  GitIgnoreSettings settings = user;
  ReadGitConfigFile(Join(common, u"config"), environment, settings);
  GitWorkTree tree;
  tree.top_ = std::u16string(folder);
  // Where ".git" is a file, it and the repository that it names are two places that may have
  // different owners, so both are checked.
  tree.owned_ = platform::IsOwnedByUserOrAdministrator(Join(folder, u".git")) &&
                platform::IsOwnedByUserOrAdministrator(repository);
  tree.ignoreCase_ = settings.ignoreCase.value_or(false);
  tree.exclude_ = ReadPatterns(Join(Join(common, u"info"), u"exclude"), tree.ignoreCase_);
  // A configured file replaces the default one even when it cannot be read; the two are never
  // combined.
  const std::u16string excludesFile =
      settings.excludesFile ? *settings.excludesFile : DefaultExcludesFile(environment);
  tree.userExcludes_ = ReadPatterns(excludesFile, tree.ignoreCase_);
  return tree;
}

std::optional<GitWorkTree> GitWorkTree::Find(std::u16string_view folder,
                                             const GitEnvironment& environment,
                                             const GitIgnoreSettings& user, std::string& relative) {
  std::vector<std::u16string> below;  // the components from the top down, last first
  std::u16string current(folder);
  for (;;) {
    if (std::optional<GitWorkTree> tree = AtTop(current, environment, user)) {
      // The nearest repository decides: when its owner does not fit, the search ends here instead
      // of going on to a work tree further up.
      if (!tree->owned_) return std::nullopt;
      relative.clear();
      // The components were gathered from the bottom up. For "/w/a/b" with the top "/w", `below`
      // holds "b", "a", and the reverse walk gives "a/b".
      for (auto it = below.rbegin(); it != below.rend(); ++it) {
        const std::string name = platform::EncodeFileName(*it);
        // `relative` may already hold some components at this point; it has a meaning only when a
        // tree is returned.
        if (IsRepositoryName(name)) return std::nullopt;  // inside the repository folder
        if (!relative.empty()) relative += '/';
        relative += name;
      }
      return tree;
    }
    std::u16string name;
    std::u16string parent = ParentOf(current, name);
    if (parent.empty() || parent == current) return std::nullopt;
    below.push_back(std::move(name));
    current = std::move(parent);
  }
}

IgnoreVerdict GitWorkTree::Decide(std::string_view path, std::size_t nameStart, bool folder) const {
  // Any verdict of info/exclude other than None stands, and the user's file is not asked.
  const IgnoreVerdict verdict = exclude_.Decide(path, nameStart, folder);
  return verdict != IgnoreVerdict::None ? verdict : userExcludes_.Decide(path, nameStart, folder);
}

}  // namespace scanroll::listing
