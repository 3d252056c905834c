// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/FileNames.h"
#include "platform/FolderReader.h"
#include "platform/SystemError.h"

namespace scanroll::platform {

// Answers questions about folders and files by asking the system anew at each call, with no state
// kept between calls. Paths are encoded to bytes on the way in, and the current folder is decoded
// on the way out. CanReadFolder saves errno at once, before the handle closes or other calls can
// change it.
bool CanReadFolder(std::u16string_view path, std::u16string* reason) {
  int error = 0;
  const FolderHandle folder = OpenFolder(path);
  if (!folder.IsOpen()) {
    error = errno;
  } else if (::faccessat(folder.Fd(), ".", X_OK, 0) != 0) {
    // Reading the names needs "r"; looking at the files in it needs "x" too.
    error = errno;
  }
  if (error == 0) return true;
  if (reason) *reason = SystemErrorText(error);
  return false;
}

bool HasExecuteBit(std::u16string_view path) {
  struct stat info {};
  if (::stat(EncodeFileName(path).c_str(), &info) != 0) return false;
  // Looks at the mode bits alone, which does not tell whether this process may run the file.
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

bool IsOwnedByUserOrAdministrator(std::u16string_view path) {
  struct stat info {};
  if (path.empty() || ::lstat(EncodeFileName(path).c_str(), &info) != 0) return false;
  return info.st_uid == ::geteuid() || info.st_uid == 0;
}

bool IsExistingFolder(std::u16string_view path) {
  if (path.empty()) return false;
  std::error_code error;
  // With the error code overload a failed check gives false instead of throwing.
  return std::filesystem::is_directory(EncodeFileName(path), error);
}

bool CreateFolderAndParents(std::u16string_view path) {
  if (path.empty()) return false;
  std::error_code error;
  const std::filesystem::path folder(EncodeFileName(path));
  // The error is not looked at: the check below decides, so a folder that already existed also
  // counts as success.
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

bool CurrentFolder(std::u16string& folder, std::u16string* reason) {
  std::string buffer(4096, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      if (reason) *reason = SystemErrorText(errno);
      return false;
    }
    // ERANGE means the path did not fit; the buffer goes from 4096 to 8192 bytes and so on until
    // it does.
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  folder = DecodeFileName(buffer);
  return true;
}

}  // namespace scanroll::platform
