// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks of folders and files, and the making of a folder: what the file list
// control asks of a folder before it moves there and of a file before it picks
// its picture, and what locating the settings file needs.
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

// Creates the folder and every missing folder above it; true when the folder
// exists afterwards.
bool CreateFolderAndParents(std::u16string_view path);

}  // namespace scanroll::platform
