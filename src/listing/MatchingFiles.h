// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files of a folder that a mask matches: the names a scan source lists
// for the named-files and the selected-files modes.
#include <string>
#include <vector>

#include "platform/Collator.h"

namespace scanroll::listing {

// The files of `folder` that `mask` matches: the mask split at ";", each part
// searched in turn (a name that two parts match is there twice), hidden and
// system files only when admitted, folders never; in the user's collation.
std::vector<std::u16string> ListMatchingFiles(const std::u16string& folder,
                                              const std::u16string& mask, bool hidden, bool system);
// The same in the order of a given collation.
std::vector<std::u16string> ListMatchingFiles(const std::u16string& folder,
                                              const std::u16string& mask, bool hidden, bool system,
                                              const platform::Collator& collator);

}  // namespace scanroll::listing
