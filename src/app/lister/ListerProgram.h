// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program scanroll-list, once its entry has its arguments in UTF-8 (on
// Linux the bytes as they came; on Windows the UTF-16 arguments encoded).
#include <string>
#include <vector>

namespace scanroll::lister {

// Parses `args` (the program's name first), runs and returns the exit status.
int RunProgram(const std::vector<std::string>& args);

}  // namespace scanroll::lister
