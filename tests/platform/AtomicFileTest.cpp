// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing files, on both systems; what only POSIX has (links, FIFOs,
// resource limits, tmpfs, byte names, modes) is in posix/AtomicFilePosixTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "platform/NativePath.h"
#include "platform/SystemError.h"
#include "support/FolderFixture.h"
#include "support/SystemErrors.h"
#include "support/TempTree.h"

namespace scanroll::platform {
namespace {

namespace fs = std::filesystem;
using AtomicFileTest = testsupport::FolderFixture;
using testsupport::kAccessDenied;
using testsupport::kFileNotFound;
using testsupport::kFolderNotFound;
using testsupport::kIsAFolder;
using testsupport::kPathSeparator;
using testsupport::kTooLarge;

// Writes, replaces and reads files in the fixture's folder, then compares the bytes on disk and,
// for most outcomes, the folder's list of names, so that a temporary file left behind fails a test
// just as wrong contents do. WriteFileAtomically replaces a file in one call; AtomicFileWriter
// spreads the same work over Open, Write and Commit, and the target keeps its old bytes until
// Commit. Expected failures are given as the system's own error text, made by SystemErrorText from
// constants of the test support.
TEST_F(AtomicFileTest, CreatesANewFileWithTheBytes) {
  const fs::path target = dir_ / "neu.txt";
  const WriteResult r = WriteFileAtomically(U16(target), std::string("a\r\nb\0c", 6));
  ASSERT_TRUE(r.ok) << std::string(r.error.begin(), r.error.end());
  EXPECT_EQ(Get(target), std::string("a\r\nb\0c", 6));
  EXPECT_EQ(Names(), std::vector<std::string>{"neu.txt"});
}

TEST_F(AtomicFileTest, ReplacesAnExistingFile) {
  const fs::path target = dir_ / "liste.txt";
  // The old text is the longer one on purpose: bytes written over it without cutting the file
  // would leave its tail after "new".
  Put(target, "old contents that are longer than the new ones");
  ASSERT_TRUE(WriteFileAtomically(U16(target), "new").ok);
  EXPECT_EQ(Get(target), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"liste.txt"});
}

// Linux: the owner's write bit clear (refused even where the folder would
// allow the rename, and even to the superuser). Windows: the read-only
// attribute, which the standard library sets for a mode without write bits
// (Wine would move over it: the writer refuses by itself).
TEST_F(AtomicFileTest, ReadOnlyFileIsNotReplaced) {
  const fs::path target = dir_ / "geschuetzt.txt";
  Put(target, "kept");
  fs::permissions(target, fs::perms(0444));
  const WriteResult r = WriteFileAtomically(U16(target), "new");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, SystemErrorText(kAccessDenied));
  EXPECT_EQ(Get(target), "kept");
  EXPECT_EQ(Names(), std::vector<std::string>{"geschuetzt.txt"});
  // Windows' plain delete call refuses a file with the read-only attribute, so the write bit comes
  // back before the folder is cleared. The checks above are EXPECTs, which do not end the test, so
  // this line is reached even when one of them fails.
  fs::permissions(target, fs::perms(0644));
}

TEST_F(AtomicFileTest, NullDeviceIsWrittenInPlace) {
  ASSERT_TRUE(WriteFileAtomically(testsupport::kNullDevice, "nowhere").ok);
  AtomicFileWriter writer;
  ASSERT_TRUE(writer.Open(testsupport::kNullDevice));
  ASSERT_TRUE(writer.Write("nowhere"));
  EXPECT_TRUE(writer.Commit());
}

TEST_F(AtomicFileTest, NameBeyondAsciiIsWrittenUnderItsOwnName) {
  // Two letters beyond ASCII and one character beyond the 16-bit range, which is two units in
  // UTF-16 and four bytes in UTF-8. A conversion that goes unit by unit would break the last one.
  const std::u16string name = u"caf\u00E9 \u00DF \U0001F600.txt";
  ASSERT_TRUE(WriteFileAtomically(U16(dir_) + kPathSeparator + name, "x").ok);
  EXPECT_EQ(Names(), std::vector<std::string>{EncodeFileName(name)});
}

TEST_F(AtomicFileTest, WritesAnEmptyFile) {
  const fs::path target = dir_ / "leer";
  // The file starts with nine bytes, so a writer that treats "nothing to write" as "nothing to do"
  // is caught.
  Put(target, "something");
  ASSERT_TRUE(WriteFileAtomically(U16(target), "").ok);
  EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(AtomicFileTest, NameNearTheLengthLimitStillGetsATemporaryFile) {
  // Common file systems allow 255 units in a name. With 250 taken, a temporary name made by adding
  // more than five characters to the target's would be refused.
  const std::string name(250, 'n');
  ASSERT_TRUE(WriteFileAtomically(U16(dir_ / name), "x").ok);
  EXPECT_EQ(Names(), std::vector<std::string>{name});
}

TEST_F(AtomicFileTest, MissingFolderFailsWithTheSystemsReason) {
  const WriteResult r = WriteFileAtomically(U16(dir_ / "fehlt" / "x.txt"), "bytes");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, SystemErrorText(kFolderNotFound));
  EXPECT_TRUE(Names().empty());
}

TEST_F(AtomicFileTest, FolderAsTargetFailsAndStaysAFolder) {
  fs::create_directory(dir_ / "ordner");
  Put(dir_ / "ordner" / "inhalt", "kept");
  const WriteResult r = WriteFileAtomically(U16(dir_ / "ordner"), "bytes");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, SystemErrorText(kIsAFolder));
  EXPECT_EQ(Get(dir_ / "ordner" / "inhalt"), "kept");
  EXPECT_EQ(Names(), std::vector<std::string>{"ordner"});
}

TEST_F(AtomicFileTest, WriterJoinsThePiecesAndReplacesOnlyOnCommit) {
  const fs::path target = dir_ / "liste.txt";
  Put(target, "old");
  AtomicFileWriter writer;
  ASSERT_TRUE(writer.Open(U16(target)));
  ASSERT_TRUE(writer.Write("eins\n"));
  // An empty piece is neither an error nor the end of the data: the next piece still has to follow
  // the first directly.
  ASSERT_TRUE(writer.Write(""));
  ASSERT_TRUE(writer.Write("zwei\n"));
  EXPECT_EQ(Get(target), "old");
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(Get(target), "eins\nzwei\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"liste.txt"});
}

TEST_F(AtomicFileTest, WriterDroppedBeforeCommitLeavesTheOldFile) {
  const fs::path target = dir_ / "liste.txt";
  Put(target, "old");
  {
    // The inner block ends the writer's life without a Commit, so its destructor has run before
    // the folder is looked at.
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(U16(target)));
    ASSERT_TRUE(writer.Write("half of it"));
  }
  EXPECT_EQ(Get(target), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"liste.txt"});
}

TEST_F(AtomicFileTest, WriterRefusesToGoOnAfterAFailure) {
  AtomicFileWriter writer;
  EXPECT_FALSE(writer.Open(U16(dir_ / "fehlt" / "x")));
  EXPECT_EQ(writer.Error(), SystemErrorText(kFolderNotFound));
  EXPECT_FALSE(writer.Write("x"));
  EXPECT_FALSE(writer.Commit());
}

TEST_F(AtomicFileTest, ReadingAMissingFileOrAFolderFails) {
  // The old text shows that a failed read empties the buffer and does not leave earlier bytes for
  // a caller to mistake for the file's.
  std::string bytes = "stale";
  ReadFailure failure;
  EXPECT_FALSE(ReadWholeFile(U16(dir_ / "fehlt"), bytes, &failure));
  EXPECT_EQ(failure.number, kFileNotFound);
  EXPECT_EQ(failure.reason, SystemErrorText(kFileNotFound));
  EXPECT_FALSE(failure.tooLarge);
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(ReadWholeFile(U16(dir_), bytes, &failure));
  EXPECT_EQ(failure.reason, SystemErrorText(kIsAFolder));
}

// A file past the limit is refused once one byte more than the limit has
// been read (a device that never ends: posix/AtomicFilePosixTest.cpp).
TEST_F(AtomicFileTest, ReadingPastTheLimitFails) {
  const auto p = dir_ / "datei";
  { std::ofstream(p, std::ios::binary) << "12345"; }
  std::string bytes;
  // The limit is inclusive: five bytes pass a limit of 5, and below the fifth byte breaks a limit
  // of 4. A caller that does not want the reason may pass null.
  EXPECT_TRUE(ReadWholeFile(U16(p), bytes, nullptr, 5));
  EXPECT_EQ(bytes, "12345");
  ReadFailure failure;
  EXPECT_FALSE(ReadWholeFile(U16(p), bytes, &failure, 4));
  EXPECT_EQ(failure.number, kTooLarge);
  EXPECT_EQ(failure.reason, SystemErrorText(kTooLarge));
  EXPECT_TRUE(failure.tooLarge);
  // The buffer still held "12345" from the read that succeeded, so it must have been cleared by
  // the failing one.
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace scanroll::platform
