// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built scanroll-list with folder totals and in its CSV and JSON
// Lines formats on trees in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunLister.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using scanroll::testsupport::TempFolder;
using RunResult = scanroll::testsupport::ListerResult;

class ListerExportTest : public testing::Test {
 protected:
  // Two levels: daten/{a.txt, b.txt}, daten/A/{a1.txt, z.txt}, daten/A B/m.txt,
  // daten/A/deep/d.txt. The sibling "A B" sorts between the files of "A".
  void MakeTree() const {
    temp_.WriteFile("daten/a.txt", "");
    temp_.WriteFile("daten/b.txt", std::string(1234, 'x'));
    temp_.WriteFile("daten/A/a1.txt", std::string(10, 'x'));
    temp_.WriteFile("daten/A/z.txt", std::string(20, 'x'));
    temp_.WriteFile("daten/A B/m.txt", std::string(5, 'x'));
    temp_.WriteFile("daten/A/deep/d.txt", std::string(7, 'x'));
  }
  std::string Root() const { return (temp_.Path() / "daten").string(); }
  RunResult Lister(std::vector<std::string> args, const std::string& locale = "C.UTF-8") const {
    return scanroll::testsupport::RunLister(temp_, std::move(args), {{"LC_ALL", locale}});
  }

  TempFolder temp_;
};

// Counted by hand: "A" holds a1.txt and z.txt (30 B) in two runs and has
// one total, after the second; six files of 1276 bytes in four folders.
TEST_F(ListerExportTest, TotalsOfATwoLevelTreeWithInterleavedSiblings) {
  MakeTree();
  const RunResult r = Lister({"--totals", "--lf", "--name=8", Root()}, "de_DE.UTF-8");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "==> " + Root() +
                       "\n"
                       "  a.txt  \n"
                       "  b.txt  \n"
                       "   2 Dateien, 1,21 KiB\n"
                       "\n"
                       " ==> " +
                       Root() +
                       "/A\n"
                       "   a1.txt \n"
                       "\n"
                       " ==> " +
                       Root() +
                       "/A B\n"
                       "   m.txt  \n"
                       "    1 Datei, 5 B\n"
                       "\n"
                       " ==> " +
                       Root() +
                       "/A\n"
                       "   z.txt  \n"
                       "    2 Dateien, 30 B\n"
                       "\n"
                       "  ==> " +
                       Root() +
                       "/A/deep\n"
                       "    d.txt  \n"
                       "     1 Datei, 7 B\n"
                       "\n"
                       "Gesamt: 6 Dateien in 4 Verzeichnissen, 1,25 KiB\n");
  // The status lines are those of the listing without totals.
  EXPECT_EQ(r.err, "4 Verzeichnisse durchsucht\n6 Dateien gefunden\n");
  // The same on one thread as on several, and in bytes with the unit.
  EXPECT_EQ(Lister({"--totals", "--lf", "--name=8", "-j", "1", Root()}, "de_DE.UTF-8").out, r.out);
  const RunResult bytes = Lister({"--totals", "--lf", "--size-unit=bytes", Root()}, "de_DE.UTF-8");
  EXPECT_NE(bytes.out.find("\n   2 Dateien, 1.234 B\n\n"), std::string::npos) << bytes.out;
  EXPECT_TRUE(bytes.out.ends_with("\n\nGesamt: 6 Dateien in 4 Verzeichnissen, 1.276 B\n"))
      << bytes.out;
}

TEST_F(ListerExportTest, TotalsOffGiveTheListingOfBefore) {
  MakeTree();
  const RunResult plain = Lister({Root()});
  ASSERT_EQ(plain.exitCode, 0);
  EXPECT_EQ(Lister({"--totals", "--no-totals", Root()}).out, plain.out);
  temp_.WriteFile("aus.ini", "[Config]\r\nTotals=0\r\n");
  EXPECT_EQ(Lister({"--settings=" + (temp_.Path() / "aus.ini").string(), Root()}).out, plain.out);
  EXPECT_EQ(plain.out.find("Gesamt"), std::string::npos);
}

TEST_F(ListerExportTest, StoredTotalsAreReadAndCanBeOverridden) {
  MakeTree();
  temp_.WriteFile("an.ini", "[Config]\r\nTotals=1\r\n");
  const std::string settings = "--settings=" + (temp_.Path() / "an.ini").string();
  EXPECT_TRUE(Lister({settings, "--lf", Root()})
                  .out.ends_with("\n\nGesamt: 6 Dateien in 4 Verzeichnissen, 1.25 KiB\n"));
  EXPECT_EQ(Lister({settings, "--no-totals", Root()}).out, Lister({Root()}).out);
}

TEST_F(ListerExportTest, SelectedFilesGetTheGrandTotalAloneAndFoldersOnlyNone) {
  MakeTree();
  EXPECT_EQ(Lister({"--totals", "--lf", "--name=8", "--select=b.txt", Root()}).out,
            "  b.txt  \n\nGesamt: 1 Datei in 1 Verzeichnis, 1.21 KiB\n");
  const RunResult folders = Lister({"--totals", "--lf", "-d", Root()});
  EXPECT_EQ(folders.out, Lister({"--lf", "-d", Root()}).out);
}

struct FormatCase {
  const char* name;
  std::vector<std::string> args;
  std::string start;  // how the bytes begin
  bool crlf;
  bool rows;  // one row per file, without totals
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class ListerFormatTest : public ListerExportTest, public testing::WithParamInterface<FormatCase> {};

// --lf is the text's and the CSV's choice of line end and mark; JSON Lines
// has LF and no mark anyway. A file gets the same bytes as standard output.
TEST_P(ListerFormatTest, LineEndsAndMarkAndTheOutputFile) {
  MakeTree();
  std::vector<std::string> args = GetParam().args;
  args.push_back(Root());
  const RunResult out = Lister(args);
  ASSERT_EQ(out.exitCode, 0) << out.err;
  EXPECT_EQ(out.out.rfind(GetParam().start, 0), 0u) << out.out;
  EXPECT_EQ(out.out.find("\r\n") != std::string::npos, GetParam().crlf);
  if (GetParam().rows) {
    EXPECT_EQ(out.out.find("Gesamt"), std::string::npos);
  }
  EXPECT_EQ(out.err, "4 Verzeichnisse durchsucht\n6 Dateien gefunden\n");
  args.insert(args.begin(), "--output=" + (temp_.Path() / "liste").string());
  ASSERT_EQ(Lister(args).exitCode, 0);
  EXPECT_EQ(temp_.ReadFile("liste"), out.out);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ListerFormatTest,
    testing::Values(
        FormatCase{"Text", {"--format=text", "--totals"}, "\xEF\xBB\xBF==> /", true, false},
        FormatCase{
            "Csv", {"--format=csv", "--totals"}, "\xEF\xBB\xBFVerzeichnis,Name\r\n", true, true},
        FormatCase{"CsvLf", {"--format=csv", "--lf"}, "Verzeichnis,Name\n", false, true},
        FormatCase{"JsonLines", {"--format=jsonl", "--totals"}, "{\"folder\": \"/", false, true},
        FormatCase{"JsonLinesLf", {"--format=jsonl", "--lf"}, "{\"folder\": \"/", false, true}),
    [](const testing::TestParamInfo<FormatCase>& paramInfo) { return paramInfo.param.name; });

// Written in parts while the walk runs (here parts of a single entry and
// up), every form has the bytes of the listing written after a walk on one
// thread; the page apart from the time it was made.
TEST_F(ListerExportTest, WrittenWhileTheWalkRunsEveryFormHasTheBytesOfOneThread) {
  MakeTree();
  for (int i = 0; i < 30; ++i) {
    temp_.WriteFile("daten/A/ordner " + std::to_string(i % 7) + "/x" + std::to_string(i), "x");
  }
  const auto fromHeaderEnd = [](const std::string& bytes) {
    const std::size_t end = bytes.find("</header>");
    return end == std::string::npos ? bytes : bytes.substr(end);
  };
  for (const char* format : {"text", "csv", "jsonl", "html"}) {
    SCOPED_TRACE(format);
    const std::vector<std::string> args = {std::string("--format=") + format, "--size", "--date",
                                           Root()};
    std::vector<std::string> one = args;
    one.insert(one.begin(), "--jobs=1");
    const RunResult reference = Lister(one);
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    std::vector<std::string> four = args;
    four.insert(four.begin(), "--jobs=4");
    const RunResult parts = scanroll::testsupport::RunLister(
        temp_, four, {{"LC_ALL", "C.UTF-8"}, {"SCANROLL_LIST_TEST_PART_ENTRIES", "1"}});
    ASSERT_EQ(parts.exitCode, 0) << parts.err;
    EXPECT_EQ(fromHeaderEnd(parts.out), fromHeaderEnd(reference.out));
    EXPECT_EQ(parts.err, reference.err);
  }
}

TEST_F(ListerExportTest, CsvSeparatorFollowsTheDecimalSeparatorOfTheLocale) {
  MakeTree();
  EXPECT_EQ(Lister({"--format=csv", "--lf", "--size", Root()}, "de_DE.UTF-8").out.substr(0, 25),
            "Verzeichnis;Name;Gr\xC3\xB6\xC3\x9F"
            "e\n");
  EXPECT_EQ(Lister({"--format=csv", "--lf", "--size", Root()}, "en_US.UTF-8").out.substr(0, 17),
            "Folder,Name,Size\n");
}

TEST_F(ListerExportTest, JsonLinesAndCsvAreUtf8InALegacyLocale) {
  temp_.WriteFile("daten/\xC3\xA4rger.txt", "");
  const RunResult csv = Lister({"--format=csv", "--lf", Root()}, "C");
  EXPECT_EQ(csv.out, "Verzeichnis,Name\n" + Root() + ",\xC3\xA4rger.txt\n");
  const RunResult json = Lister({"--format=jsonl", Root()}, "C");
  EXPECT_EQ(json.out, "{\"folder\": \"" + Root() + "\", \"name\": \"\xC3\xA4rger.txt\"}\n");
}

}  // namespace
