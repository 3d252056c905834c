// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's fonts: "Tahoma" 8 points for the controls, "Courier New" 8
// points for the preview, with the nearest installed fonts where they are missing.
#include <QFont>

namespace scanroll::ui {

// Registers fonts that the system does not scan (Debian's fonts-wine Tahoma;
// nothing on Windows, where Tahoma is the system's).
// Call once after the QApplication exists.
void loadApplicationFonts();

QFont windowFont();
QFont previewFont();

}  // namespace scanroll::ui
