// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Parses the words after the program's name as scanroll-list gets them.
#include <string>
#include <vector>

#include "app/lister/ListerOptions.h"

namespace scanroll::testsupport {

inline lister::ParseResult Parse(std::vector<std::string> args,
                                 const lister::ListerOptions& base = {}) {
  args.insert(args.begin(), "scanroll-list");
  return lister::ParseArguments(args, base);
}

}  // namespace scanroll::testsupport
