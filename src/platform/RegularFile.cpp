// SPDX-License-Identifier: GPL-3.0-or-later
// ReadRegularFile by a path: the folder opened as a walk opens it, the file
// read from there.
#include "platform/FolderReader.h"

namespace scanroll::platform {

bool ReadRegularFile(std::u16string_view path, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
#ifdef _WIN32
  const std::size_t cut = path.find_last_of(u"\\/");
#else
  const std::size_t cut = path.rfind(u'/');
#endif
  if (cut == std::u16string_view::npos || cut + 1 == path.size()) return false;
  // The root's delimiter stays with it ("/x" is "x" in "/", "C:\x" "x" in "C:\").
  const bool atRoot = cut == 0 || (cut == 2 && path[1] == u':');
  const FolderHandle folder = OpenFolder(path.substr(0, atRoot ? cut + 1 : cut));
  if (!folder.IsOpen()) return false;
  const NativeName name = ToNativeName(path.substr(cut + 1));
  return ReadRegularFileAt(folder.Fd(), name.c_str(), bytes, maxBytes, true);
}

}  // namespace scanroll::platform
