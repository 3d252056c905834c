// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The save dialog of the listing: where it starts, what it proposes, the
// types of file it offers (text, CSV, HTML, PDF) and the extension it adds to a
// name typed without one.
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace scanroll::ui {

// What the listing is saved as: its lines as text, one row per entry as CSV,
// a page to share and browse as HTML, or its printed pages as PDF.
enum class SaveFileType { Text, Csv, Pdf, Html };

// How the save dialog opens.
struct SaveDialogSetup {
  QString folder;                                       // starting folder
  QString fileName;                                     // proposed file name; empty for none
  SaveFileType type = SaveFileType::Text;               // the type shown first
  std::vector<SaveFileType> types{SaveFileType::Text};  // the types offered, in this order
  friend bool operator==(const SaveDialogSetup&, const SaveDialogSetup&) = default;
};

// What the user chose in the dialog. A bare path is a text file: the answer
// of a dialog that offers nothing else.
struct SaveChoice {
  SaveChoice(QString chosenPath, SaveFileType chosenType = SaveFileType::Text)
      : path(std::move(chosenPath)), type(chosenType) {}
  QString path;
  SaveFileType type;
  friend bool operator==(const SaveChoice&, const SaveChoice&) = default;
};

inline constexpr char16_t kDefaultExtension[] = u"txt";

// "txt", "csv", "html" or "pdf".
std::u16string_view extensionFor(SaveFileType type);
// The dialog's entry for `type`: "Text (*.txt)", "CSV (*.csv)", "HTML (*.html)",
// "PDF (*.pdf)".
QString nameFilterFor(SaveFileType type);
// The type a file name's extension stands for (letter case aside); text
// for any other name.
SaveFileType typeOfFileName(std::u16string_view name);

// The start for the last saved file `saveName`: its folder part (up to and
// including its last "/") and the rest as the proposed name. With no folder
// part (no file saved yet), the start is `documentsFolder`.
SaveDialogSetup saveDialogSetupFor(std::u16string_view saveName,
                                   std::u16string_view documentsFolder);

// `path` with ".txt" (".csv", ".html", ".pdf" for those types) added when its
// file-name part has no "." at all.
std::u16string withDefaultExtension(std::u16string_view path,
                                    SaveFileType type = SaveFileType::Text);

// `fileName` for a file of `type`: an extension of one of the types
// is replaced by the type's own, any other name gets it added.
QString fileNameForType(const QString& fileName, SaveFileType type);

// The save dialog: the types of `setup` ("Text (*.txt)" and so on, listed by
// their names alone), the default extension of the type chosen, no question
// before an existing file is replaced, resizable. The chosen file's full
// path and type, or nothing when the user cancels.
std::optional<SaveChoice> showSaveDialog(QWidget* parent, const SaveDialogSetup& setup);

}  // namespace scanroll::ui
