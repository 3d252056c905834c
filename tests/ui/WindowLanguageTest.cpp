// SPDX-License-Identifier: GPL-3.0-or-later
// The window started as the program entry starts it, in the locale that CTest
// sets (LANG, LC_ALL unset): English texts in an English locale, today's
// German texts in a German one. The catalogues are those of the build tree.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <memory>

#include "platform/MessageCatalog.h"
#include "platform/RegionalFormats.h"
#include "support/TestHome.h"
#include "ui/Fonts.h"
#include "ui/Translation.h"
#include "ui/dialogs/FilterEditorDialog.h"
#include "ui/mainwindow/MainWindow.h"

namespace {

struct Texts {
  QString title, saveTip, hidden, refresh, cancel, status;
};

const Texts kGerman{QStringLiteral("Erstellen von Dateilisten"),
                    QStringLiteral("Liste als Datei speichern"),
                    QStringLiteral("versteckte Dateien"),
                    QStringLiteral("Vorschau aktualisieren"),
                    QStringLiteral("Abbrechen"),
                    QStringLiteral("1 Verzeichnisse durchsucht\n1 Dateien gefunden")};
const Texts kEnglish{QStringLiteral("Create File Lists"),
                     QStringLiteral("Save the list as a file"),
                     QStringLiteral("hidden files"),
                     QStringLiteral("Refresh the preview"),
                     QStringLiteral("Cancel"),
                     QStringLiteral("1 folder searched\n1 file found")};

}  // namespace

class WindowLanguageTest : public QObject {
  Q_OBJECT

 public:
  explicit WindowLanguageTest(scanroll::platform::MessagesLanguage language)
      : expected_(language == scanroll::platform::MessagesLanguage::English ? kEnglish : kGerman) {}

 private slots:
  void theWindowSpeaksTheLanguageOfTheLocale() {
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    QFile file(tree.filePath(QStringLiteral("eins.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    scanroll::ui::MainWindow::Startup startup;
    startup.arguments.push_back(tree.path().toStdU16String());
    startup.programFile = u"/opt/scanroll/bin/scanroll";
    startup.formats = scanroll::platform::ReadRegionalFormats();
    auto window = std::make_unique<scanroll::ui::MainWindow>(std::move(startup));
    window->setFilterEditor(new scanroll::ui::FilterEditorDialog(window.get()));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const auto find = [&](const char* name) {
      QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(name));
      if (!control) qFatal("no control %s", name);
      return control;
    };
    QCOMPARE(window->windowTitle(), expected_.title);
    QCOMPARE(find("saveButton")->toolTip(), expected_.saveTip);
    QCOMPARE(qobject_cast<QAbstractButton*>(find("hiddenCheck"))->text(), expected_.hidden);
    QCOMPARE(qobject_cast<QAbstractButton*>(find("refreshButton"))->text(), expected_.refresh);
    QCOMPARE(qobject_cast<QAbstractButton*>(find("cancelButton"))->text(), expected_.cancel);
    // The status lines come from the engine's catalogue: the lister's words.
    QTRY_COMPARE(qobject_cast<QLabel*>(find("statusLabel"))->text(), expected_.status);
  }

 private:
  Texts expected_;
};

int main(int argc, char** argv) {
  QTemporaryDir home;
  if (!scanroll::testsupport::UseHomeIn(home)) return 1;
  // As the program entry does, with the catalogues of the build tree.
  std::setlocale(LC_ALL, "");
  const scanroll::platform::MessagesLanguage language =
      scanroll::platform::SetUpMessages(u"" SCANROLL_BUILD_DATADIR "/locale");
  QApplication app(argc, argv);
  scanroll::ui::loadApplicationFonts();
  scanroll::ui::installToolkitTranslation(app, QLocale::system());
  scanroll::ui::installProgramTranslation(
      app, language, scanroll::ui::translationsFolder(QStringLiteral(SCANROLL_BUILD_DATADIR)));
  // The language the test's locale must give: CTest names it.
  const QByteArray wanted = qgetenv("SCANROLL_TEST_EXPECT_LANGUAGE");
  const auto expected = wanted == "en" ? scanroll::platform::MessagesLanguage::English
                                       : scanroll::platform::MessagesLanguage::German;
  if (language != expected) {
    qCritical(
        "the locale gives the other language; is the locale %s generated "
        "(scripts/install-deps.sh)?",
        qgetenv("LANG").constData());
    return 1;
  }
  WindowLanguageTest test(language);
  return QTest::qExec(&test, argc, argv);
}

#include "WindowLanguageTest.moc"
