// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own name and version.
#include <string>

namespace scanroll::platform {

inline constexpr const char* kProgramVersion = SCANROLL_VERSION;

// Full path of the running program file (/proc/self/exe), or empty.
std::u16string ProgramFileName();

// The folder of the program's data (its catalogues), "share" beside the
// program's "bin": where they are installed, and where the build puts them
// beside the programs it builds. Empty when the program file is not known.
std::u16string ProgramDataFolder();

}  // namespace scanroll::platform
