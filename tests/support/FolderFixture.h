// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test fixture over one temporary folder, `dir_`, for the tests of the
// platform's file and folder services on both systems: paths as the engine's
// text, files written and read as bytes, and the names the folder holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "platform/NativePath.h"
#include "support/TempTree.h"

namespace scanroll::testsupport {

// The backslash on Windows, "/" elsewhere.
inline constexpr char16_t kPathSeparator =
    static_cast<char16_t>(std::filesystem::path::preferred_separator);

class FolderFixture : public testing::Test {
 protected:
  static std::u16string U16(const std::filesystem::path& p) { return platform::FromNativePath(p); }

  static void Put(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // The file's bytes as the platform reads them.
  static std::string Get(const std::filesystem::path& p) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(U16(p), bytes));
    return bytes;
  }
  // A file `name` in the folder holding "x", with the permissions `perms`.
  std::filesystem::path Make(const std::string& name, std::filesystem::perms perms) const {
    const std::filesystem::path p = dir_ / name;
    std::ofstream(p) << "x";
    std::filesystem::permissions(p, perms);
    return p;
  }
  // The names in the folder (UTF-8; bytes as they are on POSIX), sorted: a
  // temporary file left behind shows up here.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      names.push_back(platform::EncodeFileName(platform::FromNativePath(e.path().filename())));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempTree tree_;
  std::filesystem::path dir_{platform::ToNativePath(tree_.Path16())};
};

}  // namespace scanroll::testsupport
