// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Letter case ignored the system's way, for matching names and keys (not for
// sorting: platform/Collator.h). Linux folds by Unicode case folding (ICU);
// Windows compares as its file systems do, each UTF-16 unit mapped to upper
// case one to one, so the Kelvin sign and "k" differ there and "ß" never
// equals "ss".
#include <string>
#include <string_view>

namespace scanroll::platform {

// The code points of `text` with letter case removed, one per code point of
// `text` (simple folding; a lone surrogate stays itself), replacing `out`.
void FoldCase(std::u16string_view text, std::u32string& out);

// Whether the texts are equal with letter case ignored: Unicode full case
// folding on Linux ("STRASSE" equals "Straße"), the simple mapping above on
// Windows.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace scanroll::platform
