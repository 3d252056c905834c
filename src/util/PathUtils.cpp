// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/PathUtils.h"

namespace scanroll::util {
namespace {

// The delimiter and the extension's dot, which end the search for an extension.
#ifdef _WIN32
constexpr std::u16string_view kExtensionStops = u".\\";
#else
constexpr std::u16string_view kExtensionStops = u"./";
#endif

bool IsAbsoluteName(std::u16string_view name) {
  if (!name.empty() && name.front() == kPathDelimiter) return true;
#ifdef _WIN32
  // A drive ("D:\y", "C:y") or any other name with a colon is not below `dir`.
  if (name.find(u':') != std::u16string_view::npos) return true;
#endif
  return false;
}

}  // namespace

std::u16string FolderWithDelimiter(std::u16string_view folder) {
  std::u16string out(folder);
  if (!out.empty() && out.back() != kPathDelimiter) out += kPathDelimiter;
  return out;
}

std::u16string RemoveExtension(std::u16string_view name) {
  const std::size_t p = name.find_last_of(kExtensionStops);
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
  if (dir.empty() || IsAbsoluteName(file)) return file;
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
