// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unit of the size column and of the totals.

namespace scanroll::listing {

// The values are those the settings file stores. NoneChosen is what a file
// holds when no unit was picked; the listing then shows binary units.
enum class SizeMode { NoneChosen = -1, Bytes = 0, Binary = 1, Decimal = 2 };

}  // namespace scanroll::listing
