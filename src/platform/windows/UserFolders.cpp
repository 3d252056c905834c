// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UserFolders.h"

// windows.h first: the other headers build on it.
// clang-format off
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

#include <mutex>

#include "platform/windows/WidePath.h"

namespace scanroll::platform {
namespace {

std::u16string KnownFolder(REFKNOWNFOLDERID id) {
  wchar_t* path = nullptr;
  std::u16string out;
  // KF_FLAG_DONT_VERIFY: the path even where the folder is not made yet.
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path))) {
    out = FromWide(path);
  }
  CoTaskMemFree(path);
  return out;
}

// What ReplaceKnownFolders set, for every thread that asks.
std::mutex replacedMutex;
std::optional<UserFolderEnvironment> replaced;

}  // namespace

void ReplaceKnownFolders(std::optional<UserFolderEnvironment> folders) {
  const std::lock_guard lock(replacedMutex);
  replaced = std::move(folders);
}

UserFolderEnvironment UserFolderEnvironment::FromProcess() {
  {
    const std::lock_guard lock(replacedMutex);
    if (replaced) return *replaced;
  }
  UserFolderEnvironment environment;
  environment.roamingAppData = KnownFolder(FOLDERID_RoamingAppData);
  environment.documents = KnownFolder(FOLDERID_Documents);
  environment.desktop = KnownFolder(FOLDERID_Desktop);
  return environment;
}

std::u16string UserFolderPath(UserFolder folder, const UserFolderEnvironment& environment) {
  std::u16string path;
  switch (folder) {
    case UserFolder::Configuration:
      path = environment.roamingAppData;
      break;
    case UserFolder::Documents:
      path = environment.documents;
      break;
    case UserFolder::Desktop:
      path = environment.desktop;
      break;
  }
  // No trailing delimiter, except at a drive root ("C:\").
  while (path.size() > 3 && IsPathDelimiter(path.back())) path.pop_back();
  return path;
}

std::u16string UserFolderPath(UserFolder folder) {
  return UserFolderPath(folder, UserFolderEnvironment::FromProcess());
}

}  // namespace scanroll::platform
