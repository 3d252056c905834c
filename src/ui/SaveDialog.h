// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The save dialog of the listing: where it starts, what it proposes, and the
// extension it adds to a name typed without one.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace scanroll::ui {

// How the save dialog opens.
struct SaveDialogSetup {
  QString folder;    // starting folder
  QString fileName;  // proposed file name; empty for none
  friend bool operator==(const SaveDialogSetup&, const SaveDialogSetup&) = default;
};

inline constexpr char16_t kDefaultExtension[] = u"txt";

// The start for the last saved file `saveName`: its folder part (up to and
// including its last "/") and the rest as the proposed name. With no folder
// part (no file saved yet), the start is `documentsFolder`.
SaveDialogSetup saveDialogSetupFor(std::u16string_view saveName,
                                   std::u16string_view documentsFolder);

// `path` with ".txt" added when its file-name part has no "." at all.
std::u16string withDefaultExtension(std::u16string_view path);

// The save dialog: the one filter "Text (*.txt)", default extension "txt", no
// question before an existing file is replaced, resizable. The chosen file's
// full path, or nothing when the user cancels.
std::optional<QString> showSaveDialog(QWidget* parent, const SaveDialogSetup& setup);

}  // namespace scanroll::ui
