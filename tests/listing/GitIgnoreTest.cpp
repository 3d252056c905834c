// SPDX-License-Identifier: GPL-3.0-or-later
// What git ignores, asked of git itself: each case makes a repository with
// its ignore files and paths, `git check-ignore` says which paths it
// ignores, and the rules read by GitWorkTree and IgnorePatterns must say the
// same of every path, folder by folder as a walk meets them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "listing/GitConfig.h"
#include "listing/GitWorkTree.h"
#include "listing/IgnorePatterns.h"
#include "listing/IgnoreRules.h"
#include "platform/FileNames.h"
#include "platform/FolderReader.h"
#include "support/TempTree.h"
#ifndef _WIN32
#include <unistd.h>

#include "support/SharedFolder.h"
#endif

namespace scanroll::listing {
namespace {

// Runs git and the rule reader over one temporary repository on disk and compares their answers
// path by path. The fixture holds that repository, a second tree for the home and configuration
// folders, and a GitEnvironment naming the same folders that the git command line gets, so both
// sides read the same settings. Make has to come first: git takes its ignore files and its
// knowledge of folders from the disk, and GitWorkTree::Find is called only after the files are
// written. Our answer comes from a chain of IgnoreFrame objects, asked about one path component at
// a time. The separate GitWorkTreeTest cases check which folder counts as the top of a work tree,
// who must own its repository folder, and how a linked work tree finds its rules.
struct IgnoreCase {
  const char* name;
  // Files to write: below the work tree, "~/..." in the home folder,
  // "xdg/..." in the user's configuration folder; ".git/config" is added to.
  std::vector<std::pair<std::string, std::string>> files;
  // Paths to make and ask about; a final "/" makes a folder.
  std::vector<std::string> paths;
  friend void PrintTo(const IgnoreCase& c, std::ostream* os) { *os << c.name; }
};

// Binary mode and stream iterators keep NUL bytes, which separate the paths in git's output. A
// file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opening for append keeps what `git init` has already put into .git/config and creates a file
// that is not there yet. Folders are not created, so the parent has to exist. The temporary stream
// is closed at the end of the statement, and the bytes are on disk before the next command reads
// them.
void Append(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// The shell answers with a non-zero status if it finds no git, so a missing program skips the
// tests instead of failing them.
bool HaveGit() { return std::system("git --version >/dev/null 2>&1") == 0; }

class GitIgnoreTest : public testing::TestWithParam<IgnoreCase> {
 protected:
  // A skip or a failed assertion in here also keeps the test body from running, so the body can
  // rely on an initialised repository. Parents are made before children: "xdg" before "xdg/git".
  void SetUp() override {
    if (!HaveGit()) GTEST_SKIP() << "git is not installed";
    home_.Dir("home");
    home_.Dir("xdg");
    home_.Dir("xdg/git");
    environment_.home = platform::DecodeFileName(home_.At("home"));
    environment_.xdgConfigHome = platform::DecodeFileName(home_.At("xdg"));
    // The counterpart of GIT_CONFIG_NOSYSTEM=1 in Git(). If only one side read the machine's
    // system settings, an excludes file named there would make the answers differ from machine to
    // machine.
    environment_.readSystem = false;
    ASSERT_EQ(Git("init -q"), 0);
  }

  // git with nothing of the user's or the system's settings.
  int Git(const std::string& arguments) const {
    // `env -i` empties the environment, so a GIT_DIR or similar variable of the caller cannot lead
    // git to another repository; PATH, HOME and XDG_CONFIG_HOME are then set again by hand. The
    // arguments go to the shell as they are, which lets IgnoredByGit add its own redirections.
    const std::string command =
        "env -i PATH=/usr/bin:/bin HOME='" + home_.At("home") + "' XDG_CONFIG_HOME='" +
        home_.At("xdg") + "' GIT_CONFIG_NOSYSTEM=1 git -C '" + repo_.Path() + "' " + arguments;
    const int status = std::system(command.c_str());
    // -1 stands for a git that did not end by itself, for example one killed by a signal. It
    // cannot be mistaken for an exit status, which lies between 0 and 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The paths are made before the ignore files because Append creates no folders: "sub/.gitignore"
  // can be written only once a path such as "sub/keep.txt" has brought "sub" into being. A case
  // with a nested ignore file therefore needs at least one path below that folder.
  void Make(const IgnoreCase& c) const {
    for (const std::string& path : c.paths) {
      std::string made;
      // Each round handles one component. "a/x/b" makes folder "a", folder "a/x", then file
      // "a/x/b". For "x.o/" the slash is found at 3, the folder is made, and `at` becomes 4, the
      // length of the path, so the loop ends without making a file.
      for (std::size_t at = 0; at < path.size();) {
        const std::size_t slash = path.find('/', at);
        made = path.substr(0, slash);
        if (slash == std::string::npos) {
          repo_.File(made);
          break;
        }
        // Paths of one case share folders: "d/keep.log" and "d/y.log" both ask for "d". The second
        // mkdir then fails with EEXIST, which is no error here.
        if (mkdir(repo_.At(made).c_str(), 0755) != 0 && errno != EEXIST) {
          throw std::runtime_error("mkdir " + made);
        }
        at = slash + 1;
      }
    }
    for (const auto& [name, bytes] : c.files) {
      // "~/global-ignore" becomes "home/global-ignore" in the home_ tree, the folder git gets as
      // HOME. Names starting with "xdg/" need no change, since home_ has a folder of that name,
      // and the remaining names are relative to the repository.
      if (name.starts_with("~/")) {
        Append(home_.At("home/" + name.substr(2)), bytes);
      } else if (name.starts_with("xdg/")) {
        Append(home_.At(name), bytes);
      } else {
        Append(repo_.At(name), bytes);
      }
    }
  }

  // The paths git reports come back without a final "/", as they were asked, so a caller has to
  // drop that "/" before looking one up.
  std::set<std::string> IgnoredByGit(const IgnoreCase& c) const {
    std::string input;
    // Asked without a final "/": git knows a folder from the disk, and would
    // match the empty name after that "/".
    for (std::string path : c.paths) {
      if (path.ends_with('/')) path.pop_back();
      // The terminator is added as a single char; as a C string literal it would add nothing. With
      // NUL between the paths, names holding blanks or a carriage return, such as "keep\r", reach
      // git unchanged and unquoted.
      input += path + '\0';
    }
    // Both helper files are kept in the home_ tree, so the repository holds nothing but what the
    // case describes.
    const std::string in = home_.At("paths"), out = home_.At("ignored");
    std::ofstream(in, std::ios::binary) << input;
    // `--no-index` makes git judge by the patterns alone, whether or not a path is tracked. git
    // check-ignore exits with 0 if at least one path is ignored and with 1 if none is, so both are
    // good answers; a higher status such as 128 means that git itself failed.
    const int rc = Git("check-ignore --no-index --stdin -z <'" + in + "' >'" + out + "'");
    EXPECT_TRUE(rc == 0 || rc == 1) << "git check-ignore: " << rc;
    std::set<std::string> ignored;
    const std::string bytes = ReadAll(out);
    // The output lists only the ignored paths, each ended by a NUL. With "a.o" and "d/b.o" the
    // first NUL is at 3, so bytes 0 to 2 are taken and the search goes on at 4; the second is at
    // 9, and `at` becomes 10, the end of the output.
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t end = bytes.find('\0', at);
      ignored.insert(bytes.substr(at, end - at));
      at = end + 1;
    }
    return ignored;
  }

  // The path's components one after another, each folder's ".gitignore"
  // read once the folder is entered, as the walk does.
  bool IgnoredByUs(const GitWorkTree& tree, const std::string& path) const {
    // Adding to the end of a deque leaves its earlier elements where they are, so the parent frame
    // handed to a new one keeps its address for as long as the chain is in use. A vector would
    // move its elements when it grows.
    std::deque<IgnoreFrame> frames;
    // This frame is built from the tree alone and is there even if no ".gitignore" exists, so
    // frames.back() can be asked in any case.
    frames.emplace_back(tree, 0, "");
    auto enter = [&](const std::string& folder) {
      std::string bytes;
      const std::string file =
          folder.empty() ? repo_.At(".gitignore") : repo_.At(folder + "/.gitignore");
      // A folder whose ".gitignore" is missing or cannot be read adds no frame, and the frame of
      // the nearest folder above goes on deciding.
      if (platform::ReadRegularFile(platform::DecodeFileName(file), bytes,
                                    GitWorkTree::kMostIgnoreFileBytes)) {
        // The last argument is the offset at which names relative to this folder begin. For "sub"
        // it is 4, and "sub/only" read from there is "only", which is what the pattern "/only" in
        // "sub/.gitignore" has to be compared with.
        frames.emplace_back(frames.back(), IgnorePatterns::Parse(bytes, tree.IgnoresCase()),
                            folder.empty() ? 0 : folder.size() + 1);
      }
    };
    enter("");
    std::string trimmed = path;
    const bool lastIsFolder = trimmed.ends_with('/');
    if (lastIsFolder) trimmed.pop_back();
    // For "sub/x/keep.txt" this asks about "sub" with its name at 0, then "sub/x" with its name at
    // 4, then the whole path with its name at 6. The first two are asked as folders, the last as a
    // file.
    for (std::size_t at = 0;;) {
      const std::size_t slash = trimmed.find('/', at);
      const std::string prefix = trimmed.substr(0, slash);
      // A component followed by a slash is a folder. The last one is a folder only if the path was
      // written with a final "/", because the disk is not consulted here.
      const bool folder = slash != std::string::npos || lastIsFolder;
      // An ignored folder settles the answer for everything below it: its ".gitignore" is not even
      // read, so a "!" pattern in there cannot take a file back. This is git's own rule, checked
      // by IgnoredFolderCannotBeTakenBack.
      if (frames.back().Ignored(prefix, at, folder)) return true;
      if (slash == std::string::npos) return false;
      // Entered only after the folder itself has been judged, since a folder's own ".gitignore"
      // speaks about its contents and not about the folder.
      enter(prefix);
      at = slash + 1;
    }
  }

  // Two separate trees: files written for the home folder must not turn up inside the work tree.
  testsupport::TempTree repo_, home_;
  GitEnvironment environment_;
};

// Every path is compared in both directions, so a path we ignore and git does not fails just like
// one we miss. No case states the expected answer; git supplies it.
TEST_P(GitIgnoreTest, IgnoresWhatGitIgnores) {
  const IgnoreCase& c = GetParam();
  Make(c);
  std::set<std::string> expected = IgnoredByGit(c);
  std::string relative;
  // Find and ReadUserGitSettings have to run after Make, which may have added to .git/config,
  // "~/.gitconfig" or the files they name. Since the search starts at the top itself, the relative
  // path it returns is empty.
  const std::optional<GitWorkTree> tree =
      GitWorkTree::Find(platform::DecodeFileName(repo_.Path()), environment_,
                        ReadUserGitSettings(environment_), relative);
  // An ASSERT, not an EXPECT, because the loop below dereferences the optional.
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ(relative, "");
  for (const std::string& path : c.paths) {
    std::string asked = path;
    if (asked.ends_with('/')) asked.pop_back();
    // The two sides get different spellings: IgnoredByUs needs the final "/" to know a folder,
    // while the set from git holds the path without it.
    EXPECT_EQ(IgnoredByUs(*tree, path), expected.contains(asked))
        << path << (expected.contains(asked) ? " is ignored by git" : " is not ignored by git");
  }
}

using Files = std::vector<std::pair<std::string, std::string>>;
using Paths = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Patterns, GitIgnoreTest,
    testing::Values(
        IgnoreCase{"Extension", Files{{".gitignore", "*.o\n"}},
                   Paths{"a.o", "d/b.o", "a.c", "x.o/"}},
        IgnoreCase{"Negation", Files{{".gitignore", "*.log\n!keep.log\n"}},
                   Paths{"x.log", "keep.log", "d/keep.log", "d/y.log"}},
        IgnoreCase{"FolderOnly", Files{{".gitignore", "build/\n"}},
                   Paths{"build/x", "s/build", "t/build/y"}},
        IgnoreCase{"FolderOnlyNeverAFile", Files{{".gitignore", "logs/\n"}},
                   Paths{"logs", "d/logs"}},
        IgnoreCase{"LeadingSlashAnchors", Files{{".gitignore", "/root.txt\n"}},
                   Paths{"root.txt", "d/root.txt"}},
        IgnoreCase{"InnerSlashAnchors", Files{{".gitignore", "doc/frotz\n"}},
                   Paths{"doc/frotz", "a/doc/frotz", "doc/x"}},
        IgnoreCase{"AnchoredFolderOnly", Files{{".gitignore", "doc/frotz/\n"}},
                   Paths{"doc/frotz/x", "doc/y/frotz", "frotz/z"}},
        IgnoreCase{"LeadingStarStar", Files{{".gitignore", "**/foo\n"}},
                   Paths{"foo", "a/foo", "a/b/foo", "a/foox"}},
        IgnoreCase{"LeadingStarStarPath", Files{{".gitignore", "**/foo/bar\n"}},
                   Paths{"foo/bar", "x/foo/bar", "x/bar", "foo/x/bar"}},
        IgnoreCase{"TrailingStarStar", Files{{".gitignore", "abc/**\n"}},
                   Paths{"abc/f", "abc/x/y", "abc/", "xabc/x"}},
        IgnoreCase{"InnerStarStar", Files{{".gitignore", "a/**/b\n"}},
                   Paths{"a/b", "a/x/b", "a/x/y/b", "a/xb", "c/a/b"}},
        IgnoreCase{"StarStarAlone", Files{{".gitignore", "**\n"}}, Paths{"a", "d/e"}},
        // Wild patterns whose last bytes every match ends with, or does not.
        IgnoreCase{"WildEnds", Files{{".gitignore", "[Tt]humbs.db\n**/tmp/*.o\na/**/b?\n"}},
                   Paths{"Thumbs.db", "thumbs.dbx", "humbs.db", "tmp/a.o", "d/tmp/a.oo", "d/tmp/.o",
                         "a/bc", "a/x/bc", "a/b"}},
        IgnoreCase{"StarStarInsideAName", Files{{".gitignore", "x/a**z\n"}},
                   Paths{"x/abz", "x/az", "x/a/bz", "y/abz"}},
        IgnoreCase{"StarNeverCrossesSlash", Files{{".gitignore", "/d/*.c\n"}},
                   Paths{"d/a.c", "d/e/a.c", "a.c"}},
        IgnoreCase{"PrefixStar", Files{{".gitignore", "tmp*\n"}},
                   Paths{"tmp", "tmpfile", "d/tmp.x", "atmp"}},
        IgnoreCase{"QuestionMark", Files{{".gitignore", "a?c\n"}},
                   Paths{"abc", "ac", "abbc", "a.c"}},
        IgnoreCase{"QuestionMarkIsOneByte", Files{{".gitignore", "?pfel\n??pfel\n"}},
                   Paths{"\xC3\xA4pfel", "xpfel", "\xC3\xA4xpfel"}},
        IgnoreCase{"NonAsciiLiteral", Files{{".gitignore", "\xC3\xA4*\n"}},
                   Paths{"\xC3\xA4pfel", "apfel"}},
        IgnoreCase{"Set", Files{{".gitignore", "[abc].txt\n"}}, Paths{"a.txt", "c.txt", "d.txt"}},
        IgnoreCase{"Range", Files{{".gitignore", "[a-c]x\n"}}, Paths{"bx", "dx", "-x"}},
        IgnoreCase{"NegatedSet", Files{{".gitignore", "[!a]y\n"}}, Paths{"ay", "by", "yy"}},
        IgnoreCase{"CaretNegatedSet", Files{{".gitignore", "[^a]z\n"}}, Paths{"az", "bz"}},
        IgnoreCase{"BracketFirstInSet", Files{{".gitignore", "[]x]q\n"}}, Paths{"]q", "xq", "q"}},
        IgnoreCase{"DashLastInSet", Files{{".gitignore", "[a-]w\n"}}, Paths{"-w", "aw", "bw"}},
        IgnoreCase{"Class", Files{{".gitignore", "[[:digit:]]*\n"}}, Paths{"1file", "file", "9"}},
        IgnoreCase{"UnknownClassMatchesNothing", Files{{".gitignore", "[[:nope:]]\n"}},
                   Paths{"n", "[[:nope:]]"}},
        IgnoreCase{"UnterminatedSet", Files{{".gitignore", "[abc\n"}}, Paths{"[abc", "a"}},
        IgnoreCase{"SetNeverMatchesSlash", Files{{".gitignore", "a[/]b\n"}}, Paths{"a/b", "axb"}},
        IgnoreCase{"EscapedHash", Files{{".gitignore", "\\#hash\n"}}, Paths{"#hash", "hash"}},
        IgnoreCase{"Comment", Files{{".gitignore", "#comment\n"}}, Paths{"#comment", "comment"}},
        IgnoreCase{"HashInside", Files{{".gitignore", "a#b\n"}}, Paths{"a#b", "a"}},
        IgnoreCase{"EscapedBang", Files{{".gitignore", "\\!bang\n"}}, Paths{"!bang", "bang"}},
        IgnoreCase{"EscapedStar", Files{{".gitignore", "\\*\n"}}, Paths{"*", "a"}},
        IgnoreCase{"TrailingBlanksDropped", Files{{".gitignore", "trail   \n"}},
                   Paths{"trail", "trail   "}},
        IgnoreCase{"EscapedTrailingBlank", Files{{".gitignore", "space\\ \n"}},
                   Paths{"space ", "space"}},
        IgnoreCase{"TrailingBackslash", Files{{".gitignore", "foo\\\n"}}, Paths{"foo\\", "foo"}},
        IgnoreCase{"LeadingBlankCounts", Files{{".gitignore", " lead\n"}}, Paths{" lead", "lead"}},
        IgnoreCase{"BlankLines", Files{{".gitignore", "\n\n  \n*.b\n\n"}}, Paths{"x.b", "x.c"}},
        IgnoreCase{"CrLfLines", Files{{".gitignore", "*.tmp\r\nkeep\r\n"}},
                   Paths{"x.tmp", "keep", "keep\r"}},
        IgnoreCase{"ByteOrderMark",
                   Files{{".gitignore",
                          "\xEF\xBB\xBF"
                          "bom.txt\n"}},
                   Paths{"bom.txt"}},
        IgnoreCase{"BangAlone", Files{{".gitignore", "*.x\n!\n"}}, Paths{"a.x", "!"}},
        IgnoreCase{"SlashAlone", Files{{".gitignore", "/\n"}}, Paths{"a", "d/"}},
        IgnoreCase{"StarStarSlashAlone", Files{{".gitignore", "**/\n"}}, Paths{"a", "d/x"}},
        IgnoreCase{"FolderAnywhere", Files{{".gitignore", "tmp\n"}}, Paths{"a/tmp/x", "tmp"}},
        IgnoreCase{"StarStarFolderOnly", Files{{".gitignore", "**/cache/\n"}},
                   Paths{"cache/x", "a/cache/y", "b/cache"}},
        IgnoreCase{"LastPatternWins", Files{{".gitignore", "!a.x\n*.x\n"}}, Paths{"a.x", "b.x"}},
        IgnoreCase{"EverythingButC", Files{{".gitignore", "*\n!*.c\n!*/\n"}},
                   Paths{"a.c", "a.h", "d/b.c", "d/b.h"}},
        IgnoreCase{"NestedFileTakesBack",
                   Files{{".gitignore", "*.txt\n"}, {"sub/.gitignore", "!keep.txt\n"}},
                   Paths{"keep.txt", "sub/keep.txt", "sub/other.txt", "sub/x/keep.txt"}},
        IgnoreCase{"NestedAnchoredIsRelative", Files{{"sub/.gitignore", "/only\nx/y\n"}},
                   Paths{"sub/only", "sub/x/only", "only", "sub/x/y", "x/y"}},
        IgnoreCase{"NestedPatternsStayBelow", Files{{"sub/.gitignore", "*.c\n"}},
                   Paths{"a.c", "sub/a.c", "sub/x/y.c"}},
        IgnoreCase{"IgnoredFolderCannotBeTakenBack",
                   Files{{".gitignore", "d/\n!d/keep\n"}, {"d/.gitignore", "!x\n"}},
                   Paths{"d/keep", "d/x"}},
        IgnoreCase{"ContentsIgnoredButOneTakenBack", Files{{".gitignore", "dir/*\n!dir/keep\n"}},
                   Paths{"dir/keep", "dir/other", "dir/"}},
        IgnoreCase{"AnchoredExtensionInFolder", Files{{".gitignore", "docs/*.md\n"}},
                   Paths{"docs/a.md", "docs/x/a.md", "other/docs/a.md"}},
        IgnoreCase{"RepositoryExclude", Files{{".git/info/exclude", "excluded.txt\n"}},
                   Paths{"excluded.txt", "d/excluded.txt", "other.txt"}},
        IgnoreCase{"ExcludesFileFromConfig",
                   Files{{".git/config", "[core]\n\texcludesFile = ~/global-ignore\n"},
                         {"~/global-ignore", "*.bak\n"}},
                   Paths{"a.bak", "d/b.bak", "a.bat"}},
        IgnoreCase{"ExcludesFileByDefault", Files{{"xdg/git/ignore", "*.swp\n"}},
                   Paths{"a.swp", "d/b.swp", "a.swo"}},
        IgnoreCase{"ExcludesFileFromUserConfig",
                   Files{{"~/.gitconfig", "[Core]\n  ExcludesFile = \"~/my ignore\" ; comment\n"},
                         {"~/my ignore", "*.orig\n"},
                         {"xdg/git/ignore", "*.swp\n"}},
                   Paths{"a.orig", "a.swp"}},
        IgnoreCase{"ExcludesFileThroughInclude",
                   Files{{"~/.gitconfig", "[include]\n\tpath = extra.inc\n"},
                         {"~/extra.inc", "[core]\nexcludesfile = ~/inc-ignore\n"},
                         {"~/inc-ignore", "*.inc\n"}},
                   Paths{"a.inc", "b.txt"}},
        IgnoreCase{"GitignoreBeforeExcludes",
                   Files{{".gitignore", "!important.bak\n"}, {".git/info/exclude", "*.bak\n"}},
                   Paths{"important.bak", "other.bak"}},
        IgnoreCase{"ExcludeBeforeUserExcludes",
                   Files{{".git/info/exclude", "!keep.swp\n"}, {"xdg/git/ignore", "*.swp\n"}},
                   Paths{"keep.swp", "other.swp"}},
        IgnoreCase{"IgnoreCaseOn",
                   Files{{".git/config", "[core]\n\tignorecase = true\n"},
                         {".gitignore", "*.TXT\n[A-C]set\nLit\n"}},
                   Paths{"a.txt", "b.TxT", "bset", "Bset", "lit", "LIT"}},
        IgnoreCase{"IgnoreCaseOff", Files{{".gitignore", "*.TXT\n"}}, Paths{"a.txt", "b.TXT"}},
        IgnoreCase{"GitignoreItselfListed", Files{{".gitignore", "*.x\n"}},
                   Paths{".gitignore", "a.x"}},
        IgnoreCase{"GitignoreItselfIgnored", Files{{".gitignore", ".gitignore\n"}},
                   Paths{".gitignore"}}),
    [](const testing::TestParamInfo<IgnoreCase>& paramInfo) {
      // The name becomes part of the test's name, so it has to be unique within the suite and made
      // of letters, digits and underscores.
      return std::string(paramInfo.param.name);
    });

// The work tree of a folder below its top, and none inside the repository
// folder or outside every work tree.
TEST(GitWorkTreeTest, FindsTheTopAboveAFolder) {
  if (!HaveGit()) GTEST_SKIP() << "git is not installed";
  testsupport::TempTree tree;
  // git creates the folder "repo" itself, which is why the folders below it are made afterwards.
  ASSERT_EQ(std::system(("git init -q '" + tree.Path() + "/repo'").c_str()), 0);
  tree.Dir("repo/a");
  tree.Dir("repo/a/b");
  tree.Dir("outside");
  GitEnvironment environment;
  environment.readSystem = false;
  std::string relative;
  // The search climbs from "repo/a/b" to the folder that holds ".git" and reports the way back
  // down as "a/b". The empty braces stand for user settings with nothing in them.
  const std::optional<GitWorkTree> found =
      GitWorkTree::Find(tree.At16("repo/a/b"), environment, {}, relative);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->Top(), tree.At16("repo"));
  EXPECT_EQ(relative, "a/b");
  EXPECT_FALSE(GitWorkTree::Find(tree.At16("repo/.git/refs"), environment, {}, relative));
  // This holds only as long as the temporary folder is not itself inside some work tree, because
  // the search looks at the folders above too.
  EXPECT_FALSE(GitWorkTree::Find(tree.At16("outside"), environment, {}, relative));
  // A folder merely named ".git" makes no work tree.
  tree.Dir("outside/.git");
  EXPECT_FALSE(GitWorkTree::Find(tree.At16("outside"), environment, {}, relative));
}

#ifndef _WIN32
// A repository of another user above the folder, as one planted in a shared
// folder such as /tmp, is no work tree of the folder's: its rules would
// leave out files that are not its owner's. So is a ".git" file of the
// user's that names another user's repository folder. One of the user's own
// or root's is.
TEST(GitWorkTreeTest, AnotherUsersRepositoryAboveIsNone) {
  if (!HaveGit()) GTEST_SKIP() << "git is not installed";
  if (!testsupport::CanPlantLinks()) GTEST_SKIP() << "only root can give a file to another user";
  testsupport::TempTree tree;
  ASSERT_EQ(std::system(("git init -q '" + tree.Path() + "/shared'").c_str()), 0);
  Append(tree.Path() + "/shared/.git/info/exclude", "secret*\n");
  tree.Dir("shared/mine");
  GitEnvironment environment;
  environment.readSystem = false;
  std::string relative;
  // Found while everything still belongs to the user, so the refusals below can come only from the
  // change of owner.
  ASSERT_TRUE(GitWorkTree::Find(tree.At16("shared/mine"), environment, {}, relative));
  const auto giveTo = [&](const std::string& path, uid_t owner) {
    return std::system(("chown -R " + std::to_string(owner) + " '" + path + "'").c_str()) == 0;
  };
  // Only ".git" changes hands; "shared" and "shared/mine" keep their owner. The owner of the
  // repository folder is thus what decides.
  ASSERT_TRUE(giveTo(tree.Path() + "/shared/.git", testsupport::kNobody));
  EXPECT_FALSE(GitWorkTree::Find(tree.At16("shared/mine"), environment, {}, relative));
  EXPECT_FALSE(GitWorkTree::Find(tree.At16("shared"), environment, {}, relative));

  // The user's ".git" file naming that repository.
  ASSERT_EQ(std::system(("git init -q '" + tree.Path() + "/own'").c_str()), 0);
  // Written under another name first, since `git init` has left a folder at ".git".
  std::ofstream(tree.Path() + "/own/.git.file") << "gitdir: " << tree.Path() << "/shared/.git\n";
  // The move runs only if the removal succeeded. With the folder still there, mv would put the
  // file inside it instead of replacing it.
  ASSERT_EQ(std::system(("rm -rf '" + tree.Path() + "/own/.git' && mv '" + tree.Path() +
                         "/own/.git.file' '" + tree.Path() + "/own/.git'")
                            .c_str()),
            0);
  EXPECT_FALSE(GitWorkTree::Find(tree.At16("own"), environment, {}, relative));
  // With the owner restored, the same two folders are found again, one through its ".git" file and
  // one from below the top.
  ASSERT_TRUE(giveTo(tree.Path() + "/shared/.git", ::geteuid()));
  EXPECT_TRUE(GitWorkTree::Find(tree.At16("own"), environment, {}, relative));
  EXPECT_TRUE(GitWorkTree::Find(tree.At16("shared/mine"), environment, {}, relative));
}
#endif

// A linked work tree's ".git" is a file that names its repository folder,
// whose "commondir" leads to the configuration and info/exclude.
TEST(GitWorkTreeTest, ReadsALinkedWorkTreeThroughItsCommonFolder) {
  if (!HaveGit()) GTEST_SKIP() << "git is not installed";
  testsupport::TempTree tree;
  const std::string repo = tree.Path() + "/repo";
  const std::string git = "env -i PATH=/usr/bin:/bin HOME='" + tree.Path() +
                          "' GIT_CONFIG_NOSYSTEM=1 git -C '" + repo + "' ";
  ASSERT_EQ(std::system(("git init -q '" + repo + "'").c_str()), 0);
  // A new work tree needs a commit to check out, and an empty one is enough. The name and address
  // are passed with `-c` because the emptied environment offers no identity to commit with.
  ASSERT_EQ(
      std::system((git + "-c user.name=t -c user.email=t@t commit -q --allow-empty -m x").c_str()),
      0);
  ASSERT_EQ(std::system((git + "worktree add -q '" + tree.Path() + "/linked' 2>/dev/null").c_str()),
            0);
  // The rule goes into the main repository's folder, not into the one the linked ".git" file
  // names, so it is found only by following "commondir".
  Append(repo + "/.git/info/exclude", "*.excluded\n");
  GitEnvironment environment;
  environment.readSystem = false;
  // AtTop is given the top itself and does not report a relative path, unlike Find.
  const std::optional<GitWorkTree> linked =
      GitWorkTree::AtTop(tree.At16("linked"), environment, {});
  ASSERT_TRUE(linked.has_value());
  // No file "a.excluded" is ever made, so the verdict rests on the name and the rules alone.
  EXPECT_EQ(linked->Decide("a.excluded", 0, false), IgnoreVerdict::Ignored);
}

}  // namespace
}  // namespace scanroll::listing
