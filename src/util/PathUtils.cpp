// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/PathUtils.h"

namespace scanroll::util {

std::u16string DirWithDelimiter(std::u16string_view dir) {
  std::u16string out(dir);
  if (!out.empty() && out.back() != kPathDelimiter) out += kPathDelimiter;
  return out;
}

std::u16string RemoveExtension(std::u16string_view name) {
  const std::size_t p = name.find_last_of(u"./");
  if (p == std::u16string_view::npos || name[p] != u'.') return std::u16string(name);
  return std::u16string(name.substr(0, p));
}

std::u16string JoinFileName(std::u16string_view dir, std::u16string_view name,
                            std::u16string_view defaultExt) {
  if (!defaultExt.empty() && defaultExt.front() == u'.') defaultExt.remove_prefix(1);
  std::u16string file(name);
  // A dot anywhere, even in a folder part of `name`, counts as an extension.
  if (file.find(u'.') == std::u16string::npos && !defaultExt.empty()) {
    file += u'.';
    file += defaultExt;
  }
  if (dir.empty() || (!file.empty() && file.front() == kPathDelimiter)) return file;
  // Made at its final size: a walk keeps one path per folder.
  const bool delimit = dir.back() != kPathDelimiter;
  std::u16string out;
  out.reserve(dir.size() + (delimit ? 1 : 0) + file.size());
  out += dir;
  if (delimit) out += kPathDelimiter;
  out += file;
  return out;
}

bool NotDotEntry(std::u16string_view name, std::u16string_view excluded) {
  if (name == u"." || name == u"..") return false;
  return name.empty() || excluded.find(name.front()) == std::u16string_view::npos;
}

}  // namespace scanroll::util
