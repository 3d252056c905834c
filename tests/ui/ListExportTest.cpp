// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and copying the listing, the save dialog's set-up, and the about box.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/SystemError.h"
#include "platform/TextCodec.h"
#include "support/WhenShown.h"
#include "ui/AboutBox.h"
#include "ui/ListExport.h"
#include "ui/SaveDialog.h"
#include "ui/Translation.h"

namespace scanroll::ui {
namespace {

using platform::TextCodec;

// Drives the export code through a temporary folder and compares exact file bytes, clipboard text,
// dialog set-up and error messages. StoreListingTest fills an ExportServices with lambdas that
// answer from answer_ and record into asked_ and errors_, so Store() runs a whole save without
// opening a window; two further fixtures derive from it. The tests of the real dialogs and boxes
// register their action before the call that blocks in a modal loop, and that action has to close
// the dialog or the call would not return. The main function sets up the environment before
// QApplication exists, because home folder and locale are read from it.
std::unique_ptr<TextCodec> Codec(const char* charset) {
  auto codec = TextCodec::ForCharset(charset);
  EXPECT_NE(codec, nullptr) << charset;
  return codec;
}

// A file that cannot be opened gives "<missing>" and not an empty string, so an absent file cannot
// pass for an empty listing. The string is built with an explicit length, which keeps zero bytes.
std::string ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Returns void because the ASSERT macros leave the function with a plain return. A failure here
// ends this helper, not the calling test, which goes on with the failure recorded.
void WriteBytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
            static_cast<qint64>(bytes.size()));
}

// Acts on a dialog of type T once it shows; a failure is the test's.
template <typename T>
void WhenShown(std::function<void(T&)> action) {
  // ADD_FAILURE records a failure without returning, so it can be used in a callback that runs
  // outside the test body.
  testsupport::WhenShown<T>(std::move(action), [](const char* what) { ADD_FAILURE() << what; });
}

// A save with the dialog's answer and the error box replaced: the folder the
// files go to, what the dialog was asked, what it answers, what was reported.
class StoreListingTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    // The lambdas capture this and read answer_ when they are called. A test can therefore set
    // answer_ after SetUp and change it between two saves.
    services_.askFileName = [this](QWidget*, const SaveDialogSetup& setup) {
      asked_.push_back(setup);
      return answer_;
    };
    services_.reportError = [this](QWidget*, const QString& message) { errors_ << message; };
    services_.documentsFolder = [this] { return Path(u"").toStdU16String(); };
    latin1_ = Codec("ISO-8859-1");
    // services_ borrows a raw pointer; latin1_ owns the codec and keeps it alive for the whole
    // test.
    services_.codec = latin1_.get();
  }

  // An empty name stands for the folder itself, without a trailing slash. Expectations that need
  // the slash add it themselves.
  QString Path(std::u16string_view name) const {
    return name.empty() ? folder_.path()
                        : folder_.filePath(QString::fromStdU16String(std::u16string(name)));
  }

  // saveName_ goes in and comes back changed after a successful save, so two calls in one test act
  // like two saves in one session.
  bool Store(const std::vector<std::u16string>& lines) {
    return saveListing(nullptr, lines, saveName_, services_);
  }

  QTemporaryDir folder_;
  ExportServices services_;
  std::unique_ptr<TextCodec> latin1_;
  // Without a value the dialog counts as cancelled, which is also the state in which each test
  // starts.
  std::optional<QString> answer_;
  // One entry for each time the dialog was asked for, in order; its size shows how often that
  // happened.
  std::vector<SaveDialogSetup> asked_;
  QStringList errors_;
  std::u16string saveName_;
};

TEST_F(StoreListingTest, FirstSaveStartsInDocumentsAndNextSaveProposesTheSavedFile) {
  // The answer has no extension: "liste" must become "liste.txt" both on disk and in saveName_,
  // and no file named "liste" may appear.
  answer_ = Path(u"liste");
  ASSERT_TRUE(Store({u"a"}));
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0], (SaveDialogSetup{Path(u""), QString()}));
  EXPECT_EQ(QString::fromStdU16String(saveName_), Path(u"liste.txt"));
  EXPECT_EQ(ReadBytes(Path(u"liste.txt")), "a\r\n");
  EXPECT_FALSE(QFile::exists(Path(u"liste")));

  // The same file again: replaced without a question.
  answer_ = Path(u"liste.txt");
  ASSERT_TRUE(Store({u"b", u"c"}));
  ASSERT_EQ(asked_.size(), 2u);
  // The second proposal is the saved path cut after its last slash, so the folder now ends in '/'.
  // On the first save it came from documentsFolder and had none.
  EXPECT_EQ(asked_[1], (SaveDialogSetup{Path(u"") + u'/', QStringLiteral("liste.txt")}));
  EXPECT_EQ(ReadBytes(Path(u"liste.txt")), "b\r\nc\r\n");
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

TEST_F(StoreListingTest, CancellingWritesNothingAndKeepsSaveName) {
  // A name from an earlier save is set first, so that the test would notice if cancelling cleared
  // or replaced it.
  saveName_ = Path(u"alt.txt").toStdU16String();
  answer_ = std::nullopt;
  EXPECT_FALSE(Store({u"a"}));
  EXPECT_EQ(asked_.size(), 1u);
  EXPECT_EQ(QString::fromStdU16String(saveName_), Path(u"alt.txt"));
  EXPECT_TRUE(QDir(Path(u"")).isEmpty());
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(StoreListingTest, MissingFolderShowsTheGermanErrorAndKeepsSaveName) {
  saveName_ = Path(u"alt.txt").toStdU16String();
  // The folder "fehlt" is not created, so creating the file fails with ENOENT. The expected
  // message joins the fixed German text with the system's own text for that error.
  const QString target = Path(u"fehlt/liste.txt");
  answer_ = target;
  EXPECT_FALSE(Store({u"a"}));
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_EQ(errors_[0], QStringLiteral("Datei \"") + target +
                            QStringLiteral("\" kann nicht erstellt werden. ") +
                            QString::fromStdU16String(platform::SystemErrorText(ENOENT)));
  EXPECT_EQ(QString::fromStdU16String(saveName_), Path(u"alt.txt"));
  EXPECT_FALSE(QFile::exists(target));
}

// A file-size limit stands in for a full disk (as root, permissions cannot
// make a write fail): the new listing does not fit, the old one must survive.
TEST_F(StoreListingTest, FailedWriteLeavesTheOldFileIntact) {
  const QString target = Path(u"liste.txt");
  WriteBytes(target, "alte Liste\r\n");
  saveName_ = target.toStdU16String();
  answer_ = target;

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Lowering just the soft limit leaves the hard limit alone, so the old value can be put back
  // without privileges.
  small.rlim_cur = 4096;
  // Writing past the limit raises SIGXFSZ, which would end the process by default. When it is
  // ignored, the write fails with an error that the code under test can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // Each line is 40 characters plus CR LF, so 1000 lines make 42000 bytes, far above the limit of
  // 4096.
  const bool stored = Store(std::vector<std::u16string>(1000, std::u16string(40, u'x')));
  // Limit and handler are restored before any expectation runs. An ASSERT between setting and
  // restoring could return early and leave the rest of the test program under the limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(stored);
  EXPECT_EQ(ReadBytes(target), "alte Liste\r\n");
  // Hidden files are listed too, so a temporary file left beside the target would show up here.
  EXPECT_EQ(QDir(Path(u"")).entryList(QDir::Files | QDir::Hidden), QStringList{"liste.txt"});
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].startsWith(QStringLiteral("Datei \"") + target +
                                    QStringLiteral("\" kann nicht erstellt werden. ")))
      << errors_[0].toStdString();
  EXPECT_EQ(QString::fromStdU16String(saveName_), target);
}

// What the file holds and what the clipboard receives, for one listing.
struct ListingCase {
  const char* name;
  const char* charset;
  std::vector<std::u16string> lines;
  std::string fileBytes;
  // Holds no byte order mark, even where fileBytes begins with one.
  std::u16string clipboardText;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one from StoreListingTest.
class ListingTextTest : public StoreListingTest, public testing::WithParamInterface<ListingCase> {};

TEST_P(ListingTextTest, FileAndClipboardHoldTheSameLines) {
  const ListingCase& c = GetParam();
  auto codec = Codec(c.charset);
  ASSERT_NE(codec, nullptr);
  // Replaces the Latin-1 codec from SetUp. The local codec lives until the end of the test, so the
  // borrowed pointer stays valid for both the save and the copy.
  services_.codec = codec.get();
  answer_ = Path(u"liste.txt");
  ASSERT_TRUE(Store(c.lines));
  EXPECT_EQ(ReadBytes(Path(u"liste.txt")), c.fileBytes);

  // A known text goes in first. Without it the empty listings, which expect an empty clipboard,
  // would pass even if copyListing did nothing.
  QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
  ASSERT_TRUE(copyListing(nullptr, c.lines, services_));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdU16String(c.clipboardText));
  EXPECT_TRUE(errors_.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Listings, ListingTextTest,
    testing::Values(ListingCase{"ThreeLinesEachEndedByCrLf",
                                "ISO-8859-1",
                                {u"/daten", u"", u"  brief.txt"},
                                "/daten\r\n\r\n  brief.txt\r\n",
                                u"/daten\r\n\r\n  brief.txt\r\n"},
                    ListingCase{"EmptyPreviewIsEmpty", "ISO-8859-1", {}, "", u""},
                    ListingCase{
                        "EmptyPreviewInUtf8IsTheMarkAlone", "UTF-8", {}, "\xEF\xBB\xBF", u""},
                    ListingCase{"Utf8KeepsEveryCharacterAfterTheMark",
                                "UTF-8",
                                {u"\u00C4rger", u"\u65E5\u672C.txt"},
                                "\xEF\xBB\xBF\xC3\x84rger\r\n\xE6\x97\xA5\xE6\x9C\xAC.txt\r\n",
                                u"\u00C4rger\r\n\u65E5\u672C.txt\r\n"},
                    ListingCase{"Latin1KeepsUmlauts",
                                "ISO-8859-1",
                                {u"\u00C4rger \u00DF"},
                                "\xC4rger \xDF\r\n",
                                u"\u00C4rger \u00DF\r\n"},
                    ListingCase{"ChineseNameArrivesReplaced",
                                "ISO-8859-1",
                                {u"  \u65E5\u672C.txt  12"},
                                "  ??.txt  12\r\n",
                                u"  ??.txt  12\r\n"}),
    [](const testing::TestParamInfo<ListingCase>& paramInfo) {
      // GoogleTest accepts letters, digits and underscores in such a name, and each must be unique
      // within the suite.
      return std::string(paramInfo.param.name);
    });

// The documents folder when nothing was saved yet: the XDG documents folder
// where user-dirs.dirs names an existing one, else the home folder.
class DocumentsFolderTest : public StoreListingTest {
 protected:
  // The base class fills services_ first; clearing documentsFolder before that call would be
  // undone by it. With no function set, the save has to find the folder itself. The dialog is
  // cancelled because the tests look at the proposal alone.
  void SetUp() override {
    StoreListingTest::SetUp();
    services_.documentsFolder = nullptr;
    home_ = QDir::homePath();
    answer_ = std::nullopt;
  }
  // The tests share one configuration folder, so a file left here would change the result of a
  // later test. Removing a file that does not exist just returns false.
  void TearDown() override { QFile::remove(UserDirsFile()); }
  QString UserDirsFile() const {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs");
  }
  QString home_;
};

TEST_F(DocumentsFolderTest, HomeWithoutUserDirs) {
  Store({u"a"});
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0], (SaveDialogSetup{home_, QString()}));
}

TEST_F(DocumentsFolderTest, XdgDocumentsFolderWhereItExists) {
  ASSERT_TRUE(QDir(home_).mkpath(QStringLiteral("Dokumente")));
  // The file holds the literal text $HOME, while the expected folder is home_ plus "/Dokumente",
  // so this also covers the expansion of the variable.
  WriteBytes(UserDirsFile(), "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  Store({u"a"});
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0], (SaveDialogSetup{home_ + QStringLiteral("/Dokumente"), QString()}));
}

struct SetupCase {
  const char* name;
  std::u16string saveName;
  SaveDialogSetup expected;
};

class SaveDialogSetupTest : public testing::TestWithParam<SetupCase> {};

TEST_P(SaveDialogSetupTest, FolderAndNameFromSaveName) {
  EXPECT_EQ(saveDialogSetupFor(GetParam().saveName, u"/home/u/Dokumente"), GetParam().expected);
}

// The folder runs up to and including the last slash, as "/a.txt" gives "/" and "a.txt". Without a
// slash the documents folder is used and the whole text is the name.
INSTANTIATE_TEST_SUITE_P(
    SaveNames, SaveDialogSetupTest,
    testing::Values(
        SetupCase{"NothingSavedYet", u"", {"/home/u/Dokumente", ""}},
        SetupCase{"FolderAndName", u"/home/u/listen/a.txt", {"/home/u/listen/", "a.txt"}},
        SetupCase{"FileInTheRoot", u"/a.txt", {"/", "a.txt"}},
        SetupCase{"DotsInTheFolder", u"/home/u/.v2/a", {"/home/u/.v2/", "a"}},
        SetupCase{"BareNameStartsInDocuments", u"a.txt", {"/home/u/Dokumente", "a.txt"}}),
    [](const testing::TestParamInfo<SetupCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

struct ExtensionCase {
  const char* name;
  std::u16string path;
  std::u16string expected;
};

class DefaultExtensionTest : public testing::TestWithParam<ExtensionCase> {};

TEST_P(DefaultExtensionTest, AddedOnlyToANameWithoutDot) {
  EXPECT_EQ(withDefaultExtension(GetParam().path), GetParam().expected);
}

// What counts is the part after the last slash. In "/d.x/liste" it is "liste", which has no dot
// and gets ".txt"; "liste." has one and stays. "/d/" has no name at all, and adding the extension
// would invent a file called ".txt".
INSTANTIATE_TEST_SUITE_P(
    Names, DefaultExtensionTest,
    testing::Values(ExtensionCase{"NoExtension", u"/d/liste", u"/d/liste.txt"},
                    ExtensionCase{"OwnExtensionKept", u"/d/liste.csv", u"/d/liste.csv"},
                    ExtensionCase{"TxtKept", u"/d/liste.txt", u"/d/liste.txt"},
                    ExtensionCase{"DotInFolderOnly", u"/d.x/liste", u"/d.x/liste.txt"},
                    ExtensionCase{"TrailingDotKept", u"/d/liste.", u"/d/liste."},
                    ExtensionCase{"FolderLeftAlone", u"/d/", u"/d/"}),
    [](const testing::TestParamInfo<ExtensionCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

// The real save dialog, driven from inside its modal wait.
class SaveDialogTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
  QTemporaryDir folder_;
};

TEST_F(SaveDialogTest, OffersTextFilesAndReplacesWithoutQuestion) {
  QFileDialog::Options options;
  QStringList filters;
  QString suffix;
  QString directory;
  // Starts as the opposite of the expected mode, so the check fails if the action below never
  // runs.
  QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    options = dialog.options();
    filters = dialog.nameFilters();
    suffix = dialog.defaultSuffix();
    directory = dialog.directory().path();
    mode = dialog.acceptMode();
    // Ends the modal loop; showSaveDialog then returns an empty optional.
    dialog.reject();
  });
  EXPECT_EQ(showSaveDialog(nullptr, {folder_.path(), QStringLiteral("liste.txt")}), std::nullopt);
  EXPECT_TRUE(options.testFlag(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(filters, QStringList{QStringLiteral("Text (*.txt)")});
  EXPECT_EQ(suffix, QStringLiteral("txt"));
  EXPECT_EQ(directory, folder_.path());
  EXPECT_EQ(mode, QFileDialog::AcceptSave);
}

// What the user sees: the file type "Text" without its pattern, and with the
// toolkit's German translation the dialog's own texts in German.
TEST_F(SaveDialogTest, ShowsTextAsTheFileTypeAndSpeaksGerman) {
  QTranslator* german =
      installToolkitTranslation(*QCoreApplication::instance(), QLocale(QLocale::German));
  ASSERT_NE(german, nullptr) << "the toolkit's German translation is not installed";
  QString title;
  QString fileType;
  QString acceptText;
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    title = dialog.windowTitle();
    // The object names belong to Qt's own file dialog. If a child is not found, the text stays
    // empty and the expectation fails, instead of a null pointer being used.
    if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
      fileType = types->currentText();
    }
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
      if (QPushButton* accept = buttons->button(QDialogButtonBox::Save)) {
        // The '&' marks the shortcut letter and is not part of the text the user reads.
        acceptText = accept->text().remove(QLatin1Char('&'));
      }
    }
    dialog.reject();
  });
  showSaveDialog(nullptr, {folder_.path(), QString()});
  // The translator is taken out and deleted before the expectations, so that later tests see
  // untranslated dialogs again.
  QCoreApplication::removeTranslator(german);
  delete german;
  EXPECT_EQ(fileType, QStringLiteral("Text"));
  EXPECT_EQ(title, QStringLiteral("Speichern unter"));
  EXPECT_EQ(acceptText, QStringLiteral("Speichern"));
}

TEST_F(SaveDialogTest, TypedNameWithoutExtensionGetsTxt) {
  WhenShown<QFileDialog>([](QFileDialog& dialog) {
    // Typed into the name field as a user does: selectFile() leaves the field
    // alone once it has the focus, which it takes when the dialog is activated.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) {
      ADD_FAILURE() << "the dialog has no name field";
      // A failure has to close the dialog as well, or showSaveDialog would wait for good.
      dialog.reject();
      return;
    }
    name->setText(QStringLiteral("liste"));
    // accept() is protected in QFileDialog, so it is called by name through the meta-object. The
    // direct connection runs it at once, which lets the next line test its effect.
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    if (dialog.isVisible()) {
      ADD_FAILURE() << "the dialog did not take the name";
      dialog.reject();
    }
  });
  EXPECT_EQ(showSaveDialog(nullptr, {folder_.path(), QString()}),
            folder_.filePath(QStringLiteral("liste.txt")));
}

TEST(ExportErrorBoxTest, ShowsTheMessageInTheStandardErrorBox) {
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenShown<QMessageBox>([&](QMessageBox& box) {
    text = box.text();
    icon = box.icon();
    box.accept();
  });
  showExportError(nullptr, QStringLiteral("Datei \"/x\" kann nicht erstellt werden. Grund"));
  EXPECT_EQ(text, QStringLiteral("Datei \"/x\" kann nicht erstellt werden. Grund"));
  EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(AboutBoxTest, ThreeLinesSeparatedByCrLf) {
  const QString about = aboutText();
  const QStringList lines = about.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 3) << about.toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("Scanroll (3.0)"));
  EXPECT_TRUE(lines[1].contains(QStringLiteral("Tovarin-Tools")));
  EXPECT_TRUE(lines[2].contains(u'@'));
  for (const QString& line : lines) {
    EXPECT_FALSE(line.isEmpty());
    // Splitting removed each complete CR LF pair, so a character found here would be a lone CR or
    // LF.
    EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n'));
  }
}

TEST(AboutBoxTest, ShownAsInformationUntilOk) {
  QString text;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenShown<QMessageBox>([&](QMessageBox& box) {
    text = box.text();
    caption = box.windowTitle();
    icon = box.icon();
    box.accept();
  });
  showAboutBox();
  // The text itself uses CR LF, while the box is expected to show plain LF. The replacement works
  // on a copy.
  EXPECT_EQ(text, QString(aboutText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  EXPECT_EQ(caption, QStringLiteral("Informationen"));
  EXPECT_EQ(icon, QMessageBox::Information);
}

}  // namespace
}  // namespace scanroll::ui

// The tests see a home and configuration folder of their own, the C locale's
// messages, whatever the machine has.
int main(int argc, char** argv) {
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  const QByteArray homePath = home.path().toLocal8Bit();
  setenv("HOME", homePath.constData(), 1);
  setenv("XDG_CONFIG_HOME", (homePath + "/.config").constData(), 1);
  // Keeps a value inherited from the calling shell out of the search for the documents folder.
  unsetenv("XDG_DOCUMENTS_DIR");
  setenv("LC_ALL", "C.UTF-8", 1);
  // WriteBytes does not create folders, so the one that holds user-dirs.dirs must exist
  // beforehand.
  QDir(home.path()).mkpath(QStringLiteral(".config"));
  QApplication app(argc, argv);
  // QApplication sets the locale itself while it is constructed, so this call comes after it to
  // have the last word.
  std::setlocale(LC_ALL, "C.UTF-8");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
