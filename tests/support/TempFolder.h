// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A temporary folder for one test, removed with everything in it afterwards,
// seen through std::filesystem paths. Relative paths are UTF-8 with "/"
// between their parts, on Windows too.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/FileNames.h"
#include "platform/NativePath.h"
#include "support/TempTree.h"

namespace scanroll::testsupport {

class TempFolder {
 public:
  const std::filesystem::path& Path() const { return path_; }
  // The folder (or a path below it) as the engine's text.
  std::u16string Text(std::string_view relative = {}) const {
    return platform::FromNativePath(relative.empty() ? path_ : At(relative));
  }
  // The path below the folder, with the system's own delimiters.
  std::filesystem::path At(std::string_view relative) const {
    return (path_ / platform::ToNativePath(platform::DecodeFileName(relative))).make_preferred();
  }

  void WriteFile(std::string_view relative, std::string_view bytes) const {
    const std::filesystem::path file = At(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string ReadFile(std::string_view relative) const {
    std::ifstream in(At(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void MakeFolder(std::string_view relative) const {
    std::filesystem::create_directories(At(relative));
  }

 private:
  TempTree tree_;  // makes the folder and removes it, also deep trees
  std::filesystem::path path_{platform::ToNativePath(tree_.Path16())};
};

}  // namespace scanroll::testsupport
