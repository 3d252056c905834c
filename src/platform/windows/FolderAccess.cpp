// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderAccess.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "platform/SystemError.h"
#include "platform/windows/WidePath.h"

namespace scanroll::platform {
namespace {

// The attributes of `path`, links and junctions followed; false when there
// is no such entry (or a link whose target is gone).
bool AttributesOf(std::u16string_view path, DWORD& attributes) {
  if (path.empty()) return false;
  const std::wstring apiPath = ToApiPath(path);
  attributes = GetFileAttributesW(apiPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return true;
  // The attributes above are the link's own: ask the entry it leads to.
  const HANDLE handle =
      CreateFileW(apiPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (known) attributes = info.dwFileAttributes;
  return known;
}

bool HasProgramExtension(std::u16string_view name) {
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos) return false;
  std::u16string extension(name.substr(dot));
  for (char16_t& c : extension) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
  }
  static constexpr std::array<std::u16string_view, 4> kPrograms = {u".exe", u".com", u".bat",
                                                                   u".pif"};
  return std::find(kPrograms.begin(), kPrograms.end(), extension) != kPrograms.end();
}

}  // namespace

bool CanReadFolder(std::u16string_view path, std::u16string* reason) {
  DWORD error = ERROR_PATH_NOT_FOUND;
  if (!path.empty()) {
    // Searched as the scan searches it: every entry of the folder.
    std::u16string pattern(path);
    if (!IsPathDelimiter(pattern.back())) pattern += u'\\';
    pattern += u'*';
    WIN32_FIND_DATAW data;
    const HANDLE search =
        FindFirstFileExW(ToApiPath(pattern).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search != INVALID_HANDLE_VALUE) {
      FindClose(search);
      return true;
    }
    error = GetLastError();
    // A drive root has no "." entry: an empty one finds nothing, and is readable.
    DWORD attributes = 0;
    if (error == ERROR_FILE_NOT_FOUND && AttributesOf(path, attributes) &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return true;
    }
  }
  if (reason) *reason = SystemErrorText(static_cast<int>(error));
  return false;
}

bool HasExecuteBit(std::u16string_view path) {
  DWORD attributes = 0;
  return AttributesOf(path, attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         HasProgramExtension(LastComponent(path));
}

bool IsOwnedByUserOrAdministrator(std::u16string_view /*path*/) { return true; }

bool IsExistingFolder(std::u16string_view path) {
  DWORD attributes = 0;
  return AttributesOf(path, attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateFolderAndParents(std::u16string_view path) {
  if (path.empty()) return false;
  if (IsExistingFolder(path)) return true;
  std::u16string_view folder = path;
  while (folder.size() > 1 && IsPathDelimiter(folder.back())) folder.remove_suffix(1);
  const std::u16string_view parent = FolderPart(folder);
  if (!parent.empty() && parent.size() < folder.size() && !IsExistingFolder(parent) &&
      !CreateFolderAndParents(parent)) {
    return false;
  }
  if (CreateDirectoryW(ToApiPath(folder).c_str(), nullptr)) return true;
  return IsExistingFolder(folder);  // made by someone else meanwhile
}

bool CurrentFolder(std::u16string& folder, std::u16string* reason) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) {
      if (reason) *reason = SystemErrorText(static_cast<int>(GetLastError()));
      return false;
    }
    if (length < buffer.size()) {
      folder = FromWide(buffer.data(), length);
      return true;
    }
    buffer.resize(length);  // the size it needs, its terminating zero included
  }
}

}  // namespace scanroll::platform
