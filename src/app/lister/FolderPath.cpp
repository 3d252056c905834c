// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lister/FolderPath.h"

namespace scanroll::lister {
namespace {

// Splits at slashes and skips empty parts and ".", so "/" plus "a//./b/" gives "/a/b"; ".." is
// kept as an ordinary component.
void AppendComponents(std::u16string_view path, std::u16string& out) {
  std::size_t pos = 0;
  while (pos < path.size()) {
    std::size_t end = path.find(u'/', pos);
    if (end == std::u16string_view::npos) end = path.size();
    const std::u16string_view part = path.substr(pos, end - pos);
    if (!part.empty() && part != u".") {
      // The root already ends in a slash, so its first component adds none.
      if (out.empty() || out.back() != u'/') out += u'/';
      out += part;
    }
    pos = end + 1;
  }
}

}  // namespace

bool NeedsCurrentFolder(std::u16string_view path) { return path.empty() || path.front() != u'/'; }

std::u16string AbsoluteFolder(std::u16string_view path, std::u16string_view cwd) {
  std::u16string out = u"/";
  // An empty path yields the cleaned cwd; an absolute one ignores cwd.
  if (NeedsCurrentFolder(path)) AppendComponents(cwd, out);
  AppendComponents(path, out);
  return out;
}

}  // namespace scanroll::lister
