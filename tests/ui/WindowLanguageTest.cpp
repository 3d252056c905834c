// SPDX-License-Identifier: GPL-3.0-or-later
// The window started as the program entry starts it, in the locale that CTest
// sets (LANG, LC_ALL unset): English texts in an English locale, today's
// German texts in a German one. The catalogues are those of the build tree.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>
#include <clocale>
#include <memory>

#include "filter/FilterString.h"
#include "platform/MessageCatalog.h"
#include "platform/RegionalFormats.h"
#include "support/TestHome.h"
#include "ui/Fonts.h"
#include "ui/Translation.h"
#include "ui/controls/FileListBox.h"
#include "ui/controls/FilterComboBox.h"
#include "ui/dialogs/FilterEditorDialog.h"
#include "ui/mainwindow/MainWindow.h"

namespace {

struct Texts {
  QString title, saveTip, hidden, refresh, cancel, status, builtInFilter;
  QString toolkitUndo;  // the toolkit's own: the edits' context menu
};

const Texts kGerman{QStringLiteral("Erstellen von Dateilisten"),
                    QStringLiteral("Liste als Datei speichern"),
                    QStringLiteral("versteckte Dateien"),
                    QStringLiteral("Vorschau aktualisieren"),
                    QStringLiteral("Abbrechen"),
                    QStringLiteral("1 Verzeichnisse durchsucht\n1 Dateien gefunden"),
                    QStringLiteral("alle (*.*)"),
                    QStringLiteral("&Rückgängig")};
const Texts kEnglish{QStringLiteral("Create File Lists"),
                     QStringLiteral("Save the list as a file"),
                     QStringLiteral("hidden files"),
                     QStringLiteral("Refresh the preview"),
                     QStringLiteral("Cancel"),
                     QStringLiteral("1 folder searched\n1 file found"),
                     QStringLiteral("all (*.*)"),
                     QStringLiteral("&Undo")};

}  // namespace

class WindowLanguageTest : public QObject {
  Q_OBJECT

 public:
  // Every language other than English selects the German texts.
  explicit WindowLanguageTest(scanroll::platform::MessagesLanguage language)
      : expected_(language == scanroll::platform::MessagesLanguage::English ? kEnglish : kGerman) {}

 private slots:
  void init() {
    QVERIFY(tree_.isValid());
    QFile file(tree_.filePath(QStringLiteral("eins.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    scanroll::ui::MainWindow::Startup startup;
    startup.arguments.push_back(tree_.path().toStdU16String());
    startup.programFile = scanroll::testsupport::kInstalledProgramFile;
    startup.formats = scanroll::platform::ReadRegionalFormats();
    window_ = std::make_unique<scanroll::ui::MainWindow>(std::move(startup));
    window_->setFilterEditor(new scanroll::ui::FilterEditorDialog(window_.get()));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() { window_.reset(); }

  void theWindowSpeaksTheLanguageOfTheLocale() {
    QCOMPARE(window_->windowTitle(), expected_.title);
    QCOMPARE(find("saveButton")->toolTip(), expected_.saveTip);
    QCOMPARE(qobject_cast<QAbstractButton*>(find("hiddenCheck"))->text(), expected_.hidden);
    QCOMPARE(qobject_cast<QAbstractButton*>(find("refreshButton"))->text(), expected_.refresh);
    QCOMPARE(qobject_cast<QAbstractButton*>(find("cancelButton"))->text(), expected_.cancel);
    // The status lines come from the engine's catalogue: the lister's words.
    QTRY_COMPARE(qobject_cast<QLabel*>(find("statusLabel"))->text(), expected_.status);
    // The built-in filter reads in the user's language; its string stays.
    auto* filterBox = qobject_cast<scanroll::ui::FilterComboBox*>(find("filterCombo"));
    QCOMPARE(filterBox->currentText(), expected_.builtInFilter);
    QVERIFY(filterBox->filter() == scanroll::filter::kDefaultFilter);
    // The toolkit's texts follow the locale too (on Windows from the
    // toolkit's catalogue that the build puts beside the window's).
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), expected_.toolkitUndo);
  }

  // Every caption of the top panel fits where the design puts it, at the
  // default size and at the least one: no caption cut or running into the
  // control beside it, and no line of a wrapped one broken inside brackets.
  void everyCaptionFitsItsPlace() {
    QWidget* panel = find("topPanel");
    for (const bool least : {false, true}) {
      if (least) window_->resize(1, 1);
      const QList<QWidget*> controls = panel->findChildren<QWidget*>();
      for (QWidget* control : controls) {
        const QString name =
            control->objectName() + (least ? QStringLiteral(" (least size)") : QString());
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
          if (button->text().isEmpty()) continue;
          QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(name));
          // Nothing to its right in its row begins before its caption ends.
          const int captionEnd = button->x() + captionRight(*button);
          for (QWidget* other : controls) {
            if (other == control || other->parentWidget() != control->parentWidget()) continue;
            const QRect a = control->geometry(), b = other->geometry();
            const bool sameRow = a.top() < b.bottom() && b.top() < a.bottom();
            if (sameRow && b.left() > a.left()) {
              QVERIFY2(captionEnd < b.left(),
                       qPrintable(name + QStringLiteral(" / ") + other->objectName()));
            }
          }
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
          if (label->objectName() == u"folderLabel" || label->objectName() == u"statusLabel") {
            continue;  // a path cut in the middle; the scan's counts
          }
          if (!label->wordWrap()) {
            // What the letters cover, not the room the toolkit asks for.
            const QRect ink = label->fontMetrics().boundingRect(label->text());
            QVERIFY2(ink.right() < label->width(), qPrintable(name));
            continue;
          }
          QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(name));
          for (const QString& line : wrappedLines(*label)) {
            QVERIFY2(line.count(u'(') == line.count(u')'),
                     qPrintable(name + QStringLiteral(": ") + line));
            // No word is cut at the label's edge.
            QVERIFY2(label->fontMetrics().horizontalAdvance(line.trimmed()) <=
                         label->contentsRect().width(),
                     qPrintable(name + QStringLiteral(": ") + line));
          }
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
          QVERIFY2(group->fontMetrics().horizontalAdvance(group->title()) + 16 <= group->width(),
                   qPrintable(name));
        }
      }
    }
  }

 private:
  QWidget* find(const char* name) const {
    QWidget* control = window_->findChild<QWidget*>(QString::fromLatin1(name));
    if (!control) qFatal("no control %s", name);
    return control;
  }

  // Where a check box's or radio button's caption ends, in its own
  // coordinates; a push button's right edge.
  static int captionRight(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle::SubElement contents;
    if (qobject_cast<const QCheckBox*>(&button)) {
      contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(&button)) {
      contents = QStyle::SE_RadioButtonContents;
    } else {
      return button.width() - 1;
    }
    const QRect text = button.style()->subElementRect(contents, &option, &button);
    return text.left() + button.fontMetrics().horizontalAdvance(button.text());
  }

  // The lines a word-wrapped label breaks its text into.
  static QStringList wrappedLines(const QLabel& label) {
    QTextLayout layout(label.text(), label.font());
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(label.contentsRect().width());
      lines << label.text().mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
  }

  Texts expected_;
  QTemporaryDir tree_;
  std::unique_ptr<scanroll::ui::MainWindow> window_;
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
  const QString translations =
      scanroll::ui::translationsFolder(QStringLiteral(SCANROLL_BUILD_DATADIR));
  scanroll::ui::installToolkitTranslation(app, QLocale::system(), translations);
  scanroll::ui::installProgramTranslation(app, language, translations);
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
