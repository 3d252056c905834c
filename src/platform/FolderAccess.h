// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks of folders and files, and the making of a folder: whether a folder
// can be read before a listing moves there, whether a file carries an
// execute bit, what locating the settings file needs, and the process's
// current folder, against which the lister makes a folder it is given
// absolute.
#include <string>
#include <string_view>

namespace scanroll::platform {

// True when `path` names a folder that can be entered and read; otherwise
// false, with the system's reason in `reason` when it is given.
bool CanReadFolder(std::u16string_view path, std::u16string* reason = nullptr);

// True when `path` names a regular file (links followed) with an execute bit
// for its owner, its group or anyone.
bool HasExecuteBit(std::u16string_view path);

// Whether `path` names an existing folder (links followed).
bool IsExistingFolder(std::u16string_view path);

// Whether the file or folder `path` (a link itself, not followed) belongs to
// the user the process runs as or to the administrator (root), so that no
// other user of the machine decides what it holds. False when it cannot be
// looked at. Windows: always true (its folders' access lists decide who may
// put a file where).
bool IsOwnedByUserOrAdministrator(std::u16string_view path);

// Creates the folder and every missing folder above it; true when the folder
// exists afterwards.
bool CreateFolderAndParents(std::u16string_view path);

// The process's current folder, absolute; false, with the system's reason in
// `reason` when it is given, when it cannot be told (it was removed, or a
// folder above it cannot be read).
bool CurrentFolder(std::u16string& folder, std::u16string* reason = nullptr);

}  // namespace scanroll::platform
