// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one command-line argument of the window: a folder to open at start,
// or a request for the usage or the version instead of the window.
#include <span>
#include <string>

#include "settings/Settings.h"

namespace scanroll::settings {

// `arguments` without the program's own name. When the first one names an
// existing folder it becomes the start folder (settings.folder), whatever
// the file said; a relative one is taken from the current folder. Anything
// else is ignored.
void ApplyCommandLine(std::span<const std::u16string> arguments, Settings& settings);

// What the program prints instead of opening the window: the first argument
// exactly "--help" or "--version", when no folder of that name exists (a
// folder of that name is opened as any other).
enum class InformationRequest { None, Usage, Version };
InformationRequest RequestedInformation(std::span<const std::u16string> arguments);

}  // namespace scanroll::settings
