// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/WidePath.h"

#include <windows.h>

namespace scanroll::platform {
namespace {

// Below this length every call of the file API takes a path without prefix
// (CreateDirectoryW stops 12 units short of MAX_PATH).
constexpr std::size_t kShortPathLimit = MAX_PATH - 12;

bool IsDriveAbsolute(std::u16string_view path) {
  return path.size() >= 3 && path[1] == u':' && IsPathDelimiter(path[2]);
}

bool IsUnc(std::u16string_view path) {
  return path.size() >= 2 && IsPathDelimiter(path[0]) && IsPathDelimiter(path[1]);
}

}  // namespace

bool IsPathDelimiter(char16_t c) { return c == u'\\' || c == u'/'; }

std::wstring ToWide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

std::u16string FromWide(const wchar_t* text, std::size_t length) {
  return std::u16string(text, text + length);
}

std::u16string FromWide(const wchar_t* text) {
  return text == nullptr ? std::u16string() : FromWide(text, wcslen(text));
}

std::wstring ToApiPath(std::u16string_view path) {
  std::wstring wide = ToWide(path);
  if (path.size() < kShortPathLimit || path.starts_with(u"\\\\?\\")) return wide;
  if (!IsDriveAbsolute(path) && !IsUnc(path)) return wide;  // relative: the system's own limit
  std::wstring full = ToLongApiPath(path);
  return full.empty() ? wide : full;
}

std::wstring ToLongApiPath(std::u16string_view path) {
  std::wstring wide = ToWide(path);
  if (path.starts_with(u"\\\\?\\")) return wide;
  // The prefix turns off the system's clean-up of the path, so it is done first.
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::u16string_view FolderPart(std::u16string_view path) {
  std::size_t end = path.size();
  while (end > 0 && !IsPathDelimiter(path[end - 1])) --end;
  if (end == 0) return path.substr(0, path.size() >= 2 && path[1] == u':' ? 2 : 0);
  // Keep the delimiter of a root ("C:\", "\"), drop any other.
  const bool root = end == 1 || (end == 3 && path[1] == u':');
  return path.substr(0, root ? end : end - 1);
}

std::u16string_view LastComponent(std::u16string_view path) {
  std::size_t begin = path.size();
  while (begin > 0 && !IsPathDelimiter(path[begin - 1]) && path[begin - 1] != u':') --begin;
  return path.substr(begin);
}

}  // namespace scanroll::platform
