// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own name and version.
#include <string>

namespace scanroll::platform {

inline constexpr const char* kProgramVersion = SCANROLL_VERSION;

// Full path of the running program file (/proc/self/exe), or empty.
std::u16string ProgramFileName();

}  // namespace scanroll::platform
