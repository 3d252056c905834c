// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window's "save" and "copy" buttons do with the preview's
// lines: save them as a text file through the save dialog, or put them on the
// clipboard. The save dialog also offers CSV and PDF where the caller can
// make them; either is written like the text, replacing a file only once the
// new one is complete.
//
// The file and the clipboard receive the same text, made by one function
// (platform::EncodeListing): every line followed by CR LF, in the locale's
// character set, with the UTF-8 byte-order mark in the file when that set is
// UTF-8. The clipboard gets those bytes decoded again, so a character that the
// set cannot hold arrives replaced on the clipboard just as in the file.
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/RowStream.h"
#include "ui/dialogs/SaveDialog.h"

class QWidget;

namespace scanroll::platform {
class TextCodec;
}

namespace scanroll::ui {

// Asks the user for the file to save to and its type; nothing when the user
// cancels. The default shows the save dialog (showSaveDialog).
using AskSaveFileName =
    std::function<std::optional<SaveChoice>(QWidget* parent, const SaveDialogSetup& setup)>;

// Shows an error message; the default is the standard error box.
using ReportExportError = std::function<void(QWidget* parent, const QString& message)>;

// The services that saving and copying use. Every empty member stands for the
// real one, so the window passes `{}` and tests replace what they need.
struct ExportServices {
  AskSaveFileName askFileName;                      // empty: showSaveDialog
  ReportExportError reportError;                    // empty: showExportError
  const platform::TextCodec* codec = nullptr;       // null: TextCodec::System()
  std::function<std::u16string()> documentsFolder;  // empty: the user's documents folder
};

// The standard error box (centred on the active window's monitor, OK alone).
void showExportError(QWidget* parent, const QString& message);

// Shows an error message of the window: through `services.reportError`, else
// the standard error box. Its control characters (of a path or a name in it)
// are shown as "?", as in the listing, so that a name cannot make a line of
// its own in the box.
void reportError(const ExportServices& services, QWidget* parent, const QString& message);

// The save button: asks for the file, writes the listing to it (replacing an
// existing file only once the new one is complete) and then sets `saveName`
// to its full path. Cancelling writes nothing; a failed write shows
// "Datei "<path>" kann nicht erstellt werden. <reason>". In both cases
// `saveName` keeps its value. True when the file was written.
bool saveListing(QWidget* parent, const std::vector<std::u16string>& lines,
                 std::u16string& saveName, const ExportServices& services = {});

// What a listing can be saved as besides its lines as text.
struct SavableListing {
  const std::vector<std::u16string>& lines;
  // Writes the CSV's bytes to the sink, false when it stopped; empty: no CSV.
  std::function<bool(const listing::ByteSink& write)> writeCsv;
  // The PDF document; empty: no PDF.
  std::function<QByteArray()> makePdf;
  // Writes the HTML page's bytes to the sink, as writeCsv; empty: no HTML.
  std::function<bool(const listing::ByteSink& write)> writeHtml = {};
};

// The same with the types that `listing` can make offered in the dialog:
// the one of `asked` shown first (the proposed name then gets its
// extension), else the one of the last saved file. What is written follows
// the type chosen, and the name gets its extension where it has none. The
// CSV and the HTML go to the file in pieces as they are made.
bool saveListing(QWidget* parent, const SavableListing& listing, std::u16string& saveName,
                 const ExportServices& services = {},
                 std::optional<SaveFileType> asked = std::nullopt);

// The text that the clipboard receives for `lines`: the file's bytes (without
// the byte-order mark) decoded with the same codec.
QString clipboardText(const std::vector<std::u16string>& lines, const platform::TextCodec& codec);

// The copy button: puts clipboardText on the clipboard. Should the clipboard
// be seen not to take it, the error box says so. True when it was set.
bool copyListing(QWidget* parent, const std::vector<std::u16string>& lines,
                 const ExportServices& services = {});

}  // namespace scanroll::ui
