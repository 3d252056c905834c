// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built scanroll-list on small trees in a temporary folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RunLister.h"
#include "support/SharedFolder.h"
#include "support/ThreadSignals.h"

namespace {

namespace fs = std::filesystem;

// Each test builds a small tree below a temporary folder, starts the lister as a child process
// through the fixture, and compares exit code, standard output and standard error with exact
// texts. The fixture holds the folders that a test shares with its child: the tree to list, and
// the folder above it, where output files, captured streams and leftovers can be seen. Two
// parameterised fixtures build on it, one for signals that arrive while the output file is being
// written, one for failures that must end in a single message line. Tests that stop the lister
// hand over a callback, which acts on the child while it is held at its temporary file.
constexpr const char* kBom = "\xEF\xBB\xBF";

// Holding the lister at its temporary file takes its test hook, which only a
// build with SCANROLL_TEST_HOOKS compiles in.
constexpr bool kTestHooks = SCANROLL_TEST_HOOKS != 0;
// The tests that need the lister held skip themselves with this text, since a lister without the
// hook would run through before any signal could reach it.
constexpr const char* kNoTestHooks = "scanroll-list was built without SCANROLL_TEST_HOOKS";

using scanroll::testsupport::TempFolder;
using RunResult = scanroll::testsupport::ListerResult;

// Replaces every "\n" by CR LF: the line end of a saved listing.
std::string CrLf(const std::string& text) {
  // "a\nb" becomes "a\r\nb", so the expected listings can be written with plain line feeds. The
  // text passed in must not hold CR LF already, or it would get a second CR.
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The names in `folder`, sorted.
std::vector<std::string> Names(const fs::path& folder) {
  // A directory iterator returns its entries in no defined order, so the sort is what lets callers
  // compare the result with a fixed list. Hidden entries are included, which is how a leftover
  // temporary file would show up.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The members are initialised in the order they are declared: base_ is read from temp_ and root_
// is built from base_, so temp_ has to stay first. It is also destroyed last.
class ListerEndToEndTest : public testing::Test {
 protected:
  // Both folders exist before a test body starts, and the tests that check for leftovers expect
  // "daten" and "home" in every list of the base folder's names.
  void SetUp() override {
    fs::create_directory(root_);
    fs::create_directory(base_ / "home");
  }

  // A file of `size` bytes (sparse), written at `time` (seconds since 1970, UTC).
  static void MakeFile(const fs::path& p, off_t size, time_t time = 1703441109) {
    // The assertions in here leave only this helper when they fail, not the calling test, which
    // goes on with the file missing or incomplete.
    const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << p;
    // Setting the length without writing data gives files such as the one of 1,048,576 bytes at
    // hardly any cost.
    ASSERT_EQ(ftruncate(fd, size), 0);
    // Access and modification time get the same value, and they are set after the length because
    // changing the length updates the modification time. The default 1703441109 is 24 December
    // 2023, 18:05:09 UTC, the date that the column test expects.
    const timespec times[2] = {{time, 0}, {time, 0}};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
  }

  // root: a.txt (0 bytes), b.txt (1234 bytes), sub/c.doc, sub/deep/d.txt
  void MakeTree() {
    // Three folder levels with four files: enough to show the indentation growing, and to tell a
    // walk limited to the first level of subfolders from a full one. The sizes 0, 7, 1234 and
    // 1048576 have different numbers of digits, so a misaligned size column is visible.
    MakeFile(root_ / "a.txt", 0);
    MakeFile(root_ / "b.txt", 1234);
    fs::create_directories(root_ / "sub" / "deep");
    MakeFile(root_ / "sub" / "c.doc", 1048576);
    MakeFile(root_ / "sub" / "deep" / "d.txt", 7);
  }

  // Besides real variables such as LC_ALL, the tests use `env` for conditions of the run:
  // UNPRIVILEGED, FSIZE, IGNORE and STDOUT. `whileStopped` receives the child's process id while
  // the lister is held; the result's `stopped` tells whether that happened.
  RunResult Lister(std::vector<std::string> args, std::map<std::string, std::string> env = {},
                   const fs::path& cwd = {}, const std::function<void(pid_t)>& whileStopped = {}) {
    return scanroll::testsupport::RunLister(temp_, std::move(args), std::move(env), cwd,
                                            whileStopped);
  }

  std::string Root() const { return root_.string(); }

  TempFolder temp_;
  const fs::path base_ = temp_.Path();
  const fs::path root_ = base_ / "daten";
};

// Pins the defaults that the other tests switch off one by one: byte order mark, CR LF, headers,
// and one more blank of indentation per level. A root file starts after two blanks, one in "sub"
// after three, one in "sub/deep" after four. Names are padded as well: "a.txt" is followed by 14
// blanks.
TEST_F(ListerEndToEndTest, DefaultListingIsTheSavedFileOfAFreshSettingsFile) {
  MakeTree();
  const RunResult r = Lister({Root()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, kBom + CrLf("==> " + Root() +
                               "\n"
                               "  a.txt              \n"
                               "  b.txt              \n"
                               "\n"
                               " ==> " +
                               Root() +
                               "/sub\n"
                               "   c.doc              \n"
                               "\n"
                               "  ==> " +
                               Root() +
                               "/sub/deep\n"
                               "    d.txt              \n"));
  // The root counts as a searched folder too, hence three. The summary goes to standard error, so
  // it does not mix with a listing sent to a pipe.
  EXPECT_EQ(r.err, "3 Verzeichnisse durchsucht\n4 Dateien gefunden\n");
}

TEST_F(ListerEndToEndTest, AllColumnsWithSizesInBytes) {
  MakeTree();
  fs::permissions(root_ / "a.txt", fs::perms(0444));
  // Level 0 still enters the folders directly below the root but nothing deeper: "sub" is listed
  // and "sub/deep" is not. With --no-indent the header of "sub" starts in the same column as the
  // root's.
  const RunResult r = Lister({"--size", "--size-unit=bytes", "--date=21", "--attr=5", "--no-indent",
                              "-L", "0", "--lf", Root()});
  // Stops here if the run failed, and shows the lister's own message instead of a long difference
  // between two listings.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // C.UTF-8: no thousands separator, dates as %m/%d/%y.
  EXPECT_EQ(r.out, "==> " + Root() +
                       "\n"
                       "  a.txt                     0   12/24/23 18:05:09  r---\n"
                       "  b.txt                  1234   12/24/23 18:05:09  ----\n"
                       "\n"
                       "==> " +
                       Root() +
                       "/sub\n"
                       "  c.doc               1048576   12/24/23 18:05:09  ----\n");
}

// 1234 / 1024 is 1.205..., shown with two decimals as 1.21 KiB. Without the name column the size
// follows the two leading blanks directly.
TEST_F(ListerEndToEndTest, BinarySizesAreTheDefaultUnit) {
  MakeFile(root_ / "b.txt", 1234);
  const RunResult r = Lister({"--size", "--no-name", "--lf", "-q", Root()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "==> " + Root() + "\n  1.21 KiB \n");
}

TEST_F(ListerEndToEndTest, NamedFilesModeListsTheFolderAsTheFileListControlDoes) {
  MakeTree();
  MakeFile(root_ / ".versteckt", 1);
  // Overlapping patterns list a file twice in the control; the listing keeps one.
  const RunResult r = Lister({"-R", "--mask=*.txt;*.*", "--lf", Root()});
  // Both visible files match "*.txt" as well as "*.*", yet each appears once and the count is 2,
  // not 4. The hidden file matches "*.*" too but stays out, and this mode writes no folder header.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "  a.txt              \n  b.txt              \n");
  EXPECT_EQ(r.err, "1 Verzeichnisse durchsucht\n2 Dateien gefunden\n");
}

// Four names are asked for and two are listed: "fehlt.txt" does not exist and "sub" is a folder,
// and both drop out without a message or an error code. The output is sorted and does not follow
// the order of the options.
TEST_F(ListerEndToEndTest, SelectedFilesAreLookedUpEvenWhenTheControlDoesNotListThem) {
  MakeTree();
  MakeFile(root_ / ".versteckt", 1);
  // The selection takes precedence over the tree walk; the hidden file is not
  // in the control's list, but the lookup of a selected file admits it.
  const RunResult r = Lister({"--select=b.txt", "--select=.versteckt", "--select=fehlt.txt",
                              "--select=sub", "--lf", Root()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "  .versteckt         \n  b.txt              \n");
  EXPECT_EQ(r.err, "1 Verzeichnisse durchsucht\n2 Dateien gefunden\n");
}

// Although -R is given as well, the whole tree is walked, so -d decides the mode. Each of the
// three folders is counted once as searched and once as found.
TEST_F(ListerEndToEndTest, FoldersOnlyGivesTheHeadersAndCountsFoldersTwice) {
  MakeTree();
  const RunResult r = Lister({"-d", "-R", "--lf", Root()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "==> " + Root() +
                       "\n"
                       " ==> " +
                       Root() +
                       "/sub\n"
                       "  ==> " +
                       Root() + "/sub/deep\n");
  EXPECT_EQ(r.err, "3 Verzeichnisse durchsucht\n3 Dateien gefunden\n");
}

// The root holds no file of its own, so it gets no header, yet ".git" keeps the indentation of its
// level: one blank before the header and three before the file.
TEST_F(ListerEndToEndTest, HiddenFoldersAreEnteredOnlyWhenAdmitted) {
  fs::create_directory(root_ / ".git");
  MakeFile(root_ / ".git" / "config", 1);
  const RunResult without = Lister({"--lf", "-q", Root()});
  EXPECT_EQ(without.out, "");
  const RunResult with = Lister({"-H", "--lf", "-q", Root()});
  EXPECT_EQ(with.out, " ==> " + Root() + "/.git\n   config             \n");
}

// An excluded folder is neither entered nor counted: the two folders are the root and "sub", since
// "sub/deep" lies below level 0. The three files are a.txt, b.txt and c.doc.
TEST_F(ListerEndToEndTest, ExcludedFoldersAndFilesAreLeftOut) {
  MakeTree();
  fs::create_directories(root_ / "node_modules" / "pkg");
  MakeFile(root_ / "node_modules" / "pkg" / "index.js", 1);
  MakeFile(root_ / "sub" / "c.tmp", 1);
  const RunResult r =
      Lister({"--exclude=node_modules", "--exclude=*.tmp", "-L", "0", "--lf", Root()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "==> " + Root() + "\n  a.txt              \n  b.txt              \n\n ==> " +
                       Root() + "/sub\n   c.doc              \n");
  // In the mask of the second run "!b*" stands alone and takes b.txt out of an otherwise full
  // list, so a mask made of an exclusion only still admits the other files.
  EXPECT_EQ(r.err, "2 Verzeichnisse durchsucht\n3 Dateien gefunden\n");
  // The file list control's mode uses the same rule.
  EXPECT_EQ(Lister({"-R", "-m", "!b*", "--lf", "-q", Root()}).out, "  a.txt              \n");
}

// Like ls and find: one line per folder that cannot be read, the reason in
// the messages' locale, the listing written all the same. As nobody, so that
// the locked folders are locked for the lister too: RunLister runs a copy of
// the lister in a folder that nobody can reach, wherever the clone lies.
TEST_F(ListerEndToEndTest, UnreadableFoldersAreReportedOnePerLine) {
  MakeTree();
  fs::create_directories(root_ / "zu" / "innen");
  fs::create_directories(root_ / "auch zu");
  // The temporary folder has to be passable for other users, or the unprivileged lister would fail
  // at the root already instead of at the two locked folders.
  fs::permissions(base_, fs::perms(0755));
  fs::permissions(root_ / "zu", fs::perms(0));
  fs::permissions(root_ / "auch zu", fs::perms(0));
  const RunResult r = Lister({"--lf", "-L", "0", Root()}, {{"UNPRIVILEGED", "1"}});
  const RunResult quiet = Lister({"--lf", "-q", "-L", "0", Root()}, {{"UNPRIVILEGED", "1"}});
  // Access is given back before the first assertion that can leave the test, so that the folders
  // can be entered again, for the clean-up too, whatever the comparisons find.
  fs::permissions(root_ / "zu", fs::perms(0755));
  fs::permissions(root_ / "auch zu", fs::perms(0755));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "==> " + Root() + "\n  a.txt              \n  b.txt              \n\n ==> " +
                       Root() + "/sub\n   c.doc              \n");
  // In the order of the walk's folder tree; the C locale's reason.
  const std::string first = "scanroll-list: " + Root() + "/auch zu: Permission denied\n";
  const std::string second = "scanroll-list: " + Root() + "/zu: Permission denied\n";
  // Either order of the two lines passes. The locked folders count as searched, which makes four
  // with the root and "sub"; "innen" is never seen. The exit code stays 0, and -q silences these
  // lines together with the summary.
  EXPECT_TRUE(r.err == first + second + "4 Verzeichnisse durchsucht\n3 Dateien gefunden\n" ||
              r.err == second + first + "4 Verzeichnisse durchsucht\n3 Dateien gefunden\n")
      << r.err;
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.out, r.out);
}

// A name with an escape sequence and a line break would colour the terminal
// and forge a message line of its own; every message shows the control
// characters of its paths as "?", as the listing does.
TEST_F(ListerEndToEndTest, MessagesShowControlCharactersOfPathsAsQuestionMarks) {
  // Escape, line feed and tab each become one "?", while the printable rest of the sequence,
  // "[31m", stays. The name then goes through three different messages: an unreadable folder
  // during the walk, a missing start folder, and an output file that cannot be created.
  const std::string name = "\x1b[31mRED\nfake line\t";
  const std::string shown = "?[31mRED?fake line?";
  MakeFile(root_ / "a.txt", 0);
  fs::create_directories(root_ / name / "innen");
  fs::permissions(base_, fs::perms(0755));
  fs::permissions(root_ / name, fs::perms(0));
  const RunResult unreadable = Lister({"--lf", "-L", "0", Root()}, {{"UNPRIVILEGED", "1"}});
  fs::permissions(root_ / name, fs::perms(0755));
  EXPECT_EQ(unreadable.exitCode, 0) << unreadable.err;
  EXPECT_EQ(unreadable.err, "scanroll-list: " + Root() + "/" + shown +
                                ": Permission denied\n2 Verzeichnisse durchsucht\n1 Dateien "
                                "gefunden\n");

  const RunResult missing = Lister({Root() + "/fehlt" + name});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "scanroll-list: Verzeichnis \"" + Root() + "/fehlt" + shown +
                             "\" kann nicht gelesen werden: No such file or directory\n");

  const RunResult output = Lister({"-o", Root() + "/fehlt" + name + "/liste.txt", Root()});
  EXPECT_EQ(output.exitCode, 1);
  EXPECT_EQ(output.err, "scanroll-list: Datei \"" + Root() + "/fehlt" + shown +
                            "/liste.txt\" kann nicht erstellt werden. No such file or directory\n");
}

// The header is checked against the absolute path, so the doubled slash, both "." components and
// the trailing slash of the argument must all be gone.
TEST_F(ListerEndToEndTest, RelativeFolderIsShownAbsoluteAndNormalised) {
  MakeFile(root_ / "a.txt", 0);
  const RunResult r = Lister({"--lf", "-q", ".//daten/./"}, {}, base_);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "==> " + Root() + "\n  a.txt              \n");
}

TEST_F(ListerEndToEndTest, CurrentFolderIsTheDefault) {
  MakeFile(root_ / "a.txt", 0);
  const RunResult r = Lister({"--lf", "-q"}, {}, root_);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "==> " + Root() + "\n  a.txt              \n");
}

// The byte order mark belongs to the CR LF form. With --lf it is dropped, which is why the tests
// using --lf compare without kBom.
TEST_F(ListerEndToEndTest, EmptyListingIsTheByteOrderMarkAloneOrNothing) {
  EXPECT_EQ(Lister({"-q", Root()}).out, kBom);
  EXPECT_EQ(Lister({"-q", "--lf", Root()}).out, "");
}

// Only the byte order mark depends on the character set; the lines still end in CR LF.
TEST_F(ListerEndToEndTest, LegacyCharacterSetHasNoByteOrderMark) {
  MakeFile(root_ / "a.txt", 0);
  const RunResult r = Lister({"-R", "-q", Root()}, {{"LC_ALL", "C"}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "  a.txt              \r\n");
}

// The name has nine characters but ten bytes in UTF-8. The two blanks behind it show that the
// column is filled by characters; counting bytes would leave one.
TEST_F(ListerEndToEndTest, UmlautsAreWrittenInUtf8) {
  MakeFile(root_ / "\xC3\xA4rger.txt", 0);
  const RunResult r = Lister({"-R", "-q", "--lf", "--name=12", Root()});
  EXPECT_EQ(r.out, "  \xC3\xA4rger.txt  \n");
}

TEST_F(ListerEndToEndTest, OutputFileHoldsTheSameBytesAsStandardOutput) {
  MakeTree();
  const fs::path target = base_ / "liste.txt";
  const RunResult toFile = Lister({"-o", target.string(), Root()});
  ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(toFile.err, "3 Verzeichnisse durchsucht\n4 Dateien gefunden\n");
  // The second run writes the same tree to standard output, so the byte order mark and the CR LF
  // line ends are compared too.
  EXPECT_EQ(temp_.ReadFile("liste.txt"), Lister({Root()}).out);
}

// As everywhere on the command line, "-" is standard output, not a file.
TEST_F(ListerEndToEndTest, DashOutputIsStandardOutput) {
  MakeTree();
  // The run starts in the base folder, so a file wrongly named "-" would appear there and the last
  // check would find it.
  const RunResult r = Lister({"-o", "-", Root()}, {}, base_);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, Lister({Root()}).out);
  EXPECT_FALSE(fs::exists(base_ / "-"));
}

TEST_F(ListerEndToEndTest, OutputFileIsReplacedWhole) {
  MakeFile(root_ / "a.txt", 0);
  const fs::path target = base_ / "liste.txt";
  // The old content is far longer than the new listing, so writing over it without cutting it off
  // would leave a tail of "x" in the result.
  std::ofstream(target) << std::string(10000, 'x');
  ASSERT_EQ(Lister({"--output=" + target.string(), "--lf", "-R", Root()}).exitCode, 0);
  EXPECT_EQ(temp_.ReadFile("liste.txt"), "  a.txt              \n");
}

// The temporary file lies beside the target under a name that begins with a dot, here inside the
// folder being listed, and -H asks for hidden entries. Neither it nor the new liste.txt may appear
// in the listing.
TEST_F(ListerEndToEndTest, OutputInsideTheListedTreeShowsNoTemporaryFile) {
  MakeFile(root_ / "a.txt", 0);
  const fs::path target = root_ / "liste.txt";
  ASSERT_EQ(Lister({"-H", "-R", "--lf", "-q", "-o", target.string(), Root()}).exitCode, 0);
  EXPECT_EQ(temp_.ReadFile("daten/liste.txt"), "  a.txt              \n");
}

// Renaming a new file over an old one needs write permission on the folder only, so a read-only
// target would not stop it by itself. The lister has to respect the file's own mode, and both
// content and mode must come through unchanged.
TEST_F(ListerEndToEndTest, ReadOnlyOutputFileIsKept) {
  MakeFile(root_ / "a.txt", 0);
  const fs::path target = base_ / "liste.txt";
  std::ofstream(target) << "alte Liste";
  fs::permissions(target, fs::perms(0444));
  const RunResult r = Lister({"-o", target.string(), Root()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "scanroll-list: Datei \"" + target.string() +
                       "\" kann nicht erstellt werden. Permission denied\n");
  EXPECT_EQ(temp_.ReadFile("liste.txt"), "alte Liste");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0444));
}

// -o into a shared folder (/tmp) where another user planted a link to a file
// of ours: refused in one line naming the link, nothing written; a link of
// our own there is followed.
TEST_F(ListerEndToEndTest, OutputThroughAnotherUsersLinkInASharedFolderIsRefused) {
  using namespace scanroll::testsupport;
  // Giving a link to another user takes root, so the test is skipped for ordinary users.
  if (!CanPlantLinks()) GTEST_SKIP() << kPlantingNeedsRoot;
  MakeFile(root_ / "a.txt", 0);
  const fs::path shared = base_ / "tmp";
  const fs::path victim = base_ / "home" / "wichtig.txt";
  std::ofstream(victim) << "wichtig";
  ASSERT_TRUE(MakeSharedFolder(shared));
  ASSERT_TRUE(MakeLinkOwnedBy(victim, shared / "liste.txt", kNobody));
  ASSERT_TRUE(MakeLinkOwnedBy(victim, shared / "eigene.txt", geteuid()));
  const std::string planted = (shared / "liste.txt").string();

  const struct {
    const char* locale;
    const char* reason;
  } languages[] = {
      {"C.UTF-8",
       "nicht ersetzt: eine Verknüpfung in einem gemeinsamen Verzeichnis, die einem anderen "
       "Benutzer gehört"},
      {"en_US.UTF-8", "not replaced: a link in a shared folder that belongs to another user"}};
  // The refusal must hold in both languages. The name lists after the loop show that no temporary
  // file was left, neither beside the link nor beside the file it points to.
  for (const auto& language : languages) {
    const RunResult r = Lister({"-o", planted, Root()}, {{"LC_ALL", language.locale}});
    EXPECT_EQ(r.exitCode, 1) << language.locale;
    EXPECT_EQ(r.err, "scanroll-list: " + planted + ": " + language.reason + "\n");
  }
  EXPECT_EQ(temp_.ReadFile("home/wichtig.txt"), "wichtig");
  EXPECT_EQ(Names(shared), (std::vector<std::string>{"eigene.txt", "liste.txt"}));
  EXPECT_EQ(Names(base_ / "home"), std::vector<std::string>{"wichtig.txt"});

  // Here the link belongs to the user who runs the lister. The file behind it gets the new content
  // and the link itself stays a link, so the output replaces the link's target and not the link.
  const RunResult own =
      Lister({"-q", "--lf", "-R", "-o", (shared / "eigene.txt").string(), Root()});
  EXPECT_EQ(own.exitCode, 0) << own.err;
  EXPECT_EQ(temp_.ReadFile("home/wichtig.txt"), "  a.txt              \n");
  EXPECT_TRUE(fs::is_symlink(shared / "eigene.txt"));
}

TEST_F(ListerEndToEndTest, FileSizeLimitIsAWriteErrorThatKeepsTheOldOutput) {
  // Enough lines that the listing outgrows the limit while it is written.
  for (int i = 0; i < 200; ++i) MakeFile(root_ / ("datei" + std::to_string(i)), 0);
  const fs::path target = base_ / "liste.txt";
  std::ofstream(target) << "alte Liste";
  const RunResult r = Lister({"-q", "-o", target.string(), Root()}, {{"FSIZE", "1024"}});
  // Passing the limit raises SIGXFSZ, whose default action ends the process. An exit code of 1
  // with a message therefore requires that the signal is not left at its default and that the
  // failed write is noticed.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "scanroll-list: Datei \"" + target.string() +
                       "\" kann nicht geschrieben werden: File too large\n");
  EXPECT_EQ(temp_.ReadFile("liste.txt"), "alte Liste");
  // Beside the two folders and the captured streams only the old output may remain; an unfinished
  // temporary file would be an extra name here.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(base_)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"daten", "home", "liste.txt", "stderr", "stdout"}));

  const RunResult toStdout = Lister({"-q", Root()}, {{"FSIZE", "1024"}});
  EXPECT_EQ(toStdout.exitCode, 1);
  EXPECT_EQ(toStdout.err,
            "scanroll-list: Standardausgabe kann nicht geschrieben werden: File too large\n");
}

// One signal together with the state of the output file before the run, since the clean-up must
// neither harm an old file nor leave a new one behind.
struct InterruptCase {
  const char* name;
  int signal;
  const char* old;  // what the output file held before, nullptr: it did not exist
};

// GoogleTest finds this overload through the argument's type and prints the case's name in place
// of the raw bytes of the struct.
void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

// Inherits the folders and helpers of the end-to-end fixture and adds the parameter, so the TEST_P
// bodies read like the other tests.
class ListerInterruptTest : public ListerEndToEndTest,
                            public testing::WithParamInterface<InterruptCase> {};

// At eight jobs, with enough files that the layout's threads are at work
// when the lister stops at its temporary file (more chunks of 1,024 entries
// than the threads make ahead of the one written): each of them blocks the
// signal, so that the main thread, whose cleanup knows the file, handles it.
TEST_P(ListerInterruptTest, SignalWhileWritingLeavesNoTemporaryFileAndEndsByThatSignal) {
  if (!kTestHooks) GTEST_SKIP() << kNoTestHooks;
  MakeTree();
  fs::create_directory(root_ / "viele");
  // 13,000 files are 12.7 chunks of 1,024 entries, so 13 chunks for this folder alone.
  for (int i = 0; i < 13000; ++i) MakeFile(root_ / "viele" / ("f" + std::to_string(i)), 0);
  const fs::path target = base_ / "liste.txt";
  if (GetParam().old) std::ofstream(target) << GetParam().old;
  std::vector<std::string> atStop;
  std::size_t workers = 0;
  const RunResult r =
      Lister({"--jobs=8", "--name=99", "-o", target.string(), Root()}, {}, {}, [&](pid_t pid) {
        // The names are taken while the lister is held, because the temporary file exists only
        // then; they are checked after the run.
        atStop = Names(base_);
        for (const pid_t thread : scanroll::testsupport::ThreadsOf(pid)) {
          if (thread == pid) continue;
          ++workers;
          EXPECT_NE(scanroll::testsupport::BlocksTerminationSignals(thread, pid), false) << thread;
        }
        // The signal goes to the whole process, so the kernel may deliver it to any thread that
        // does not block it. That is why the other threads were examined first.
        kill(pid, GetParam().signal);
      });
  ASSERT_TRUE(r.stopped) << r.err;
  // Without this the checks in the callback would pass unnoticed if no other thread had been
  // running.
  EXPECT_GT(workers, 0u);
  // Temporary file, "daten", "home", "stderr" and "stdout" make five names, and an old liste.txt
  // makes six. A dot sorts before the letters, so the temporary file comes first.
  ASSERT_EQ(atStop.size(), GetParam().old ? 6u : 5u);
  EXPECT_EQ(atStop.front().rfind(".liste.txt.tmp", 0), 0u) << atStop.front();

  // The process must end by the signal itself and not with an ordinary exit code, so that a
  // calling shell can tell an interruption from a failure.
  EXPECT_EQ(r.signal, GetParam().signal) << r.exitCode << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<std::string> expected{"daten", "home", "stderr", "stdout"};
  if (GetParam().old) {
    // Position 2, between "home" and "stderr", keeps the expected list in the sorted order that
    // Names returns.
    expected.insert(expected.begin() + 2, "liste.txt");
    EXPECT_EQ(temp_.ReadFile("liste.txt"), GetParam().old);
  }
  EXPECT_EQ(Names(base_), expected);
}

// Two signals meet an existing output file and two a missing one, so both outcomes of the clean-up
// are covered. The lambda supplies the last part of each test's name, which may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Signals, ListerInterruptTest,
                         testing::Values(InterruptCase{"Term", SIGTERM, "alte Liste"},
                                         InterruptCase{"Int", SIGINT, "alte Liste"},
                                         InterruptCase{"Hup", SIGHUP, nullptr},
                                         InterruptCase{"Pipe", SIGPIPE, nullptr}),
                         [](const testing::TestParamInfo<InterruptCase>& paramInfo) {
                           return std::string(paramInfo.param.name);
                         });

// A program started under nohup inherits SIGHUP as ignored. Installing a handler regardless would
// undo that, so here the signal must have no effect: the run goes on to the end and the old file
// is replaced by the full listing.
TEST_F(ListerEndToEndTest, IgnoredSignalStaysIgnoredWhileWriting) {
  if (!kTestHooks) GTEST_SKIP() << kNoTestHooks;
  MakeTree();
  const fs::path target = base_ / "liste.txt";
  std::ofstream(target) << "alte Liste";
  const RunResult r =
      Lister({"-q", "-o", target.string(), Root()}, {{"IGNORE", std::to_string(SIGHUP)}}, {},
             [](pid_t pid) { kill(pid, SIGHUP); });
  ASSERT_TRUE(r.stopped);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(temp_.ReadFile("liste.txt"), Lister({Root()}).out);
  EXPECT_EQ(Names(base_),
            (std::vector<std::string>{"daten", "home", "liste.txt", "stderr", "stdout"}));
}

TEST_F(ListerEndToEndTest, DeviceOutputIsWrittenInPlaceWithoutATemporaryFile) {
  if (!kTestHooks) GTEST_SKIP() << kNoTestHooks;
  MakeTree();
  // The callback runs only if the lister stops at a temporary file, which must not happen for a
  // device. Should it happen, the kill ends the child after the failure has been recorded.
  const RunResult r = Lister({"-o", "/dev/null", Root()}, {}, {}, [](pid_t pid) {
    ADD_FAILURE() << "stopped for a temporary file";
    kill(pid, SIGKILL);
  });
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Renaming a finished file over the path would have turned the device into a regular file.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // A user who may not write /dev itself still writes the device.
  fs::permissions(base_, fs::perms(0755));
  const RunResult unprivileged = Lister({"-q", "-o", "/dev/null", Root()}, {{"UNPRIVILEGED", "1"}});
  EXPECT_EQ(unprivileged.exitCode, 0) << unprivileged.err;
  EXPECT_EQ(unprivileged.err, "");
}

// The exit codes separate two kinds of failure: 2 for a command line that is not understood, 1 for
// a folder that cannot be read or an output that cannot be created.
struct FailureCase {
  const char* name;
  std::vector<std::string> args;  // ROOT and BASE stand for the fixture's folders
  int exitCode;
  std::string message;  // the start of the one line on standard error
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ListerFailureTest : public ListerEndToEndTest,
                          public testing::WithParamInterface<FailureCase> {};

// alt.txt is present in each case and is the -o target in one of them, where a missing start
// folder must be noticed before the old output is touched.
TEST_P(ListerFailureTest, ReportsOneLineAndWritesNothing) {
  MakeTree();
  const fs::path kept = base_ / "alt.txt";
  std::ofstream(kept) << "alte Liste";
  // The fixture's folders in place of the words ROOT and BASE.
  const auto place = [&](std::string text) {
    // Both words have four letters, hence the fixed length in the replacement. Only the first
    // occurrence of each in a text is replaced, so an argument or message may name each folder
    // once.
    for (const auto& [from, to] : {std::pair{"ROOT", Root()}, {"BASE", base_.string()}}) {
      if (const auto pos = text.find(from); pos != std::string::npos) text.replace(pos, 4, to);
    }
    return text;
  };
  std::vector<std::string> args;
  for (const std::string& a : GetParam().args) args.push_back(place(a));
  const RunResult r = Lister(args);
  EXPECT_EQ(r.exitCode, GetParam().exitCode);
  EXPECT_EQ(r.out, "");
  // Only the start is compared, so a case may leave out the end of the system's reason; the count
  // of line feeds then makes sure that nothing follows the one line.
  EXPECT_EQ(r.err.rfind("scanroll-list: " + place(GetParam().message), 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(temp_.ReadFile("alt.txt"), "alte Liste");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(base_)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"alt.txt", "daten", "home", "stderr", "stdout"}));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ListerFailureTest,
    testing::Values(
        FailureCase{"UnknownOption",
                    {"--colour", "ROOT"},
                    2,
                    "unbekannte oder mehrdeutige Option \"--colour\""},
        FailureCase{"LevelsOutOfRange",
                    {"-L", "10000", "ROOT"},
                    2,
                    "ungültige Verzeichnisebenen \"10000\""},
        FailureCase{"WidthOutOfRange", {"--size=0", "ROOT"}, 2, "ungültige Spaltenbreite \"0\""},
        FailureCase{"MissingFolder",
                    {"BASE/fehlt"},
                    1,
                    "Verzeichnis \"BASE/fehlt\" kann nicht gelesen werden: No such file"},
        FailureCase{"FileAsFolder",
                    {"ROOT/a.txt"},
                    1,
                    "Verzeichnis \"ROOT/a.txt\" kann nicht gelesen werden: Not a directory"},
        FailureCase{"EmptyFolderName", {""}, 1, "Verzeichnis \"\" kann nicht gelesen werden"},
        FailureCase{"OutputInAMissingFolder",
                    {"-o", "BASE/fehlt/liste.txt", "ROOT"},
                    1,
                    "Datei \"BASE/fehlt/liste.txt\" kann nicht erstellt werden. No such file"},
        FailureCase{"OutputIsAFolder",
                    {"-o", "ROOT", "ROOT"},
                    1,
                    "Datei \"ROOT\" kann nicht erstellt werden. Is a directory"},
        FailureCase{"MissingFolderKeepsTheOldOutput",
                    {"-o", "BASE/alt.txt", "BASE/fehlt"},
                    1,
                    "Verzeichnis \"BASE/fehlt\" kann nicht gelesen werden"}),
    [](const testing::TestParamInfo<FailureCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

// Writing to /dev/full fails with "no space left on device". The exact comparison also shows that
// the summary is not printed after a failed listing.
TEST_F(ListerEndToEndTest, FullStandardOutputIsAnError) {
  MakeTree();
  const RunResult r = Lister({Root()}, {{"STDOUT", "/dev/full"}});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "scanroll-list: Standardausgabe kann nicht geschrieben werden: No space left "
            "on device\n");
}

// Both texts are results that were asked for, so they go to standard output with exit code 0. For
// the help only the first line is compared, which leaves the list of options free to change.
TEST_F(ListerEndToEndTest, HelpAndVersion) {
  const RunResult help = Lister({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Aufruf: scanroll-list [OPTION]... [VERZEICHNIS]\n", 0), 0u);
  EXPECT_EQ(help.err, "");
  const RunResult version = Lister({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "scanroll-list 3.0\n");
}

}  // namespace
