// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four attribute letters of a listed file, "rahs", "-" for a bit not set.
#include <array>
#include <cstdint>

#include "listing/FileRecord.h"

namespace scanroll::listing {

inline std::array<char16_t, 4> AttributeLetters(std::uint32_t attributes) {
  return {attributes & kReadOnlyAttribute ? u'r' : u'-',
          attributes & kArchiveAttribute ? u'a' : u'-', attributes & kHiddenAttribute ? u'h' : u'-',
          attributes & kSystemAttribute ? u's' : u'-'};
}

}  // namespace scanroll::listing
