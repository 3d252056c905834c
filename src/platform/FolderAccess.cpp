#include "platform/FolderAccess.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileNames.h"
#include "platform/SystemError.h"

namespace scanroll::platform {

bool CanReadFolder(std::u16string_view path, std::u16string* reason) {
  const std::string bytes = EncodeFileName(path);
  int error = 0;
  if (DIR* dir = ::opendir(bytes.c_str())) {
    ::closedir(dir);
    // Reading the names needs "r"; looking at the files in it needs "x" too.
    if (::access(bytes.c_str(), X_OK) != 0) error = errno;
  } else {
    error = errno;
  }
  if (error == 0) return true;
  if (reason) *reason = SystemErrorText(error);
  return false;
}

bool HasExecuteBit(std::u16string_view path) {
  struct stat info {};
  if (::stat(EncodeFileName(path).c_str(), &info) != 0) return false;
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

}  // namespace scanroll::platform
