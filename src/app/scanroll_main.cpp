// SPDX-License-Identifier: GPL-3.0-or-later
// scanroll: the window. Creates the main window and the filter editor, then
// runs the event loop; closing the main window ends the program, and
// destroying it writes the settings file.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/Console.h"
#include "platform/FileNames.h"
#include "platform/MessageCatalog.h"
#include "platform/OutOfMemory.h"
#include "platform/ProgramInfo.h"
#include "platform/RegionalFormats.h"
#include "platform/TextCodec.h"
#include "settings/CommandLine.h"
#include "ui/Fonts.h"
#include "ui/Pictures.h"
#include "ui/Translation.h"
#include "ui/dialogs/FilterEditorDialog.h"
#include "ui/mainwindow/MainWindow.h"

namespace {

// "scanroll --help" and "scanroll --version": the exit status once printed,
// before the window (and its display) is needed; nothing for any other
// command line.
std::optional<int> AnswerInformationRequest(int argc, char** argv) {
  using namespace scanroll;
  if (argc < 2) return std::nullopt;
  const std::u16string first[] = {platform::DecodeFileName(argv[1])};
  std::string text;
  switch (settings::RequestedInformation(first)) {
    case settings::InformationRequest::None:
      return std::nullopt;
    case settings::InformationRequest::Usage:
      text = platform::Translate(R"(Aufruf: scanroll [VERZEICHNIS]
Öffnet das Fenster mit VERZEICHNIS als gewähltem Verzeichnis, was auch immer
die Einstellungsdatei sich gemerkt hat; ein Argument, das kein vorhandenes
Verzeichnis ist, wird übergangen. Dieselbe Liste auf der Befehlszeile
schreibt scanroll-list (scanroll-list --help).

      --help     diese Hilfe
      --version  Version
)");
      break;
    case settings::InformationRequest::Version:
      text = std::string("scanroll ") + platform::kProgramVersion + "\n";
      break;
  }
  // On Windows the window has no console of its own: the prompt's it is.
  platform::UseParentConsole();
  return platform::WriteText(stdout, platform::DecodeFileName(text)) ? 0 : 1;
}

int Run(int argc, char** argv) {
  using namespace scanroll;

  // The user's locale, read before Qt starts: Qt moves the character type to
  // UTF-8 for itself, while listings and settings files keep the user's set.
  platform::AdoptUserLocale();
  platform::TextCodec::System();  // reads the set now and keeps it for the run
  // Before Qt starts any thread: choosing English sets LANGUAGE for gettext.
  const std::u16string dataFolder = platform::ProgramDataFolder();
  const platform::MessagesLanguage language = platform::SetUpMessages(dataFolder + u"/locale");
  if (const std::optional<int> printed = AnswerInformationRequest(argc, argv)) return *printed;
  ui::MainWindow::Startup startup;
  startup.formats = platform::ReadRegionalFormats();

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("scanroll"));
  QApplication::setDesktopFileName(QStringLiteral("io.github.tovarin_tools.Scanroll"));
  QApplication::setWindowIcon(ui::pictureIcon(QStringLiteral("icons/scanroll")));
  ui::loadApplicationFonts();
  const QString translations = ui::translationsFolder(QString::fromStdU16String(dataFolder));
  ui::installToolkitTranslation(app, QLocale::system(), translations);
  ui::installProgramTranslation(app, language, translations);

  // QApplication has taken its own options off the command line. On Linux
  // the arguments are bytes, decoded without loss; on Windows Qt has them as
  // UTF-16 from the system, whole where the ANSI code page of argv is not.
#ifdef Q_OS_WIN
  const QStringList arguments = QCoreApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    startup.arguments.push_back(arguments[i].toStdU16String());
  }
#else
  for (int i = 1; i < argc; ++i) startup.arguments.push_back(platform::DecodeFileName(argv[i]));
#endif

  ui::MainWindow window(std::move(startup));
  // Created once, reused by every run of the filter button; destroyed with
  // the main window.
  auto* filterEditor = new ui::FilterEditorDialog(&window);
  window.setFilterEditor(filterEditor);
  window.show();
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  return scanroll::platform::RunReportingOutOfMemory(stderr, "scanroll",
                                                     [&] { return Run(argc, argv); });
}
