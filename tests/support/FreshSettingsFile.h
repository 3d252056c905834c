// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file that a run with every option at its default writes.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace scanroll::testsupport {

// Section "Config" with every key in the order of the file, `directory` as
// the start folder and all else at its default, an empty line at the end; CR
// LF after every line and no byte-order mark. The text is the file
// tests/data/default-settings.ini, which the window's tests share.
inline std::string FreshSettingsFile(std::string_view directory) {
  const char* data = std::getenv("SCANROLL_TEST_DATA");
  if (data == nullptr) throw std::runtime_error("SCANROLL_TEST_DATA is not set");
  std::ifstream in(std::string(data) + "/default-settings.ini", std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (text.empty()) throw std::runtime_error("default-settings.ini cannot be read");
  const std::string_view placeholder = "@FOLDER@";
  text.replace(text.find(placeholder), placeholder.size(), directory);
  return text;
}

}  // namespace scanroll::testsupport
