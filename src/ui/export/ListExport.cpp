// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/export/ListExport.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <algorithm>

#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"
#include "platform/UserFolders.h"
#include "settings/SettingsFile.h"
#include "ui/dialogs/MessageBoxes.h"
#include "util/PathUtils.h"
#include "util/StringUtils.h"

namespace scanroll::ui {
namespace {

// Carries out saving and copying of a listing, with each service taken from ExportServices or,
// where that member is empty, from the real one. A save runs from the proposed folder, name and
// types through the user's answer to a full path with an extension, then to the branch that writes
// the chosen type. The path is handed back through `saveName` only after the write succeeded, so
// the next save starts from the last file that was really written. A copy encodes and decodes the
// lines with the codec, sets the clipboard and reads it back. Failures of both end in reportError.
const platform::TextCodec& codecOf(const ExportServices& services) {
  return services.codec != nullptr ? *services.codec : platform::TextCodec::System();
}

std::u16string documentsFolderOf(const ExportServices& services) {
  return services.documentsFolder ? services.documentsFolder()
                                  : platform::UserFolderPath(platform::UserFolder::Documents);
}

// "Zwischenablage %s kann nicht geöffnet werden" with the reason for %s; with
// no reason known the blank that would stand before it goes too.
QString cannotOpenClipboardMessage(const QString& reason) {
  // The reason goes in after the translation, so the lookup uses the fixed text with its %s.
  QString message =
      QCoreApplication::translate("messages", "Zwischenablage %s kann nicht geöffnet werden");
  return reason.isEmpty() ? message.replace(QStringLiteral(" %s"), QString())
                          : message.replace(QStringLiteral("%s"), reason);
}

}  // namespace

void showExportError(QWidget* /*parent*/, const QString& message) {
  showMessageBox(QString(), message, MessageType::Error, {MessageButton::Ok}, kCentredBox, 0,
                 BoxMonitor::ActiveWindow);
}

void reportError(const ExportServices& services, QWidget* parent, const QString& message) {
  // Cleaned before the choice below, so a replaced reportError receives the same text as the
  // standard box.
  const QString shown = QString::fromStdU16String(util::Shown(message.toStdU16String()));
  if (services.reportError) {
    services.reportError(parent, shown);
  } else {
    showExportError(parent, shown);
  }
}

bool saveListing(QWidget* parent, const std::vector<std::u16string>& lines,
                 std::u16string& saveName, const ExportServices& services) {
  // The empty members leave neither CSV, PDF nor HTML to offer. SavableListing only refers to
  // `lines`, which outlives this call.
  return saveListing(parent, SavableListing{lines, {}, {}}, saveName, services);
}

bool saveListing(QWidget* parent, const SavableListing& listing, std::u16string& saveName,
                 const ExportServices& services, std::optional<SaveFileType> asked) {
  SaveDialogSetup setup = saveDialogSetupFor(saveName, documentsFolderOf(services));
  if (listing.writeCsv) setup.types.push_back(SaveFileType::Csv);
  if (listing.writeHtml) setup.types.push_back(SaveFileType::Html);
  if (listing.makePdf) setup.types.push_back(SaveFileType::Pdf);
  auto offered = [&setup](SaveFileType type) {
    return std::find(setup.types.begin(), setup.types.end(), type) != setup.types.end();
  };
  // A type asked for but not offered falls through to the last file's type. With "list.csv" saved
  // last and PDF asked for and offered, the proposed name becomes "list.pdf".
  if (asked && offered(*asked)) {
    setup.type = *asked;
    setup.fileName = fileNameForType(setup.fileName, *asked);
  } else if (offered(typeOfFileName(setup.fileName.toStdU16String()))) {
    setup.type = typeOfFileName(setup.fileName.toStdU16String());
  }
  const std::optional<SaveChoice> chosen =
      services.askFileName ? services.askFileName(parent, setup) : showSaveDialog(parent, setup);
  if (!chosen || chosen->path.isEmpty()) return false;
  // An answer outside the offered types is saved as text. The switch below relies on this: it
  // calls writeCsv, writeHtml or makePdf unchecked, and calling an empty std::function throws.
  const SaveFileType type = offered(chosen->type) ? chosen->type : SaveFileType::Text;

  // The dialog answers with a full path in Qt's form ("C:/..." on Windows):
  // the system's delimiters from here on. A bare name belongs in its folder.
  std::u16string path = QDir::toNativeSeparators(chosen->path).toStdU16String();
  if (!QDir::isAbsolutePath(chosen->path) && !setup.folder.isEmpty()) {
    path = util::FolderWithDelimiter(setup.folder.toStdU16String()) + path;
  }
  // Done before writing, so that the file, the error message and `saveName` all carry the same
  // name.
  path = withDefaultExtension(path, type);

  platform::WriteResult written;
  switch (type) {
    case SaveFileType::Text:
      written = platform::WriteFileAtomically(
          path, platform::EncodeListing(listing.lines, codecOf(services)));
      break;
    case SaveFileType::Csv:
    case SaveFileType::Html: {
      // Always UTF-8, whatever the locale's character set: what spreadsheet
      // programs and browsers read.
      const auto& writeBytes = type == SaveFileType::Csv ? listing.writeCsv : listing.writeHtml;
      platform::AtomicFileWriter writer;
      // The order matters: each step runs only if the one before it succeeded, so a listing that
      // stopped halfway is never committed.
      written.ok = writer.Open(path) &&
                   writeBytes([&writer](std::string_view bytes) { return writer.Write(bytes); }) &&
                   writer.Commit();
      written.error = writer.Error();
      break;
    }
    case SaveFileType::Pdf: {
      // Kept in a local because the string_view below only points into its bytes.
      const QByteArray pdf = listing.makePdf();
      written = platform::WriteFileAtomically(
          path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
      break;
    }
  }
  if (!written.ok) {
    reportError(services, parent,
                QString::fromStdU16String(settings::CannotCreateMessage(path, written.error)));
    return false;
  }
  // Moved last, since the error message above still needs `path`.
  saveName = std::move(path);
  return true;
}

QString clipboardText(const std::vector<std::u16string>& lines, const platform::TextCodec& codec) {
  const std::string bytes =
      platform::EncodeListing(lines, codec, platform::LineEnd::CrLf, /*bom=*/false);
  return QString::fromStdU16String(codec.Decode(bytes));
}

bool copyListing(QWidget* parent, const std::vector<std::u16string>& lines,
                 const ExportServices& services) {
  const QString text = clipboardText(lines, codecOf(services));
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(text, QClipboard::Clipboard);
  // Qt reports no failure; a clipboard that another program kept shows in
  // reading it back.
  if (clipboard->text(QClipboard::Clipboard) != text) {
    // No reason is available here, so the text reads "Zwischenablage kann nicht geöffnet werden"
    // before translation.
    reportError(services, parent, cannotOpenClipboardMessage(QString()));
    return false;
  }
  return true;
}

}  // namespace scanroll::ui
