// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder to list, as the user named it but absolute.
#include <string>
#include <string_view>

namespace scanroll::lister {

// `path` made absolute against `cwd` (itself absolute), with "." components
// and repeated "/" removed and no trailing "/" except at the root. ".." and
// symbolic links stay as written: the path is the one the user named.
std::u16string AbsoluteFolder(std::u16string_view path, std::u16string_view cwd);

}  // namespace scanroll::lister
