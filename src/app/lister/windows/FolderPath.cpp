// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/FolderPath.h"

namespace scanroll::lister {
namespace {

// Makes a folder path in Windows notation absolute by working on its text alone, without asking
// the file system. AbsoluteFolder splits both the path and the current folder into root and rest,
// picks the base that the kind of path calls for, and appends the remaining parts with single
// backslashes. NeedsCurrentFolder tells beforehand whether the current folder can affect the
// result.
bool IsDelimiter(char16_t c) { return c == u'\\' || c == u'/'; }

bool HasDrive(std::u16string_view path) {
  return path.size() >= 2 && path[1] == u':' &&
         ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
}

// Also true for "\\?\" paths, so AbsoluteFolder must deal with that prefix before it splits off a
// root.
bool IsShare(std::u16string_view path) {
  return path.size() >= 2 && IsDelimiter(path[0]) && IsDelimiter(path[1]);
}

char16_t UpperDrive(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Splits `path` into its root ("C:\", "\\server\share\", "" when relative)
// and the rest; `driveOnly` tells a "C:" that is followed by no delimiter.
std::u16string_view SplitRoot(std::u16string_view path, std::u16string& root, bool& driveOnly) {
  driveOnly = false;
  root.clear();
  if (HasDrive(path)) {
    // "C:/x" and "C:x" both give the root "C:\" and the rest "x"; only driveOnly tells them apart.
    root = {path[0], u':', u'\\'};
    if (path.size() > 2 && IsDelimiter(path[2])) return path.substr(3);
    driveOnly = true;
    return path.substr(2);
  }
  if (IsShare(path)) {
    // "\\server\share\": the first two parts belong to the root.
    root = u"\\\\";
    std::size_t pos = 2;
    // One pass for the server, one for the share: "//srv/data/a" gives the root "\\srv\data\" and
    // the rest "/a".
    for (int part = 0; part < 2; ++part) {
      while (pos < path.size() && IsDelimiter(path[pos])) ++pos;
      const std::size_t begin = pos;
      while (pos < path.size() && !IsDelimiter(path[pos])) ++pos;
      root += path.substr(begin, pos - begin);
      root += u'\\';
    }
    return path.substr(pos);
  }
  // A leading delimiter stays in the rest, where AbsoluteFolder looks for it to recognise "\x".
  return path;
}

void AppendComponents(std::u16string_view path, std::u16string& out) {
  std::size_t pos = 0;
  while (pos < path.size()) {
    std::size_t end = pos;
    while (end < path.size() && !IsDelimiter(path[end])) ++end;
    const std::u16string_view part = path.substr(pos, end - pos);
    // Empty parts come from leading or repeated delimiters. ".." is not resolved but kept as a
    // part.
    if (!part.empty() && part != u".") {
      // A root already ends in a backslash, so none is added after it.
      if (out.empty() || out.back() != u'\\') out += u'\\';
      out += part;
    }
    pos = end + 1;
  }
}

}  // namespace

bool NeedsCurrentFolder(std::u16string_view path) {
  if (path.starts_with(u"\\\\?\\") || IsShare(path)) return false;
  return !(HasDrive(path) && path.size() > 2 && IsDelimiter(path[2]));
}

std::u16string AbsoluteFolder(std::u16string_view path, std::u16string_view cwd) {
  // Trailing backslashes are removed down to 7 characters, the length of "\\?\C:\", whose last
  // backslash belongs to the root.
  if (path.starts_with(u"\\\\?\\")) {
    // The system takes such a path literally; so does the listing.
    std::u16string literal(path);
    while (literal.size() > 7 && literal.back() == u'\\') literal.pop_back();
    return literal;
  }
  std::u16string root, cwdRoot;
  bool driveOnly = false, cwdDriveOnly = false;
  const std::u16string_view rest = SplitRoot(path, root, driveOnly);
  const std::u16string_view cwdRest = SplitRoot(cwd, cwdRoot, cwdDriveOnly);

  std::u16string out;
  if (root.empty()) {
    // Relative, or "\x": relative to the current drive's root.
    out = cwdRoot;
    // With the current folder "C:\a", "b" becomes "C:\a\b" but "\b" becomes "C:\b"; an empty path
    // gives the current folder.
    if (rest.empty() || !IsDelimiter(rest.front())) AppendComponents(cwdRest, out);
  } else if (driveOnly) {
    out = root;
    // "C:b" becomes "C:\a\b" when the current folder is "C:\a", but "C:\b" when it is "D:\a".
    if (!cwdRoot.empty() && UpperDrive(cwdRoot[0]) == UpperDrive(root[0]) && cwdRoot[1] == u':') {
      out = cwdRoot;
      AppendComponents(cwdRest, out);
    }
  } else {
    out = root;
  }
  AppendComponents(rest, out);
  return out;
}

}  // namespace scanroll::lister
