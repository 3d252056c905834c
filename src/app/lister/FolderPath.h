// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder to list, as the user named it but absolute. The rules are the
// system's: "/" the one root and delimiter on Linux; on Windows drive roots
// ("C:\"), shares ("\\server\share\"), and "\" or "/" between the parts.
#include <string>
#include <string_view>

namespace scanroll::lister {

// Whether AbsoluteFolder needs the current folder for `path`: it is relative
// (on Windows also "\x", relative to the current drive, and "C:x").
bool NeedsCurrentFolder(std::u16string_view path);

// `path` made absolute against `cwd` (itself absolute), with "." components
// and repeated delimiters removed and no trailing delimiter except at a root.
// ".." and symbolic links stay as written: the path is the one the user
// named. On Windows the delimiter of the result is "\"; "C:x" with the current
// folder on another drive is taken from the root of C: (the current folder of
// each drive is not known here); a "\\?\" path is taken as it is written.
std::u16string AbsoluteFolder(std::u16string_view path, std::u16string_view cwd);

}  // namespace scanroll::lister
