#include "ui/ListExport.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"
#include "settings/SettingsFile.h"
#include "ui/MessageBoxes.h"
#include "util/PathUtils.h"
#include "util/WinShell.h"

namespace scanroll::ui {
namespace {

const platform::TextCodec& CodecOf(const ExportServices& services) {
  return services.Codec != nullptr ? *services.Codec : platform::TextCodec::System();
}

std::u16string DocumentsFolderOf(const ExportServices& services) {
  return services.DocumentsFolder ? services.DocumentsFolder()
                                  : WinShell::GetShellFolderPath(WinShell::CSIDL_PERSONAL);
}

void Report(const ExportServices& services, QWidget* parent, const QString& message) {
  if (services.ReportError) {
    services.ReportError(parent, message);
  } else {
    ShowExportError(parent, message);
  }
}

// "Zwischenablage %s kann nicht geöffnet werden" with the reason for %s; with
// no reason known the blank that would stand before it goes too.
QString CannotOpenClipboardMessage(const QString& reason) {
  QString message = QStringLiteral("Zwischenablage %s kann nicht ge\u00F6ffnet werden");
  return reason.isEmpty() ? message.replace(QStringLiteral(" %s"), QString())
                          : message.replace(QStringLiteral("%s"), reason);
}

std::vector<std::u16string> ToLines(const QStringList& lines) {
  std::vector<std::u16string> out;
  out.reserve(static_cast<std::size_t>(lines.size()));
  for (const QString& line : lines) out.push_back(line.toStdU16String());
  return out;
}

}  // namespace

void ShowExportError(QWidget* /*parent*/, const QString& message) {
  showMessageBox(QString(), message, MessageType::Error, {MessageButton::Ok}, kCentredBox, 0,
                 BoxMonitor::ActiveWindow);
}

bool StoreListing(QWidget* parent, const std::vector<std::u16string>& lines,
                  std::u16string& saveName, const ExportServices& services) {
  const SaveDialogSetup setup = SaveDialogSetupFor(saveName, DocumentsFolderOf(services));
  const std::optional<QString> chosen =
      services.AskFileName ? services.AskFileName(parent, setup) : ShowSaveDialog(parent, setup);
  if (!chosen || chosen->isEmpty()) return false;

  // The dialog answers with a full path; a bare name belongs in its folder.
  std::u16string path = chosen->toStdU16String();
  if (path.front() != PathUtils::kDelimiter && !setup.Folder.isEmpty()) {
    path = PathUtils::DirWithDelimiter(setup.Folder.toStdU16String()) + path;
  }
  path = WithDefaultExtension(path);

  const platform::WriteResult written =
      platform::WriteFileAtomically(path, platform::EncodeListing(lines, CodecOf(services)));
  if (!written.Ok) {
    Report(services, parent,
           QString::fromStdU16String(settings::CannotCreateMessage(path, written.Error)));
    return false;
  }
  saveName = std::move(path);
  return true;
}

bool StoreListing(QWidget* parent, const QStringList& lines, std::u16string& saveName,
                  const ExportServices& services) {
  return StoreListing(parent, ToLines(lines), saveName, services);
}

QString ClipboardText(const std::vector<std::u16string>& lines, const platform::TextCodec& codec) {
  const std::string bytes =
      platform::EncodeListing(lines, codec, platform::LineEnd::CrLf, /*bom=*/false);
  return QString::fromStdU16String(codec.Decode(bytes));
}

bool CopyListing(QWidget* parent, const std::vector<std::u16string>& lines,
                 const ExportServices& services) {
  const QString text = ClipboardText(lines, CodecOf(services));
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(text, QClipboard::Clipboard);
  // Qt reports no failure; a clipboard that another program kept shows in
  // reading it back.
  if (clipboard->text(QClipboard::Clipboard) != text) {
    Report(services, parent, CannotOpenClipboardMessage(QString()));
    return false;
  }
  return true;
}

bool CopyListing(QWidget* parent, const QStringList& lines, const ExportServices& services) {
  return CopyListing(parent, ToLines(lines), services);
}

}  // namespace scanroll::ui
