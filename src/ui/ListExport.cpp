// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ListExport.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"
#include "platform/UserFolders.h"
#include "settings/SettingsFile.h"
#include "ui/MessageBoxes.h"
#include "util/PathUtils.h"

namespace scanroll::ui {
namespace {

// The result refers to the caller's own codec when one is set, so that codec must live until the
// encoding is done.
const platform::TextCodec& codecOf(const ExportServices& services) {
  return services.codec != nullptr ? *services.codec : platform::TextCodec::System();
}

std::u16string documentsFolderOf(const ExportServices& services) {
  return services.documentsFolder ? services.documentsFolder()
                                  : platform::UserFolderPath(platform::UserFolder::Documents);
}

void report(const ExportServices& services, QWidget* parent, const QString& message) {
  if (services.reportError) {
    services.reportError(parent, message);
  } else {
    showExportError(parent, message);
  }
}

// "Zwischenablage %s kann nicht geöffnet werden" with the reason for %s; with
// no reason known the blank that would stand before it goes too.
QString cannotOpenClipboardMessage(const QString& reason) {
  QString message =
      QCoreApplication::translate("messages", "Zwischenablage %s kann nicht geöffnet werden");
  // Without a reason the text reads "Zwischenablage kann nicht geöffnet werden", with a single
  // blank between the words.
  return reason.isEmpty() ? message.replace(QStringLiteral(" %s"), QString())
                          : message.replace(QStringLiteral("%s"), reason);
}

}  // namespace

// The parent is ignored; the box is placed by the active window's monitor instead.
void showExportError(QWidget* /*parent*/, const QString& message) {
  showMessageBox(QString(), message, MessageType::Error, {MessageButton::Ok}, kCentredBox, 0,
                 BoxMonitor::ActiveWindow);
}

// Returns true only once the file is written. saveName feeds the dialog's setup and changes only
// on success, so a cancelled dialog or a failed write keeps the previous name for the next call.
bool saveListing(QWidget* parent, const std::vector<std::u16string>& lines,
                 std::u16string& saveName, const ExportServices& services) {
  const SaveDialogSetup setup = saveDialogSetupFor(saveName, documentsFolderOf(services));
  const std::optional<QString> chosen =
      services.askFileName ? services.askFileName(parent, setup) : showSaveDialog(parent, setup);
  // An empty answer counts as a cancel; path.front() below relies on this, as it needs at least
  // one character.
  if (!chosen || chosen->isEmpty()) return false;

  // The dialog answers with a full path; a bare name belongs in its folder.
  std::u16string path = chosen->toStdU16String();
  if (path.front() != util::kPathDelimiter && !setup.folder.isEmpty()) {
    path = util::DirWithDelimiter(setup.folder.toStdU16String()) + path;
  }
  // The extension is settled before the write, so the file, the error message and saveName all
  // carry the same name.
  path = withDefaultExtension(path);

  const platform::WriteResult written =
      platform::WriteFileAtomically(path, platform::EncodeListing(lines, codecOf(services)));
  if (!written.ok) {
    report(services, parent,
           QString::fromStdU16String(settings::CannotCreateMessage(path, written.error)));
    return false;
  }
  saveName = std::move(path);
  return true;
}

// The lines go through the codec and back, so the clipboard holds what the codec can represent, as
// a file saved with it would. The byte order mark is left out because it belongs to a file's
// start, not to pasted text.
QString clipboardText(const std::vector<std::u16string>& lines, const platform::TextCodec& codec) {
  const std::string bytes =
      platform::EncodeListing(lines, codec, platform::LineEnd::CrLf, /*bom=*/false);
  return QString::fromStdU16String(codec.Decode(bytes));
}

// Success is judged by an exact comparison, line ends included: the clipboard must give back the
// very text that was set, otherwise the error is reported and the result is false.
bool copyListing(QWidget* parent, const std::vector<std::u16string>& lines,
                 const ExportServices& services) {
  const QString text = clipboardText(lines, codecOf(services));
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(text, QClipboard::Clipboard);
  // Qt reports no failure; a clipboard that another program kept shows in
  // reading it back.
  if (clipboard->text(QClipboard::Clipboard) != text) {
    report(services, parent, cannotOpenClipboardMessage(QString()));
    return false;
  }
  return true;
}

}  // namespace scanroll::ui
