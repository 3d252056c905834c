// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CommandLine.h"

#include <filesystem>
#include <system_error>

#include "platform/FolderAccess.h"
#include "platform/NativePath.h"
#include "util/PathUtils.h"

namespace scanroll::settings {
namespace {

// A trailing delimiter that is not a root's ("/"; "C:\" on Windows).
bool EndsInDelimiter(const std::u16string& path) {
  if (path.size() <= 1 || path.back() != util::kPathDelimiter) return false;
#ifdef _WIN32
  if (path.size() == 3 && path[1] == u':') return false;
#endif
  return true;
}

// The folder as an absolute path without "." parts or a trailing delimiter, so
// that the folder tree can select it. ".." is resolved by the text alone, as
// the shell does, unless that names a different place than the argument.
std::u16string AbsoluteFolder(const std::u16string& argument) {
  std::error_code error;
  const std::filesystem::path given(platform::ToNativePath(argument));
  const std::filesystem::path absolute = std::filesystem::absolute(given, error);
  if (error) return argument;
  std::filesystem::path normal = absolute.lexically_normal();
  if (normal.has_relative_path() && !normal.has_filename()) normal = normal.parent_path();
  const bool same = std::filesystem::equivalent(normal, given, error);
  std::u16string result = platform::FromNativePath(!error && same ? normal : absolute);
  while (EndsInDelimiter(result)) result.pop_back();
  return result;
}

}  // namespace

void ApplyCommandLine(std::span<const std::u16string> arguments, Settings& settings) {
  if (arguments.empty() || !platform::IsExistingFolder(arguments.front())) return;
  settings.folder = AbsoluteFolder(arguments.front());
}

InformationRequest RequestedInformation(std::span<const std::u16string> arguments) {
  if (arguments.empty() || platform::IsExistingFolder(arguments.front())) {
    return InformationRequest::None;
  }
  if (arguments.front() == u"--help") return InformationRequest::Usage;
  if (arguments.front() == u"--version") return InformationRequest::Version;
  return InformationRequest::None;
}

}  // namespace scanroll::settings
