// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "platform/FolderAccess.h"

namespace scanroll::platform {
namespace {

// Finds the user's configuration, documents and desktop folders from HOME, XDG_CONFIG_HOME, the
// password database and user-dirs.dirs. FromProcess gathers the environment, UserFolderPath
// chooses the lookup, and UserDirsFolder reads the file in the configuration folder and passes its
// bytes to FolderFromUserDirs, which parses them without looking at the disk. Nothing is cached
// here, so a lookup sees the current state. An unset variable and an empty one both count as empty
// text.
std::u16string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::u16string() : DecodeFileName(value);
}

std::u16string HomeFromPasswordDatabase() {
  // sysconf gives -1 where the system names no limit; the buffer then gets 16384 bytes.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  // A return of 0 with a null result means that the user has no entry.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 ||
      result == nullptr || result->pw_dir == nullptr) {
    return {};
  }
  // pw_dir points into `buffer`, so it must be decoded before the function returns.
  return DecodeFileName(result->pw_dir);
}

// "/home/a//" becomes "/home/a", while "/" stays as it is.
std::u16string WithoutTrailingDelimiters(std::u16string path) {
  while (path.size() > 1 && path.back() == u'/') path.pop_back();
  return path;
}

bool IsAbsolute(std::u16string_view path) { return !path.empty() && path.front() == u'/'; }

std::u16string ConfigFolder(const UserFolderEnvironment& environment) {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
  if (IsAbsolute(environment.xdgConfigHome)) {
    return WithoutTrailingDelimiters(environment.xdgConfigHome);
  }
  if (!IsAbsolute(environment.home)) return {};
  return WithoutTrailingDelimiters(environment.home) + u"/.config";
}

// A folder of user-dirs.dirs, where it exists; else the home folder.
std::u16string UserDirsFolder(const UserFolderEnvironment& environment, std::string_view variable) {
  // An empty home makes the parser skip "$HOME" lines, and is also the result when no other folder
  // is found.
  const std::u16string home =
      IsAbsolute(environment.home) ? WithoutTrailingDelimiters(environment.home) : u"";
  const std::u16string config = ConfigFolder(environment);
  std::string userDirs;
  // A few lines; anything past a mebibyte is not such a file.
  if (!config.empty() && ReadWholeFile(config + u"/user-dirs.dirs", userDirs, nullptr, 1 << 20)) {
    const std::u16string folder = FolderFromUserDirs(userDirs, variable, home);
    if (!folder.empty() && IsExistingFolder(folder)) return folder;
  }
  return home;
}

// The value of a shell assignment in double quotes, with the backslash
// escapes that the xdg-user-dirs tools write; false when it is not quoted.
bool UnquoteValue(std::string_view text, std::string& value) {
  if (text.empty() || text.front() != '"') return false;
  value.clear();
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    // The first unescaped quote ends the value; the rest of the line is ignored.
    if (c == '"') return true;
    if (c == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      // A backslash before another character stays in the value: \$ gives $, but \n keeps both
      // characters.
      if (next == '"' || next == '\\' || next == '$' || next == '`') {
        value += next;
        ++i;
        continue;
      }
    }
    value += c;
  }
  return false;  // no closing quote
}

}  // namespace

UserFolderEnvironment UserFolderEnvironment::FromProcess() {
  UserFolderEnvironment environment;
  environment.home = Environment("HOME");
  // A relative HOME does not lead to the database; it is kept here and the lookups ignore it.
  if (environment.home.empty()) environment.home = HomeFromPasswordDatabase();
  environment.xdgConfigHome = Environment("XDG_CONFIG_HOME");
  return environment;
}

std::u16string UserFolderPath(UserFolder folder, const UserFolderEnvironment& environment) {
  switch (folder) {
    case UserFolder::Configuration:
      return ConfigFolder(environment);
    case UserFolder::Documents:
      return UserDirsFolder(environment, "XDG_DOCUMENTS_DIR");
    case UserFolder::Desktop:
      return UserDirsFolder(environment, "XDG_DESKTOP_DIR");
  }
  return {};
}

std::u16string UserFolderPath(UserFolder folder) {
  return UserFolderPath(folder, UserFolderEnvironment::FromProcess());
}

std::u16string DocumentsFolderFromUserDirs(std::string_view userDirs, std::u16string_view home) {
  return FolderFromUserDirs(userDirs, "XDG_DOCUMENTS_DIR", home);
}

std::u16string FolderFromUserDirs(std::string_view userDirs, std::string_view variable,
                                  std::u16string_view home) {
  // The "=" belongs to the comparison, so a longer variable name with the same beginning does not
  // match.
  const std::string name = std::string(variable) + "=";
  // A later usable line replaces an earlier one; an unusable line leaves it alone.
  std::u16string folder;
  std::size_t pos = 0;
  while (pos < userDirs.size()) {
    std::size_t end = userDirs.find('\n', pos);
    if (end == std::string_view::npos) end = userDirs.size();
    std::string_view line = userDirs.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.starts_with(name)) continue;
    std::string value;
    if (!UnquoteValue(line.substr(name.size()), value)) continue;
    constexpr std::string_view kHome = "$HOME";
    // The character after "$HOME" must be "/" or the end, so "$HOMER/x" is refused.
    if (value.starts_with(kHome) && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
      if (home.empty()) continue;
      // With "/" as home, "$HOME/Docs" gives "/Docs" instead of "//Docs".
      folder = home == u"/" ? u"" : std::u16string(home);
      folder += DecodeFileName(value.substr(kHome.size()));
    } else if (!value.empty() && value.front() == '/') {
      folder = DecodeFileName(value);
    } else {
      continue;  // the only two forms the file may hold
    }
    // With home "/home/a", the value "$HOME/Desk/" ends up as "/home/a/Desk".
    folder = WithoutTrailingDelimiters(std::move(folder));
  }
  return folder;
}

}  // namespace scanroll::platform
