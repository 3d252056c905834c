// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A temporary folder for one test, removed with everything in it afterwards,
// seen through std::filesystem paths.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/FileNames.h"
#include "support/TempTree.h"

namespace scanroll::testsupport {

class TempFolder {
 public:
  const std::filesystem::path& Path() const { return path_; }
  // The folder (or a path below it) as the engine's text.
  std::u16string Text(std::string_view relative = {}) const {
    const std::string s = relative.empty() ? path_.string() : (path_ / relative).string();
    return platform::DecodeFileName(s);
  }

  void WriteFile(std::string_view relative, std::string_view bytes) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string ReadFile(std::string_view relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void MakeFolder(std::string_view relative) const {
    std::filesystem::create_directories(path_ / relative);
  }

 private:
  TempTree tree_;  // makes the folder and removes it, also deep trees
  std::filesystem::path path_{tree_.Path()};
};

}  // namespace scanroll::testsupport
