// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/AboutBox.h"

#include "platform/ProgramInfo.h"
#include "ui/dialogs/MessageBoxes.h"

namespace scanroll::ui {

// Joins three lines with CR LF between them, the version taken from the program's own constant and
// read as Latin-1, and hands the text to the shared information box.
QString aboutText() {
  return QStringLiteral("Scanroll (%1)\r\n").arg(QString::fromLatin1(platform::kProgramVersion)) +
         QStringLiteral("\u00A9 2026 Tovarin-Tools, Leipzig\r\n") +
         QStringLiteral("E-Mail: kontakt@tovarin-tools.example");
}

void showAboutBox() { showInformation(aboutText(), BoxMonitor::ActiveWindow); }

}  // namespace scanroll::ui
