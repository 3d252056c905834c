// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder shared as /tmp is (sticky, everyone may write) with a symbolic
// link in it that another user planted: what the writers must not follow.
// Only root can give a link to another user, so the tests that plant one are
// skipped elsewhere (kPlantingNeedsRoot says why).
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace scanroll::testsupport {

inline constexpr uid_t kNobody = 65534;
inline constexpr const char* kPlantingNeedsRoot =
    "only root can make a link that belongs to another user";

inline bool CanPlantLinks() { return geteuid() == 0; }

// Makes the folder `path` with `mode` (as given: no umask) and owned by `owner`.
inline bool MakeFolderOwnedBy(const std::string& path, mode_t mode, uid_t owner) {
  return mkdir(path.c_str(), 0700) == 0 && chmod(path.c_str(), mode) == 0 &&
         (owner == geteuid() || chown(path.c_str(), owner, static_cast<gid_t>(-1)) == 0);
}

// The folder `path` as /tmp: mode 1777, owned by `owner`.
inline bool MakeSharedFolder(const std::string& path, uid_t owner = geteuid()) {
  return MakeFolderOwnedBy(path, 01777, owner);
}

// A symbolic link at `link` leading to `target`, owned by `owner`.
inline bool MakeLinkOwnedBy(const std::string& target, const std::string& link, uid_t owner) {
  return symlink(target.c_str(), link.c_str()) == 0 &&
         (owner == geteuid() || lchown(link.c_str(), owner, static_cast<gid_t>(-1)) == 0);
}

}  // namespace scanroll::testsupport
