// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and copying the listing, the save dialog's set-up, and the about box.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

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
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/SystemError.h"
#include "platform/TextCodec.h"
#include "support/QtFiles.h"
#ifndef _WIN32
#include "support/SharedFolder.h"
#endif
#include "support/WhenShown.h"
#include "ui/Translation.h"
#include "ui/dialogs/AboutBox.h"
#include "ui/dialogs/SaveDialog.h"
#include "ui/export/ListExport.h"
#include "util/PathUtils.h"

namespace scanroll::ui {
namespace {

// A path of the tables below, written with "/", in the system's form.
std::u16string Native(std::u16string path) {
  // The expected paths in the tables use "/", so each slash becomes the delimiter that the code
  // under test splits at; "/d/liste.txt" keeps its shape where that delimiter is "/" already.
  std::replace(path.begin(), path.end(), u'/', util::kPathDelimiter);
  return path;
}
// The same for a QString, needed because SaveDialogSetup keeps its folder as one while the save
// name is a std::u16string.
QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// The system's error for a file in a folder that does not exist.
#ifdef _WIN32
constexpr int kNoSuchFolder = 3;  // ERROR_PATH_NOT_FOUND
#else
// POSIX reports a missing parent folder and a missing file with the same ENOENT, while Windows has
// a code of its own for the folder. The tests pass this number to SystemErrorText() to build the
// reason they expect.
constexpr int kNoSuchFolder = ENOENT;
#endif

using platform::TextCodec;

// Returns null after a recorded failure for an unknown charset. ASSERT_NE cannot be used here,
// since it returns without a value, so a test that goes on to use the codec has to check it again.
std::unique_ptr<TextCodec> Codec(const char* charset) {
  auto codec = TextCodec::ForCharset(charset);
  EXPECT_NE(codec, nullptr) << charset;
  return codec;
}

// A missing file yields a marker text instead of an empty string, so that a comparison tells "not
// written" from "written but empty", as the empty listing needs.
std::string ReadBytes(const QString& path) {
  const std::optional<QByteArray> bytes = testsupport::ReadFileBytes(path);
  return bytes ? bytes->toStdString() : "<missing>";
}

// Its callers are all in blocks left out on Windows, hence maybe_unused. A failed ASSERT_TRUE
// leaves this helper but not the test that called it; the test goes on with the failure recorded.
[[maybe_unused]] void WriteBytes(const QString& path, const std::string& bytes) {
  ASSERT_TRUE(testsupport::WriteFileBytes(path, QByteArray::fromStdString(bytes)));
}

// Acts on a dialog of type T once it shows; a failure is the test's.
template <typename T>
void WhenShown(std::function<void(T&)> action) {
  // Has to be called before the code that opens the dialog: that call blocks in its own event loop
  // until the action closes the dialog. The action therefore has to end with accept() or reject()
  // on each of its paths, or the test hangs.
  testsupport::WhenShown<T>(std::move(action), [](const char* what) { ADD_FAILURE() << what; });
}

// A save with the dialog's answer and the error box replaced: the folder the
// files go to, what the dialog was asked, what it answers, what was reported.
class StoreListingTest : public testing::Test {
 protected:
  // Fills the services with lambdas that capture this fixture. They read its members when called,
  // not now, so a test may change answer_ between two saves and the next save gets the new answer.
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    services_.askFileName = [this](QWidget*, const SaveDialogSetup& setup) {
      asked_.push_back(setup);
      return answer_;
    };
    services_.reportError = [this](QWidget*, const QString& message) { errors_ << message; };
    // The temporary folder plays the documents folder, which keeps a first save out of the real
    // one.
    services_.documentsFolder = [this] { return Path(u"").toStdU16String(); };
    latin1_ = Codec("ISO-8859-1");
    // services_ holds a plain pointer, so latin1_ keeps the codec alive for it. Latin-1 is the
    // default here because each character it knows is one byte, which makes the expected bytes
    // easy to write.
    services_.codec = latin1_.get();
  }

  // In the system's form ("\\" on Windows), as the window keeps saved names.
  QString Path(std::u16string_view name) const {
    // An empty name gives the folder itself, without a separator at its end. That is the form the
    // first save's set-up is compared with; the form derived from a saved name does end in one.
    return QDir::toNativeSeparators(
        name.empty() ? folder_.path()
                     : folder_.filePath(QString::fromStdU16String(std::u16string(name))));
  }

  // saveName_ goes in as the last saved name and comes back changed after a successful save, so
  // two calls in a row behave like two saves from one window. The null is the parent widget.
  bool Store(const std::vector<std::u16string>& lines) {
    return saveListing(nullptr, lines, saveName_, services_);
  }

  // Deleted with its contents when the fixture goes, so each test starts with an empty folder and
  // may count the files in it.
  QTemporaryDir folder_;
  ExportServices services_;
  std::unique_ptr<TextCodec> latin1_;
  // Empty means that the user cancelled the dialog.
  std::optional<QString> answer_;
  std::vector<SaveDialogSetup> asked_;
  QStringList errors_;
  // Full path of the last saved file; empty until a save succeeds, unless a test sets it
  // beforehand.
  std::u16string saveName_;
};

TEST_F(StoreListingTest, FirstSaveStartsInDocumentsAndNextSaveProposesTheSavedFile) {
  // Typed without an extension: the save has to add ".txt" and to remember the completed name, not
  // the typed one.
  answer_ = Path(u"liste");
  ASSERT_TRUE(Store({u"a"}));
  ASSERT_EQ(asked_.size(), 1u);
  // With no saved name yet the folder comes from documentsFolder() as it stands, and no name is
  // proposed.
  EXPECT_EQ(asked_[0], (SaveDialogSetup{Path(u""), QString()}));
  EXPECT_EQ(QString::fromStdU16String(saveName_), Path(u"liste.txt"));
  EXPECT_EQ(ReadBytes(Path(u"liste.txt")), "a\r\n");
  EXPECT_FALSE(QFile::exists(Path(u"liste")));

  // The same file again: replaced without a question.
  answer_ = Path(u"liste.txt");
  ASSERT_TRUE(Store({u"b", u"c"}));
  ASSERT_EQ(asked_.size(), 2u);
  // Now both parts come from saveName_, cut after its last delimiter: "<folder>/liste.txt" becomes
  // "<folder>/" and "liste.txt". The folder therefore has the separator that the first set-up
  // lacked.
  EXPECT_EQ(asked_[1],
            (SaveDialogSetup{Path(u"") + QDir::separator(), QStringLiteral("liste.txt")}));
  EXPECT_EQ(ReadBytes(Path(u"liste.txt")), "b\r\nc\r\n");
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

TEST_F(StoreListingTest, CancellingWritesNothingAndKeepsSaveName) {
  saveName_ = Path(u"alt.txt").toStdU16String();
  answer_ = std::nullopt;
  // A cancelled save returns false like a failed one; the empty errors_ below is what tells the
  // two apart.
  EXPECT_FALSE(Store({u"a"}));
  EXPECT_EQ(asked_.size(), 1u);
  EXPECT_EQ(QString::fromStdU16String(saveName_), Path(u"alt.txt"));
  EXPECT_TRUE(QDir(Path(u"")).isEmpty());
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(StoreListingTest, MissingFolderShowsTheGermanErrorAndKeepsSaveName) {
  saveName_ = Path(u"alt.txt").toStdU16String();
  // Nothing creates "fehlt", so creating the file fails for the folder's sake, and the save must
  // not make the folder itself.
  const QString target = Path(u"fehlt/liste.txt");
  answer_ = target;
  EXPECT_FALSE(Store({u"a"}));
  ASSERT_EQ(errors_.size(), 1);
  // The message names the full target path and then gives the system's own reason, taken from the
  // same function as the product's text so that the wording need not be fixed here.
  EXPECT_EQ(errors_[0], QStringLiteral("Datei \"") + target +
                            QStringLiteral("\" kann nicht erstellt werden. ") +
                            QString::fromStdU16String(platform::SystemErrorText(kNoSuchFolder)));
  EXPECT_EQ(QString::fromStdU16String(saveName_), Path(u"alt.txt"));
  EXPECT_FALSE(QFile::exists(target));
}

#ifndef _WIN32  // a file-size limit (setrlimit) is a POSIX service
// A file-size limit stands in for a full disk (as root, permissions cannot
// make a write fail): the new listing does not fit, the old one must survive.
TEST_F(StoreListingTest, FailedWriteLeavesTheOldFileIntact) {
  const QString target = Path(u"liste.txt");
  WriteBytes(target, "alte Liste\r\n");
  saveName_ = target.toStdU16String();
  answer_ = target;

  // The limit applies to the whole process, the test's own output included. It is therefore kept
  // around the one call and put back before the first expectation can print anything.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Lowers the soft limit alone. The hard limit stays as it was, so that an unprivileged process
  // may raise the soft one again afterwards.
  small.rlim_cur = 4096;
  // By default a write beyond the limit raises SIGXFSZ and ends the process. With the signal
  // ignored the write fails with EFBIG, which is the error path to be tested.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // 1000 lines of 40 characters and CR LF make 42000 bytes in Latin-1, about ten times the 4096
  // allowed. The 12 bytes of the old listing are well within it.
  const bool stored = Store(std::vector<std::u16string>(1000, std::u16string(40, u'x')));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(stored);
  EXPECT_EQ(ReadBytes(target), "alte Liste\r\n");
  // Hidden files are listed too, so that a temporary file left beside the target would show up
  // even if its name began with a dot.
  EXPECT_EQ(QDir(Path(u"")).entryList(QDir::Files | QDir::Hidden), QStringList{"liste.txt"});
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].startsWith(QStringLiteral("Datei \"") + target +
                                    QStringLiteral("\" kann nicht erstellt werden. ")))
      << errors_[0].toStdString();
  EXPECT_EQ(QString::fromStdU16String(saveName_), target);
}
#endif

#ifndef _WIN32  // links owned by another user in a sticky folder are POSIX's
// A save into a shared folder (/tmp) through a link that another user planted
// there is refused as any failed save is; through one's own link it goes on.
TEST_F(StoreListingTest, AnotherUsersLinkInASharedFolderIsNotFollowed) {
  // Giving a link to another user takes root's rights, so without them the test is skipped rather
  // than failed.
  if (!testsupport::CanPlantLinks()) GTEST_SKIP() << testsupport::kPlantingNeedsRoot;
  const QString shared = Path(u"tmp");
  const QString victim = Path(u"wichtig.txt");
  WriteBytes(victim, "wichtig");
  ASSERT_TRUE(testsupport::MakeSharedFolder(shared.toStdString()));
  const QString planted = shared + QStringLiteral("/liste.txt");
  const QString own = shared + QStringLiteral("/eigene.txt");
  // Both links point at the same file and lie in the same folder, so their owner is the one thing
  // that differs between the refused save and the accepted one.
  ASSERT_TRUE(testsupport::MakeLinkOwnedBy(victim.toStdString(), planted.toStdString(),
                                           testsupport::kNobody));
  ASSERT_TRUE(testsupport::MakeLinkOwnedBy(victim.toStdString(), own.toStdString(), geteuid()));

  answer_ = planted;
  EXPECT_FALSE(Store({u"a"}));
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_EQ(errors_[0], QStringLiteral("Datei \"") + planted +
                            QStringLiteral("\" kann nicht erstellt werden. nicht ersetzt: eine "
                                           "Verknüpfung in einem gemeinsamen Verzeichnis, die "
                                           "einem anderen Benutzer gehört"));
  // The refused save must leave the link's target untouched, not just report an error.
  EXPECT_EQ(ReadBytes(victim), "wichtig");
  EXPECT_TRUE(saveName_.empty());
  // Both links are still there and nothing was left beside them. QDir sorts by name by default,
  // which gives the order expected here.
  EXPECT_EQ(
      QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
      (QStringList{"eigene.txt", "liste.txt"}));

  answer_ = own;
  EXPECT_TRUE(Store({u"b"}));
  // The bytes arrive in the file behind the link, so the link was written through and not replaced
  // by a file of its own.
  EXPECT_EQ(ReadBytes(victim), "b\r\n");
  // Still the one error of the refused save; errors_ is not cleared in between.
  EXPECT_EQ(errors_.size(), 1);
}
#endif

// The save dialog's types: what is offered, what is shown first, and what
// the type chosen writes.
class SaveTypesTest : public StoreListingTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first: it makes the folder and the codec and installs an
    // askFileName of its own, which the next statement replaces with one that answers a name
    // together with a type.
    StoreListingTest::SetUp();
    services_.askFileName = [this](QWidget*, const SaveDialogSetup& setup) {
      asked_.push_back(setup);
      return choice_;
    };
  }

  // A listing that makes every type; the CSV comes in two pieces.
  bool Save(std::optional<SaveFileType> asked = std::nullopt) {
    const std::vector<std::u16string> lines{u"==> /daten", u"  a.txt"};
    // The makers stand in the order CSV, PDF, HTML. CSV and HTML push their bytes into a sink,
    // while the PDF is returned whole.
    const SavableListing listing{
        lines,
        [](const listing::ByteSink& write) {
          // The second piece is offered only if the first was taken; a false from the sink ends
          // the making and is passed on to the caller.
          return write("Verzeichnis;Name\r\n") && write("/daten;a.txt\r\n");
        },
        [] { return QByteArray("%PDF-1.4 Seiten"); },
        [](const listing::ByteSink& write) { return write("<!DOCTYPE html>"); }};
    return saveListing(nullptr, listing, saveName_, services_, asked);
  }

  // Empty unless a test sets it, which counts as a cancelled dialog. The proposal tests rely on
  // that to look at the question without writing a file.
  std::optional<SaveChoice> choice_;
};

// One answer of the dialog and the file it must lead to: the typed name may lack an extension,
// while the written one is the name expected on disk.
struct SaveTypeCase {
  const char* name;
  SaveFileType type;
  const char16_t* typed;
  const char16_t* written;  // the file's name
  std::string bytes;
};

// Without this GoogleTest prints a failing case's parameter as raw bytes; the case's name is
// readable.
void PrintTo(const SaveTypeCase& c, std::ostream* os) { *os << c.name; }

class SaveTypeWritesTest : public SaveTypesTest,
                           public testing::WithParamInterface<SaveTypeCase> {};

TEST_P(SaveTypeWritesTest, TheTypeChosenDecidesWhatIsWritten) {
  const SaveTypeCase& c = GetParam();
  choice_ = SaveChoice(Path(c.typed), c.type);
  ASSERT_TRUE(Save());
  ASSERT_EQ(asked_.size(), 1u);
  // All four types are offered because the listing can make each of them. The order is the
  // dialog's own, with HTML before PDF, unlike the order of the makers in the listing.
  EXPECT_EQ(asked_[0].types, (std::vector{SaveFileType::Text, SaveFileType::Csv, SaveFileType::Html,
                                          SaveFileType::Pdf}));
  // Nothing was saved and no type was asked for, so Text is shown first whatever type the case
  // then chooses.
  EXPECT_EQ(asked_[0].type, SaveFileType::Text);
  EXPECT_EQ(ReadBytes(Path(c.written)), c.bytes);
  EXPECT_EQ(QString::fromStdU16String(saveName_), Path(c.written));
  // Exactly one file: neither the bare typed name nor a temporary file is left beside the written
  // one.
  EXPECT_EQ(QDir(Path(u"")).entryList(QDir::Files | QDir::Hidden).size(), 1);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

// An extension is added only to a name without one: "liste" as CSV becomes "liste.csv", but
// "liste.txt" as CSV keeps its name and still holds CSV bytes. The last two cases pin down that
// the chosen type, not the extension, decides the contents.
INSTANTIATE_TEST_SUITE_P(
    Types, SaveTypeWritesTest,
    testing::Values(SaveTypeCase{"TextGetsTxt", SaveFileType::Text, u"liste", u"liste.txt",
                                 "==> /daten\r\n  a.txt\r\n"},
                    SaveTypeCase{"CsvGetsCsv", SaveFileType::Csv, u"liste", u"liste.csv",
                                 "Verzeichnis;Name\r\n/daten;a.txt\r\n"},
                    SaveTypeCase{"PdfGetsPdf", SaveFileType::Pdf, u"liste", u"liste.pdf",
                                 "%PDF-1.4 Seiten"},
                    SaveTypeCase{"HtmlGetsHtml", SaveFileType::Html, u"liste", u"liste.html",
                                 "<!DOCTYPE html>"},
                    SaveTypeCase{"CsvUnderAnotherExtensionIsCsv", SaveFileType::Csv, u"liste.txt",
                                 u"liste.txt", "Verzeichnis;Name\r\n/daten;a.txt\r\n"},
                    SaveTypeCase{"TextUnderCsvExtensionIsText", SaveFileType::Text, u"liste.csv",
                                 u"liste.csv", "==> /daten\r\n  a.txt\r\n"}),
    [](const testing::TestParamInfo<SaveTypeCase>& paramInfo) {
      // GoogleTest makes this part of the test's name, so case names must be unique and consist of
      // letters, digits and underscores.
      return std::string(paramInfo.param.name);
    });

// The last saved name and the type asked for, if any, against the type and file name with which
// the dialog must open.
struct ProposalCase {
  const char* name;
  std::u16string saveName;
  std::optional<SaveFileType> asked;
  SaveFileType shown;
  QString proposed;
};

void PrintTo(const ProposalCase& c, std::ostream* os) { *os << c.name; }

class SaveProposalTest : public SaveTypesTest, public testing::WithParamInterface<ProposalCase> {};

TEST_P(SaveProposalTest, AskedTypeOrTheLastSavedOneIsShownFirst) {
  const ProposalCase& c = GetParam();
  saveName_ = Native(c.saveName);
  // choice_ is left empty, so the dialog is cancelled after its set-up was recorded. The folder
  // "/d" of the cases need not exist, as nothing is written.
  EXPECT_FALSE(Save(c.asked));
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].type, c.shown);
  EXPECT_EQ(asked_[0].fileName, c.proposed);
  // The proposed name may differ from the saved one, as when "liste.txt" is offered as
  // "liste.pdf"; cancelling must not let that proposal replace the saved name.
  EXPECT_EQ(saveName_, Native(c.saveName));
}

// Without an asked type the last extension decides, in any case of letters, so "liste.CSV" shows
// CSV. An asked type swaps the extension of a known type, "liste.txt" to "liste.pdf", but is added
// to a foreign one, "liste.lst" to "liste.lst.csv". With no saved name there is nothing to rename
// and the proposal stays empty.
INSTANTIATE_TEST_SUITE_P(
    Proposals, SaveProposalTest,
    testing::Values(ProposalCase{"NothingSavedYet", u"", std::nullopt, SaveFileType::Text, ""},
                    ProposalCase{"LastSavedText", u"/d/liste.txt", std::nullopt, SaveFileType::Text,
                                 "liste.txt"},
                    ProposalCase{"LastSavedCsv", u"/d/liste.CSV", std::nullopt, SaveFileType::Csv,
                                 "liste.CSV"},
                    ProposalCase{"AskedPdfRenamesTheText", u"/d/liste.txt", SaveFileType::Pdf,
                                 SaveFileType::Pdf, "liste.pdf"},
                    ProposalCase{"AskedCsvAddsToAnotherExtension", u"/d/liste.lst",
                                 SaveFileType::Csv, SaveFileType::Csv, "liste.lst.csv"},
                    ProposalCase{"AskedCsvWithNothingSavedProposesNoName", u"", SaveFileType::Csv,
                                 SaveFileType::Csv, ""}),
    [](const testing::TestParamInfo<ProposalCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

TEST_F(SaveTypesTest, TypesTheListingCannotMakeAreNotOffered) {
  // PDF is both asked for and answered, yet the listing has no maker for it. The type shown and
  // the type written both have to fall back to Text, so the file becomes "liste.txt".
  choice_ = SaveChoice(Path(u"liste"), SaveFileType::Pdf);
  ASSERT_TRUE(saveListing(nullptr, SavableListing{{u"a"}, {}, {}}, saveName_, services_,
                          SaveFileType::Pdf));
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].types, std::vector{SaveFileType::Text});
  EXPECT_EQ(asked_[0].type, SaveFileType::Text);
  EXPECT_EQ(ReadBytes(Path(u"liste.txt")), "a\r\n");
}

// A CSV or PDF that cannot be written: the same error box as a text file,
// the last saved name kept, no file left behind.
TEST_F(SaveTypesTest, CsvAndPdfThatCannotBeWrittenShowTheErrorBox) {
  for (SaveFileType type : {SaveFileType::Csv, SaveFileType::Html, SaveFileType::Pdf}) {
    // The fixture is shared by the three rounds, so the errors are emptied and the saved name is
    // set anew for each of them.
    errors_.clear();
    saveName_ = Path(u"alt.txt").toStdU16String();
    const QString target = Path(u"fehlt/liste");
    choice_ = SaveChoice(target, type);
    EXPECT_FALSE(Save());
    // The message must name the completed file, not the typed one: for CSV that is
    // "fehlt/liste.csv".
    const QString written =
        target + u'.' + QString::fromStdU16String(std::u16string(extensionFor(type)));
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0], QStringLiteral("Datei \"") + written +
                              QStringLiteral("\" kann nicht erstellt werden. ") +
                              QString::fromStdU16String(platform::SystemErrorText(kNoSuchFolder)));
    EXPECT_EQ(QString::fromStdU16String(saveName_), Path(u"alt.txt"));
  }
  EXPECT_TRUE(QDir(Path(u"")).isEmpty());
}

#ifndef _WIN32  // a file-size limit (setrlimit) is a POSIX service
// A CSV that does not fit (a file-size limit stands in for a full disk)
// leaves the old file and says why.
TEST_F(SaveTypesTest, CsvThatFailsHalfWayLeavesTheOldFile) {
  // The name already has its extension, so the save aims at exactly this existing file.
  const QString target = Path(u"liste.csv");
  WriteBytes(target, "alt\r\n");
  choice_ = SaveChoice(target, SaveFileType::Csv);
  const std::vector<std::u16string> lines{u"a"};
  int pieces = 0;
  const SavableListing listing{lines,
                               [&pieces](const listing::ByteSink& write) {
                                 // 1000 pieces of 102 bytes make 102000 bytes, far above the limit
                                 // of 4096 set below, so the sink has to refuse one of them before
                                 // the loop ends. The count shows how far the making came.
                                 for (int i = 0; i < 1000; ++i) {
                                   ++pieces;
                                   if (!write(std::string(100, 'x') + "\r\n")) return false;
                                 }
                                 return true;
                               },
                               {}};
  // Limit and signal are handled as in the text test above: the soft limit alone is lowered, the
  // signal is ignored so that the write returns an error, and both are restored before anything is
  // checked.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool stored = saveListing(nullptr, listing, saveName_, services_);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(stored);
  EXPECT_LT(pieces, 1000);  // the making stopped at the failed write
  EXPECT_EQ(ReadBytes(target), "alt\r\n");
  EXPECT_EQ(QDir(Path(u"")).entryList(QDir::Files | QDir::Hidden), QStringList{"liste.csv"});
  ASSERT_EQ(errors_.size(), 1);
  // Compared to the end, unlike in the text test: the reason of the failed write, EFBIG, has to
  // survive the way through the sink and the maker into the message.
  EXPECT_EQ(errors_[0], QStringLiteral("Datei \"") + target +
                            QStringLiteral("\" kann nicht erstellt werden. ") +
                            QString::fromStdU16String(platform::SystemErrorText(EFBIG)));
  EXPECT_TRUE(saveName_.empty());
}
#endif

// What the file holds and what the clipboard receives, for one listing.
struct ListingCase {
  const char* name;
  const char* charset;
  std::vector<std::u16string> lines;
  std::string fileBytes;
  std::u16string clipboardText;
};

class ListingTextTest : public StoreListingTest, public testing::WithParamInterface<ListingCase> {};

TEST_P(ListingTextTest, FileAndClipboardHoldTheSameLines) {
  const ListingCase& c = GetParam();
  // This codec takes the place of the fixture's Latin-1 one. It belongs to the test body and has
  // to live until both the save and the copy are done, as services_ merely points to it.
  auto codec = Codec(c.charset);
  ASSERT_NE(codec, nullptr);
  services_.codec = codec.get();
  answer_ = Path(u"liste.txt");
  ASSERT_TRUE(Store(c.lines));
  EXPECT_EQ(ReadBytes(Path(u"liste.txt")), c.fileBytes);

  // A known earlier text, so that a copy that did nothing cannot pass. It matters most for the
  // empty listing, which has to clear the clipboard and not leave it alone.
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
      return std::string(paramInfo.param.name);
    });

#ifndef _WIN32  // HOME and user-dirs.dirs: the documents folder of Linux desktops
// The documents folder when nothing was saved yet: the XDG documents folder
// where user-dirs.dirs names an existing one, else the home folder.
class DocumentsFolderTest : public StoreListingTest {
 protected:
  void SetUp() override {
    StoreListingTest::SetUp();
    services_.documentsFolder = nullptr;
    home_ = QDir::homePath();
    answer_ = std::nullopt;
  }
  // The configuration folder is shared by all tests of the process, so a file left here would
  // change the result of HomeWithoutUserDirs, depending on the order of the tests.
  void TearDown() override { QFile::remove(UserDirsFile()); }
  QString UserDirsFile() const {
    // main() points this variable into the temporary home, so the user's own file is neither read
    // nor removed.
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
  // The folder has to be made before the save, because an entry naming a folder that does not
  // exist falls back to the home folder.
  ASSERT_TRUE(QDir(home_).mkpath(QStringLiteral("Dokumente")));
  WriteBytes(UserDirsFile(), "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  Store({u"a"});
  ASSERT_EQ(asked_.size(), 1u);
  // "$HOME" in the entry has to be expanded, and the result carries no separator at its end.
  EXPECT_EQ(asked_[0], (SaveDialogSetup{home_ + QStringLiteral("/Dokumente"), QString()}));
}
#endif

struct SetupCase {
  const char* name;
  std::u16string saveName;
  SaveDialogSetup expected;
};

class SaveDialogSetupTest : public testing::TestWithParam<SetupCase> {};

TEST_P(SaveDialogSetupTest, FolderAndNameFromSaveName) {
  SaveDialogSetup expected = GetParam().expected;
  // The folder alone needs converting; the file name has no delimiter in it.
  expected.folder = Native(expected.folder);
  EXPECT_EQ(saveDialogSetupFor(Native(GetParam().saveName), Native(u"/home/u/Dokumente")),
            expected);
}

// The name is cut after its last delimiter, which stays with the folder: "/a.txt" gives "/" and
// not an empty folder. Dots in the folder play no part. A bare name has no folder to offer, so it
// is paired with the documents folder.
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
  EXPECT_EQ(withDefaultExtension(Native(GetParam().path)), Native(GetParam().expected));
}

// Only the part after the last delimiter is searched for a dot, so "/d.x/liste" still gets ".txt".
// A dot at the very end counts as an extension, and a path that ends in a delimiter has no name to
// complete.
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

#ifndef _WIN32  // on Windows the system's own save dialog opens, which no test can drive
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
  // Starts with the opposite of what is expected, so that the check below fails if the action
  // never ran.
  QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
  // The dialog exists only while showSaveDialog() waits, so its properties are copied out here and
  // compared after the call.
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    options = dialog.options();
    filters = dialog.nameFilters();
    suffix = dialog.defaultSuffix();
    directory = dialog.directory().path();
    mode = dialog.acceptMode();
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
  // The translator acts on the whole application. It is removed and deleted before the
  // expectations, so that the tests that follow see the dialog untranslated.
  QTranslator* german =
      installToolkitTranslation(*QCoreApplication::instance(), QLocale(QLocale::German),
                                translationsFolder(QStringLiteral(SCANROLL_BUILD_DATADIR)));
  ASSERT_NE(german, nullptr) << "the toolkit's German translation is not installed";
  QString title;
  QString fileType;
  QString acceptText;
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    title = dialog.windowTitle();
    // The child names here and below are Qt's own, given inside its non-native file dialog. If the
    // lookup fails the text stays empty and the comparison after the call reports it.
    if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
      fileType = types->currentText();
    }
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
      if (QPushButton* accept = buttons->button(QDialogButtonBox::Save)) {
        // The "&" marks the shortcut letter and is not shown to the user as such, so it is taken
        // out before comparing.
        acceptText = accept->text().remove(QLatin1Char('&'));
      }
    }
    dialog.reject();
  });
  showSaveDialog(nullptr, {folder_.path(), QString()});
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
    // Closing the dialog on this path as well matters: returning with it open would leave
    // showSaveDialog() waiting forever.
    if (name == nullptr) {
      ADD_FAILURE() << "the dialog has no name field";
      dialog.reject();
      return;
    }
    name->setText(QStringLiteral("liste"));
    // accept() is protected in QFileDialog, so it is called by name as a slot. The direct
    // connection runs it at once, which lets the next line see whether the dialog closed.
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    // A dialog that refuses the name stays open; it is rejected here so that the test fails
    // instead of hanging.
    if (dialog.isVisible()) {
      ADD_FAILURE() << "the dialog did not take the name";
      dialog.reject();
    }
  });
  EXPECT_EQ(showSaveDialog(nullptr, {folder_.path(), QString()}),
            folder_.filePath(QStringLiteral("liste.txt")));
}

TEST_F(SaveDialogTest, OffersTheTypesAndAnswersWithTheOneChosen) {
  QStringList filters;
  QString first;
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    filters = dialog.nameFilters();
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (types == nullptr || name == nullptr) {
      ADD_FAILURE() << "the dialog has no type list or no name field";
      dialog.reject();
      return;
    }
    // Read before the key press, which changes the selection.
    first = types->currentText();
    // The user goes from CSV to PDF and types a name without extension.
    QTest::keyClick(types, Qt::Key_Down);
    // The extension has to follow the type selected at the time of accepting: opened on CSV and
    // moved one entry down to PDF, "liste" is answered as "liste.pdf".
    name->setText(QStringLiteral("liste"));
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    if (dialog.isVisible()) {
      ADD_FAILURE() << "the dialog did not take the name";
      dialog.reject();
    }
  });
  // The folder, no proposed name, the type shown first and the types offered. CSV is second in the
  // list, so the test also shows that the first type shown need not be the first one offered.
  const SaveDialogSetup setup{folder_.path(),
                              QString(),
                              SaveFileType::Csv,
                              {SaveFileType::Text, SaveFileType::Csv, SaveFileType::Pdf}};
  EXPECT_EQ(showSaveDialog(nullptr, setup),
            SaveChoice(folder_.filePath(QStringLiteral("liste.pdf")), SaveFileType::Pdf));
  EXPECT_EQ(filters, (QStringList{QStringLiteral("Text (*.txt)"), QStringLiteral("CSV (*.csv)"),
                                  QStringLiteral("PDF (*.pdf)")}));
  EXPECT_EQ(first, QStringLiteral("CSV"));
}
#endif

TEST(ExportErrorBoxTest, ShowsTheMessageInTheStandardErrorBox) {
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Registered before the box opens, because showExportError() does not return until the box is
  // closed by the accept() in here.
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
  // Exactly three parts also means that no CR LF follows the last line, as that would give an
  // empty fourth.
  const QStringList lines = about.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 3) << about.toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("Scanroll (3.0)"));
  EXPECT_TRUE(lines[1].contains(QStringLiteral("Tovarin-Tools")));
  EXPECT_TRUE(lines[2].contains(u'@'));
  for (const QString& line : lines) {
    EXPECT_FALSE(line.isEmpty());
    // Splitting took out the CR LF pairs, so a CR or LF still found in a line would be a lone one.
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
  // The box is given LF where the text itself has CR LF. The text is copied first because
  // replace() changes the string it is called on.
  EXPECT_EQ(text, QString(aboutText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  EXPECT_EQ(caption, QStringLiteral("Informationen"));
  EXPECT_EQ(icon, QMessageBox::Information);
}

}  // namespace
}  // namespace scanroll::ui

// The tests see a home and configuration folder of their own, the C locale's
// messages, whatever the machine has.
int main(int argc, char** argv) {
  // Declared before the application, so it is destroyed after it and the folder outlives
  // everything that may still use it.
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  const QByteArray homePath = home.path().toLocal8Bit();
  // The environment has to be complete before QApplication is made, since Qt and the C library may
  // read it from then on.
  qputenv("HOME", homePath);
  qputenv("XDG_CONFIG_HOME", homePath + "/.config");
  // A value inherited from the machine could otherwise compete with the folder named in
  // user-dirs.dirs.
  qunsetenv("XDG_DOCUMENTS_DIR");
  qputenv("LC_ALL", "C.UTF-8");
  // The tests write user-dirs.dirs straight into this folder without creating it.
  QDir(home.path()).mkpath(QStringLiteral(".config"));
  QApplication app(argc, argv);
  // On Unix the QApplication constructor sets the process locale from the environment, so the
  // locale is fixed after it; the expected system messages depend on it.
  std::setlocale(LC_ALL, "C.UTF-8");
  // Qt has already taken its own options out of argv; GoogleTest now takes its flags from what is
  // left.
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
