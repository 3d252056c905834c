// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one command-line argument of the window: a folder to open at start.
#include <span>
#include <string>

#include "settings/Settings.h"

namespace scanroll::settings {

// `arguments` without the program's own name. When the first one names an
// existing folder it becomes the start folder (settings.folder), whatever
// the file said; a relative one is taken from the current folder. Anything
// else is ignored.
void ApplyCommandLine(std::span<const std::u16string> arguments, Settings& settings);

}  // namespace scanroll::settings
