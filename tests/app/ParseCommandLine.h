// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Parses the words after the program's name as scanroll-list gets them.
#include <string>
#include <vector>

#include "app/lister/ListerOptions.h"

namespace scanroll::lister {

inline ParseResult Parse(std::vector<std::string> args, const ListerOptions& base = {}) {
  args.insert(args.begin(), "scanroll-list");
  return ParseArguments(args, base);
}

}  // namespace scanroll::lister
