// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about box of the info button.
#include <QString>

namespace scanroll::ui {

// Three lines separated by CR LF: the program with its version
// ("Scanroll (3.0)"), the maker with year and place, the maker's contact.
QString aboutText();

// The about text in an information box, centred on the active window's
// monitor, modal until OK.
void showAboutBox();

}  // namespace scanroll::ui
