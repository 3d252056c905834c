/*
 * Gives a test a folder of its own, made under a unique name on construction and deleted on
 * destruction, which is filled and read by relative paths and handed to other code as UTF-16 text.
 */
#pragma once
// A temporary folder for one test, removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/FileNames.h"

namespace scanroll::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "scanroll-test-XXXXXX").string();
    // mkdtemp writes the unique name over the six X in place, so it needs the writable buffer, and
    // path_ can be set only after it.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code error;
    // Gives the owner back any rights a test took from the folder itself, without which its
    // entries could not be removed. The error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder (or a path below it) as the engine's text.
  std::u16string Text(std::string_view relative = {}) const {
    // Joining an empty relative path would leave a trailing delimiter.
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
    // A missing file reads as empty text, just like an empty one.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void MakeFolder(std::string_view relative) const {
    std::filesystem::create_directories(path_ / relative);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace scanroll::testing
