// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing files: what only POSIX has (modes and umask, symbolic links,
// FIFOs, a file-size limit, a full tmpfs, names that are not UTF-8, devices
// that never end).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "platform/MessageCatalog.h"
#include "platform/SystemError.h"
#include "support/FolderFixture.h"
#include "support/SharedFolder.h"
#include "support/TempTree.h"

namespace scanroll::platform {
namespace {

namespace fs = std::filesystem;

// Exercises file replacement against a real POSIX file system. The tests set up a target, link,
// pipe or shared folder under `dir_`, write to it by WriteFileAtomically or AtomicFileWriter, and
// then compare contents, modes and the names in the folder, where a leftover temporary file would
// show up. Where a limit or mount would stick to the test process, `InChild` forks and hands the
// verdict back as an exit code, since a gtest failure recorded in the child would not reach the
// parent. The tests that plant links with chosen owners need root and skip without it.
class AtomicFilePosixTest : public testsupport::FolderFixture {
 protected:
  // Runs `body` in a child process (for limits and mounts that must not touch
  // the test process) and returns its exit code.
  static int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    // _exit ends the child at once: a return would carry on with the remaining tests in a second
    // process, and exit() would flush stdio buffers copied from the parent.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal is mapped above the codes the bodies return: SIGSEGV (11) gives 111, which
    // cannot be taken for a 4 or for the 77 that means skip.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  }
};

TEST_F(AtomicFilePosixTest, NewFileGetsTheUsualMode) {
  const fs::path target = dir_ / "neu.txt";
  // The umask belongs to the whole process, so it is fixed for a known result (0666 without 022 is
  // 0644) and restored before the first ASSERT, which would leave the function on failure.
  const mode_t old = umask(022);
  const WriteResult r = WriteFileAtomically(U16(target), "x");
  umask(old);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0644));
}

TEST_F(AtomicFilePosixTest, ReplacementKeepsThePermissions) {
  const fs::path target = dir_ / "liste.txt";
  Put(target, "old");
  fs::permissions(target, fs::perms(0640));
  ASSERT_TRUE(WriteFileAtomically(U16(target), "new").ok);
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
}

TEST_F(AtomicFilePosixTest, NoModeWithoutTheOwnersWriteBitIsReplaced) {
  // A rename needs write permission on the folder only, so the kernel would let these files be
  // replaced. The refusal has to come from the file's own mode bits, and has to hold for root too.
  for (const fs::perms mode : {fs::perms(0444), fs::perms(0400), fs::perms(0555)}) {
    const fs::path target = dir_ / "geschuetzt.txt";
    Put(target, "kept");
    fs::permissions(target, mode);
    const WriteResult r = WriteFileAtomically(U16(target), "new");
    EXPECT_FALSE(r.ok) << static_cast<int>(mode);
    EXPECT_EQ(r.error, SystemErrorText(EACCES));
    EXPECT_EQ(Get(target), "kept");
    EXPECT_EQ(fs::status(target).permissions(), mode);
    EXPECT_EQ(Names(), std::vector<std::string>{"geschuetzt.txt"});
    fs::remove(target);
  }
}

TEST_F(AtomicFilePosixTest, DeviceThatNeverEndsIsReadOnlyUpToTheLimit) {
  std::string bytes;
  ReadFailure failure;
  // /dev/zero reports no useful size and no end, so only counting the bytes read can stop at 1 <<
  // 20 (1 MiB). What was read until then must not be left in `bytes`.
  EXPECT_FALSE(ReadWholeFile(u"/dev/zero", bytes, &failure, 1 << 20));
  EXPECT_EQ(failure.number, EFBIG);
  EXPECT_TRUE(failure.tooLarge);
  EXPECT_TRUE(bytes.empty());
}

TEST_F(AtomicFilePosixTest, LinkToAReadOnlyFileLeavesTheFile) {
  Put(dir_ / "ziel.txt", "kept");
  fs::permissions(dir_ / "ziel.txt", fs::perms(0444));
  fs::create_symlink("ziel.txt", dir_ / "verweis.txt");
  // The mode that counts is that of the link's target, not of the link itself.
  EXPECT_FALSE(WriteFileAtomically(U16(dir_ / "verweis.txt"), "new").ok);
  EXPECT_EQ(Get(dir_ / "ziel.txt"), "kept");
  EXPECT_TRUE(fs::is_symlink(dir_ / "verweis.txt"));
}

TEST_F(AtomicFilePosixTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  // Root ignores permissions, so the write is made to fail by a file-size limit.
  const fs::path target = dir_ / "liste.txt";
  Put(target, "old");
  const int code = InChild([&] {
    // By default SIGXFSZ kills the process. Ignored, it lets the write fail with EFBIG, which the
    // writer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // 100000 bytes do not fit into 4096, so the failure may come after part of the data is on
    // disk. An unprivileged process cannot raise a lowered hard limit again, hence the child.
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    const WriteResult r = WriteFileAtomically(U16(target), std::string(100000, 'x'));
    if (r.ok) return 3;
    return r.error == SystemErrorText(EFBIG) ? 0 : 4;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Get(target), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"liste.txt"});
}

TEST_F(AtomicFilePosixTest, FullFileSystemLeavesTheOldFileAndNoTemporaryFile) {
  const fs::path target = dir_ / "liste.txt";
  const int code = InChild([&] {
    // A private mount namespace with a 64 KiB tmpfs over the test folder.
    if (unshare(CLONE_NEWNS) != 0) return 77;
    // With shared propagation the tmpfs would also appear in the parent's namespace, so the whole
    // mount tree is made private first.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
    if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") != 0) return 77;
    // The file has to be created after the mount, which hides what the folder held before. The
    // parent never sees this tmpfs, so all checks are made in here.
    Put(target, "old");
    const WriteResult r = WriteFileAtomically(U16(target), std::string(200000, 'x'));
    if (r.ok) return 3;
    if (r.error != SystemErrorText(ENOSPC)) return 4;
    std::string bytes;
    if (!ReadWholeFile(U16(target), bytes) || bytes != "old") return 5;
    int count = 0;
    for (const auto& e : fs::directory_iterator(dir_)) count += e.path() != target ? 1 : 0;
    return count == 0 ? 0 : 6;
  });
  if (code == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(code, 0);
}

TEST_F(AtomicFilePosixTest, LinkStaysALinkAndItsFileIsReplaced) {
  Put(dir_ / "real.txt", "old");
  // The link text is relative and resolves from the link's own folder. A rename onto the link's
  // path would put a plain file in its place and leave real.txt old.
  fs::create_symlink("real.txt", dir_ / "link.txt");
  ASSERT_TRUE(WriteFileAtomically(U16(dir_ / "link.txt"), "new").ok);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  EXPECT_EQ(Get(dir_ / "real.txt"), "new");
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST_F(AtomicFilePosixTest, DanglingLinkCreatesTheFileItPointsTo) {
  fs::create_symlink("ziel.txt", dir_ / "link.txt");
  ASSERT_TRUE(WriteFileAtomically(U16(dir_ / "link.txt"), "new").ok);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  EXPECT_EQ(Get(dir_ / "ziel.txt"), "new");
}

TEST_F(AtomicFilePosixTest, PipeIsWrittenInPlaceAndNotReplaced) {
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The reader has to exist before the write: opening a FIFO for writing blocks, or fails with
  // ENXIO, while nobody reads. O_NONBLOCK lets this open return without a writer, and the 7 bytes
  // then wait in the pipe's buffer.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(WriteFileAtomically(U16(fifo), "through").ok);
  char buffer[16] = {};
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 7);
  EXPECT_EQ(std::string(buffer), "through");
  close(reader);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Names(), std::vector<std::string>{"pipe"});
}

TEST_F(AtomicFilePosixTest, NameThatIsNotUtf8IsWrittenUnderItsOwnBytes) {
  // The byte E9 followed by a dot is not valid UTF-8, so it must survive the way through UTF-16
  // and back unchanged.
  const std::string name = "caf\xE9.txt";
  ASSERT_TRUE(WriteFileAtomically(DecodeFileName((dir_ / name).string()), "x").ok);
  EXPECT_EQ(Names(), std::vector<std::string>{name});
}

// ---- Links in a shared folder (/tmp): another user's link is not followed ----

std::u16string RefusedLinkReason() {
  return TranslateText(
      "nicht ersetzt: eine Verknüpfung in einem gemeinsamen Verzeichnis, die einem anderen "
      "Benutzer gehört");
}

struct SharedLinkCase {
  const char* name;
  mode_t folderMode;
  uid_t folderOwner;  // 0: the caller (root)
  uid_t linkOwner;
  bool targetExists;
  // The answer expected from both CanReplaceFile and the writer.
  bool followed;
};

void PrintTo(const SharedLinkCase& c, std::ostream* os) { *os << c.name; }

class AtomicFileSharedLinkTest : public AtomicFilePosixTest,
                                 public testing::WithParamInterface<SharedLinkCase> {};

TEST_P(AtomicFileSharedLinkTest, LinkIsFollowedByTheSharedFolderRule) {
  if (!testsupport::CanPlantLinks()) GTEST_SKIP() << testsupport::kPlantingNeedsRoot;
  const SharedLinkCase& c = GetParam();
  const fs::path shared = dir_ / "geteilt";
  const fs::path link = shared / "liste.txt";
  // The target lies outside the shared folder, so a link wrongly followed shows as a changed or
  // new file there.
  const fs::path victim = dir_ / "privat" / "geheim.txt";
  fs::create_directory(victim.parent_path());
  if (c.targetExists) Put(victim, "secret");
  ASSERT_TRUE(testsupport::MakeFolderOwnedBy(shared, c.folderMode, c.folderOwner));
  ASSERT_TRUE(testsupport::MakeLinkOwnedBy(victim, link, c.linkOwner));

  std::u16string reason, refusedLink;
  EXPECT_EQ(CanReplaceFile(U16(link), &reason, &refusedLink), c.followed);
  AtomicFileWriter writer;
  // The chain stops at the first step that fails, so after a refused Open nothing is written or
  // committed.
  const bool written = writer.Open(U16(link)) && writer.Write("listing") && writer.Commit();
  EXPECT_EQ(written, c.followed);
  EXPECT_TRUE(fs::is_symlink(link));
  if (c.followed) {
    EXPECT_EQ(Get(victim), "listing");
    EXPECT_TRUE(writer.RefusedLink().empty());
  } else {
    EXPECT_EQ(writer.Error(), RefusedLinkReason());
    EXPECT_EQ(writer.RefusedLink(), U16(link));
    EXPECT_EQ(reason, RefusedLinkReason());
    EXPECT_EQ(refusedLink, U16(link));
    EXPECT_EQ(WriteFileAtomically(U16(link), "listing").error, RefusedLinkReason());
    if (c.targetExists) {
      EXPECT_EQ(Get(victim), "secret");
    }
    // Nothing written anywhere: no temporary file beside the link or the target.
    std::vector<std::string> left;
    // For a dangling link the target's folder must stay empty: the refused write may not create
    // the file either.
    for (const fs::path& folder : {shared, victim.parent_path()}) {
      for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename());
    }
    std::sort(left.begin(), left.end());
    const std::vector<std::string> expected =
        c.targetExists ? std::vector<std::string>{"geheim.txt", "liste.txt"}
                       : std::vector<std::string>{"liste.txt"};
    EXPECT_EQ(left, expected);
  }
}

constexpr uid_t kCaller = 0;
// A link is refused only if its folder is both sticky and writable by others, and its owner is
// neither the caller nor the folder's owner. 01777 meets the folder's part; 0777 lacks the sticky
// bit and 01775 the write bit for others.
INSTANTIATE_TEST_SUITE_P(
    Links, AtomicFileSharedLinkTest,
    testing::Values(SharedLinkCase{"AnotherUsersLinkInAStickyFolder", 01777, kCaller,
                                   testsupport::kNobody, true, false},
                    SharedLinkCase{"AnotherUsersDanglingLinkInAStickyFolder", 01777, kCaller,
                                   testsupport::kNobody, false, false},
                    SharedLinkCase{"OwnLinkInAStickyFolder", 01777, kCaller, kCaller, true, true},
                    SharedLinkCase{"FolderOwnersLinkInAStickyFolder", 01777, testsupport::kNobody,
                                   testsupport::kNobody, true, true},
                    SharedLinkCase{"AnotherUsersLinkInAFolderWithoutStickyBit", 0777, kCaller,
                                   testsupport::kNobody, true, true},
                    SharedLinkCase{"AnotherUsersLinkInAStickyFolderOthersCannotWrite", 01775,
                                   kCaller, testsupport::kNobody, true, true}),
    [](const testing::TestParamInfo<SharedLinkCase>& param) { return param.param.name; });

TEST_F(AtomicFilePosixTest, EveryLinkOfAChainIsChecked) {
  if (!testsupport::CanPlantLinks()) GTEST_SKIP() << testsupport::kPlantingNeedsRoot;
  // The user's own link, in a folder of their own, leads to a planted one.
  const fs::path shared = dir_ / "geteilt";
  Put(dir_ / "geheim.txt", "secret");
  ASSERT_TRUE(testsupport::MakeSharedFolder(shared));
  ASSERT_TRUE(
      testsupport::MakeLinkOwnedBy(dir_ / "geheim.txt", shared / "b", testsupport::kNobody));
  // The chain is a, then geteilt/b, then geheim.txt. The first link passes as the caller's own, so
  // checking only the path given to Open would miss the second.
  ASSERT_TRUE(testsupport::MakeLinkOwnedBy("geteilt/b", dir_ / "a", kCaller));
  AtomicFileWriter writer;
  EXPECT_FALSE(writer.Open(U16(dir_ / "a")));
  EXPECT_EQ(writer.Error(), RefusedLinkReason());
  // The link reported is the one refused within the chain, not the path that was opened.
  EXPECT_EQ(writer.RefusedLink(), U16(dir_) + u"/geteilt/b");
  EXPECT_EQ(Get(dir_ / "geheim.txt"), "secret");
}

}  // namespace
}  // namespace scanroll::platform
