// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ParseCommandLine.h"
#include "app/lister/ListerOptions.h"
#include "platform/FileNames.h"

namespace scanroll::lister {
namespace {

using testsupport::Parse;

// Hands lists of command-line words to Parse, which puts the program's name in front and calls
// ParseArguments, and checks the action, options and error that come back. Two tables carry the
// bulk: ValidCase rows pair words with a check on the resulting options, InvalidCase rows pair
// them with the exact error text. The single tests cover what a row can't express: the defaults,
// names that depend on the platform, the point where parsing stops, values taken over from a base,
// and repeated parses in one process. The defaults checked first are what the later rows build on.
TEST(ListerOptionsTest, NoArgumentsGiveTheDefaultsOfAFreshSettingsFile) {
  const ParseResult r = Parse({});
  // ASSERT ends the test here if parsing did not end in Run, so the options below are compared
  // only after a successful parse.
  ASSERT_EQ(r.action, Action::Run);
  const ListerOptions& o = r.options;
  EXPECT_FALSE(o.folder.has_value());
  EXPECT_EQ(o.mask, u"*.*");
  EXPECT_TRUE(o.subfolders);
  EXPECT_FALSE(o.foldersOnly);
  // No value means no limit on the depth; "-L -1" leads back to this same state.
  EXPECT_EQ(o.depthLimit, std::nullopt);
  EXPECT_FALSE(o.hidden);
  EXPECT_FALSE(o.system);
  EXPECT_TRUE(o.layout.indentFolders);
  EXPECT_TRUE(o.layout.name.shown);
  EXPECT_EQ(o.layout.name.width, 20);
  EXPECT_FALSE(o.layout.size.shown);
  // A hidden column has a width as well, so that a bare --size can show it with 10 and needs no
  // number.
  EXPECT_EQ(o.layout.size.width, 10);
  EXPECT_FALSE(o.layout.date.shown);
  EXPECT_EQ(o.layout.date.width, 16);
  EXPECT_FALSE(o.layout.attributes.shown);
  EXPECT_EQ(o.layout.attributes.width, 4);
  EXPECT_EQ(o.layout.sizeMode, listing::SizeMode::Binary);
  EXPECT_TRUE(o.selected.empty());
  EXPECT_FALSE(o.output.has_value());
  EXPECT_FALSE(o.lfLineEnds);
  EXPECT_FALSE(o.quiet);
  EXPECT_FALSE(o.layout.totals);
  EXPECT_EQ(o.format, OutputFormat::Text);
}

// One row of the table of accepted words. args leaves out the program's name, since Parse inserts
// it, and check looks just at the options the row is about.
struct ValidCase {
  const char* name;
  std::vector<std::string> args;
  std::function<void(const ListerOptions&)> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages;
// without it, it would dump the bytes of the struct.
void PrintTo(const ValidCase& c, std::ostream* os) { *os << c.name; }

// Carries no state of its own: a row reaches the test through GetParam().
class ValidArguments : public testing::TestWithParam<ValidCase> {};

// Parses the row's words, requires Run with an empty error, and then leaves the verdict on the
// options to the row's own check.
TEST_P(ValidArguments, SetTheOptions) {
  const ParseResult r = Parse(GetParam().args);
  // The error is streamed so that a row refused by mistake shows the parser's reason, not just two
  // differing actions.
  ASSERT_EQ(r.action, Action::Run) << r.error;
  EXPECT_TRUE(r.error.empty());
  GetParam().check(r.options);
}

// Rows that must parse. Repeated and opposite options stand in one row where their order matters:
// the later one decides. The numeric rows sit on the ends of the accepted ranges, such as 1 and
// 256 for the jobs; their neighbours just outside are in the table of invalid rows.
INSTANTIATE_TEST_SUITE_P(
    Options, ValidArguments,
    testing::Values(
        ValidCase{"MaskKeepsBlanksAndSeparators",
                  {"--mask=*.txt; *.doc"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.mask, u"*.txt; *.doc"); }},
        ValidCase{"EmptyMask", {"-m", ""}, [](const ListerOptions& o) { EXPECT_EQ(o.mask, u""); }},
        ValidCase{"MaskWithUmlaut",
                  {"-m", "\xC3\xA4*"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.mask, u"\u00E4*"); }},
        ValidCase{"ExcludeAddsExclusionItems",
                  {"--exclude=node_modules", "-m", "*.txt", "--exclude=*.tmp;*.bak"},
                  [](const ListerOptions& o) {
                    // The exclusions are kept apart from the mask, so -m does not discard the
                    // --exclude given before it.
                    EXPECT_EQ(o.mask, u"*.txt");
                    // EffectiveMask joins both: the value "*.tmp;*.bak" is split at the semicolon
                    // and its two items each get their own "!". A single "!" before the whole
                    // value would exclude *.tmp and leave *.bak as an item to include.
                    EXPECT_EQ(o.EffectiveMask(), u"*.txt;!node_modules;!*.tmp;!*.bak");
                  }},
        ValidCase{"ExcludeWithEmptyMask",
                  {"-m", "", "--exclude=x"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.EffectiveMask(), u"!x"); }},
        ValidCase{"JobsAtTheirLimits",
                  {"-j", "1", "--jobs=256"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.jobs, 256); }},
        ValidCase{"JobsDefaultToTheProcessors",
                  {},
                  [](const ListerOptions& o) { EXPECT_FALSE(o.jobs.has_value()); }},
        ValidCase{"NoSubdirs",
                  {"-R"},
                  [](const ListerOptions& o) {
                    EXPECT_FALSE(o.subfolders);
                    // With foldersOnly at its default of false, subfolders alone decides whether
                    // the tree is walked.
                    EXPECT_FALSE(o.WalksTree());
                  }},
        ValidCase{"LastOfSubdirsAndNoSubdirsWins",
                  {"-R", "--subdirs"},
                  [](const ListerOptions& o) { EXPECT_TRUE(o.subfolders); }},
        ValidCase{"OnlyDirsWalksTheTreeEvenWithNoSubdirs",
                  {"-R", "-d"},
                  [](const ListerOptions& o) {
                    EXPECT_TRUE(o.foldersOnly);
                    // -d does not set subfolders behind the user's back: the flag stays as -R left
                    // it, and WalksTree answers true because of foldersOnly. Code that needs to
                    // know whether to descend must therefore ask WalksTree, not read subfolders.
                    EXPECT_FALSE(o.subfolders);
                    EXPECT_TRUE(o.WalksTree());
                  }},
        ValidCase{"LevelsLowest",
                  {"-L", "-1"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.depthLimit, std::nullopt); }},
        ValidCase{"LevelsMinusOneAfterALimitIsEveryLevel",
                  {"-L3", "-L", "-1"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.depthLimit, std::nullopt); }},
        ValidCase{"LevelsHighest",
                  {"--levels=9999"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.depthLimit, 9999); }},
        ValidCase{
            "LevelsAttached", {"-L0"}, [](const ListerOptions& o) { EXPECT_EQ(o.depthLimit, 0); }},
        ValidCase{"HiddenAndSystemBundled",
                  {"-HSq"},
                  [](const ListerOptions& o) {
                    // One word, three flags: the letters of a bundle are taken one after the
                    // other. In "-L0" the rest of the word is a value instead, because -L takes
                    // one.
                    EXPECT_TRUE(o.hidden);
                    EXPECT_TRUE(o.system);
                    EXPECT_TRUE(o.quiet);
                  }},
        ValidCase{"NoIndent",
                  {"--no-indent"},
                  [](const ListerOptions& o) { EXPECT_FALSE(o.layout.indentFolders); }},
        ValidCase{"ColumnsOnKeepTheirWidths",
                  {"--size", "--date", "--attr"},
                  [](const ListerOptions& o) {
                    // Without "=" these options just turn the column on, and the width stays at
                    // its default. The following word is not taken as a width either.
                    EXPECT_TRUE(o.layout.size.shown);
                    EXPECT_EQ(o.layout.size.width, 10);
                    EXPECT_TRUE(o.layout.date.shown);
                    EXPECT_EQ(o.layout.date.width, 16);
                    EXPECT_TRUE(o.layout.attributes.shown);
                    EXPECT_EQ(o.layout.attributes.width, 4);
                  }},
        ValidCase{"ColumnWidthsAtTheirLimits",
                  {"--name=1", "--size=99", "--date=21", "--attr=5"},
                  [](const ListerOptions& o) {
                    // 1 and 99 are the ends of the range for a width; 0 and 100 are refused in the
                    // table of invalid rows.
                    EXPECT_EQ(o.layout.name.width, 1);
                    EXPECT_EQ(o.layout.size.width, 99);
                    EXPECT_EQ(o.layout.date.width, 21);
                    EXPECT_EQ(o.layout.attributes.width, 5);
                  }},
        ValidCase{"NoNameKeepsItsWidth",
                  {"--name=30", "--no-name"},
                  [](const ListerOptions& o) {
                    // --no-name clears the shown flag and nothing else, so 30 is still there if
                    // the column is turned on again without a number.
                    EXPECT_FALSE(o.layout.name.shown);
                    EXPECT_EQ(o.layout.name.width, 30);
                  }},
        ValidCase{
            "SizeUnits",
            {"--size-unit=decimal", "--size-unit", "bytes"},
            [](const ListerOptions& o) { EXPECT_EQ(o.layout.sizeMode, listing::SizeMode::Bytes); }},
        ValidCase{
            "SelectIsRepeatable",
            {"--select=a.txt", "--select", "b c.txt", "--select=a.txt"},
            [](const ListerOptions& o) {
              // The names keep the order they were given in, and a name given twice stays twice:
              // the parser does not sort or merge them.
              EXPECT_EQ(o.selected, (std::vector<std::u16string>{u"a.txt", u"b c.txt", u"a.txt"}));
            }},
        ValidCase{"OutputAndLf",
                  {"-o", "liste.txt", "--lf"},
                  [](const ListerOptions& o) {
                    EXPECT_EQ(o.output, u"liste.txt");
                    EXPECT_TRUE(o.lfLineEnds);
                  }},
        // "-" is standard output, also after a file; "./-" names a file.
        ValidCase{"DashOutputIsStandardOutput",
                  {"-o", "liste.txt", "--output=-"},
                  [](const ListerOptions& o) { EXPECT_FALSE(o.output.has_value()); }},
        ValidCase{"DashInAPathIsAFile",
                  {"-o", "./-"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.output, u"./-"); }},
        ValidCase{"Formats",
                  {"--format=csv"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.format, OutputFormat::Csv); }},
        ValidCase{"LastFormatWins",
                  {"--format=csv", "--format", "jsonl"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.format, OutputFormat::JsonLines); }},
        ValidCase{"TotalsWithSubfolders",
                  {"--totals=tree"},
                  [](const ListerOptions& o) {
                    // "tree" sets two flags: the totals themselves and the counting of subfolders
                    // in them.
                    EXPECT_TRUE(o.layout.totals);
                    EXPECT_TRUE(o.layout.totalsWithSubfolders);
                  }},
        ValidCase{"TotalsAloneAfterTree",
                  {"--totals=tree", "--totals"},
                  [](const ListerOptions& o) {
                    EXPECT_TRUE(o.layout.totals);
                    // A bare --totals replaces the earlier form as a whole. If it set just the
                    // first flag, the "tree" of the earlier word would live on.
                    EXPECT_FALSE(o.layout.totalsWithSubfolders);
                  }},
        ValidCase{"GitIgnoreAndOneFileSystem",
                  {"--gitignore", "-x"},
                  [](const ListerOptions& o) {
                    // -x is the short form of --one-file-system, which the next row spells out.
                    EXPECT_TRUE(o.gitIgnore);
                    EXPECT_TRUE(o.oneFileSystem);
                  }},
        ValidCase{"GitIgnoreAndOneFileSystemOff",
                  {"--gitignore", "--one-file-system", "--no-gitignore", "--no-one-file-system"},
                  [](const ListerOptions& o) {
                    // Both are on after the first two words, so false here proves that the "no"
                    // forms take them back, not merely that the default is off.
                    EXPECT_FALSE(o.gitIgnore);
                    EXPECT_FALSE(o.oneFileSystem);
                  }},
        ValidCase{"HtmlFormat",
                  {"--format=html"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.format, OutputFormat::Html); }},
        ValidCase{"TextFormat",
                  {"--format=jsonl", "--format=text"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.format, OutputFormat::Text); }},
        ValidCase{"TotalsOnAndOff",
                  {"--totals"},
                  [](const ListerOptions& o) { EXPECT_TRUE(o.layout.totals); }},
        ValidCase{"LastOfTotalsAndNoTotalsWins",
                  {"--totals", "--no-totals"},
                  [](const ListerOptions& o) { EXPECT_FALSE(o.layout.totals); }},
        ValidCase{"FolderAfterTheOptions",
                  {"-q", "/tmp/daten"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.folder, u"/tmp/daten"); }},
        ValidCase{"OptionsAfterTheFolder",
                  {"daten", "--size"},
                  [](const ListerOptions& o) {
                    // The first word that is no option does not end the options: --size after it
                    // still counts.
                    EXPECT_EQ(o.folder, u"daten");
                    EXPECT_TRUE(o.layout.size.shown);
                  }},
        ValidCase{"DoubleDashLetsAFolderBeginWithADash",
                  {"--", "-q"},
                  [](const ListerOptions& o) {
                    // After "--" a leading dash has lost its meaning, so "-q" lands in folder and
                    // the flag of that name stays off.
                    EXPECT_EQ(o.folder, u"-q");
                    EXPECT_FALSE(o.quiet);
                  }},
        ValidCase{"FolderThatIsNotUtf8KeepsItsBytes",
                  {"caf\xE9"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.folder, u"caf\xDCE9"); }},
        ValidCase{"UnambiguousAbbreviation",
                  {"--hid", "--no-ind"},
                  [](const ListerOptions& o) {
                    // A beginning is enough when it fits one option. "--s" in the invalid table
                    // fits several, among them --size, --select and --subdirs, and is refused.
                    EXPECT_TRUE(o.hidden);
                    EXPECT_FALSE(o.layout.indentFolders);
                  }}),
    [](const testing::TestParamInfo<ValidCase>& paramInfo) {
      // The name becomes part of the test's name, so GoogleTest needs it unique within the table
      // and made of letters, digits and underscores.
      return std::string(paramInfo.param.name);
    });

// One row of the table of refused words. There is no check on the options, because the action and
// the error text are all that the test compares after a failure.
struct InvalidCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // the error names the offending value
};

// Keeps failure messages to the row's name, as for ValidCase.
void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }

// A fixture apart from ValidArguments, since its parameter is of another type.
class InvalidArguments : public testing::TestWithParam<InvalidCase> {};

// Compares the whole message, so the wording, the option's spelling and the range it quotes are
// fixed here: whoever changes a limit or a text must change the row too.
TEST_P(InvalidArguments, FailWithAMessageNamingTheValue) {
  const ParseResult r = Parse(GetParam().args);
  EXPECT_EQ(r.action, Action::Fail);
  EXPECT_EQ(r.error, GetParam().message);
  // The message must fit on one line, without even a line end at its close.
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

// Rows that must fail. Numbers lie one step outside the range where that tells most: 0 and 257 for
// jobs, -2 and 10000 for levels. The twenty nines exceed 64 bits and must be reported as out of
// range, not wrap round to some accepted number. "3x" and "+3" show that the whole word must be a
// plain number. In "-qX" the message names "-X", the letter at fault, not the bundle.
INSTANTIATE_TEST_SUITE_P(
    Options, InvalidArguments,
    testing::Values(
        InvalidCase{
            "UnknownLongOption", {"--colour"}, "unbekannte oder mehrdeutige Option \"--colour\""},
        InvalidCase{"AmbiguousAbbreviation", {"--s"}, "unbekannte oder mehrdeutige Option \"--s\""},
        InvalidCase{"UnknownShortOption", {"-X"}, "unbekannte Option \"-X\""},
        InvalidCase{"UnknownShortOptionInABundle", {"-qX"}, "unbekannte Option \"-X\""},
        InvalidCase{"MissingValue", {"-L"}, "Option -L/--levels braucht einen Wert"},
        InvalidCase{"MissingLongValue", {"--size-unit"}, "Option --size-unit braucht einen Wert"},
        InvalidCase{"ValueForAFlag",
                    {"--hidden=1"},
                    "Option -H/--hidden erwartet keinen Wert: \"--hidden=1\""},
        InvalidCase{"JobsBelowRange",
                    {"--jobs=0"},
                    "ungültige Zahl der Threads \"0\" für -j/--jobs (erlaubt: 1 bis 256)"},
        InvalidCase{"JobsAboveRange",
                    {"-j", "257"},
                    "ungültige Zahl der Threads \"257\" für -j/--jobs (erlaubt: 1 bis 256)"},
        InvalidCase{"LevelsBelowRange",
                    {"-L", "-2"},
                    "ungültige Verzeichnisebenen \"-2\" für -L/--levels (erlaubt: -1 bis 9999)"},
        InvalidCase{"LevelsAboveRange",
                    {"--levels=10000"},
                    "ungültige Verzeichnisebenen \"10000\" für -L/--levels (erlaubt: -1 bis 9999)"},
        InvalidCase{"LevelsHuge",
                    {"--levels=99999999999999999999"},
                    "ungültige Verzeichnisebenen \"99999999999999999999\" für -L/--levels "
                    "(erlaubt: -1 bis 9999)"},
        InvalidCase{"LevelsNotANumber",
                    {"-L", "3x"},
                    "ungültige Verzeichnisebenen \"3x\" für -L/--levels (erlaubt: -1 bis 9999)"},
        InvalidCase{"LevelsWithPlus",
                    {"-L", "+3"},
                    "ungültige Verzeichnisebenen \"+3\" für -L/--levels (erlaubt: -1 bis 9999)"},
        InvalidCase{"WidthZero",
                    {"--name=0"},
                    "ungültige Spaltenbreite \"0\" für --name (erlaubt: 1 bis 99)"},
        InvalidCase{"WidthAboveRange",
                    {"--attr=100"},
                    "ungültige Spaltenbreite \"100\" für --attr (erlaubt: 1 bis 99)"},
        InvalidCase{"WidthEmpty",
                    {"--size="},
                    "ungültige Spaltenbreite \"\" für --size (erlaubt: 1 bis 99)"},
        InvalidCase{"UnknownSizeUnit",
                    {"--size-unit=kib"},
                    "ungültige Größeneinheit \"kib\" für --size-unit (erlaubt: bytes, binary, "
                    "decimal)"},
        InvalidCase{"SelectWithAPath",
                    {"--select=sub/a.txt"},
                    "--select erwartet den Namen einer Datei im Verzeichnis, nicht \"sub/a.txt\""},
        InvalidCase{"SelectEmpty",
                    {"--select="},
                    "--select erwartet den Namen einer Datei im Verzeichnis, nicht \"\""},
        InvalidCase{"EmptyOutput", {"-o", ""}, "leerer Dateiname für -o/--output"},
        InvalidCase{"UnknownFormat",
                    {"--format=xlsx"},
                    "ungültiges Format \"xlsx\" für --format (erlaubt: text, csv, jsonl, html)"},
        InvalidCase{"FormatInCapitals",
                    {"--format=CSV"},
                    "ungültiges Format \"CSV\" für --format (erlaubt: text, csv, jsonl, html)"},
        InvalidCase{"TotalsOfAnotherKind",
                    {"--totals=all"},
                    "ungültiger Wert \"all\" für --totals (erlaubt: tree)"},
        InvalidCase{"TwoFolders", {"a", "b"}, "mehr als ein Verzeichnis angegeben: \"b\""}),
    [](const testing::TestParamInfo<InvalidCase>& paramInfo) {
      // Same demands as in the valid table: unique, and fit for a test's name.
      return std::string(paramInfo.param.name);
    });

// Tries the same two names on every platform and lets the build decide which outcome is right.
TEST(ListerOptionsTest, SelectTakesTheNameOfAFileAsTheSystemWritesNames) {
  // "\\" and ":" are part of a path on Windows (a subfolder, a drive), an
  // ordinary character of a name on Linux.
  for (const char* name : {"sub\\a.txt", "C:a.txt"}) {
    // One side has to be a std::string, since two char pointers can't be added.
    const ParseResult r = Parse({std::string("--select=") + name});
#ifdef _WIN32
    EXPECT_EQ(r.action, Action::Fail) << name;
#else
    // The options hold UTF-16, so the expected name goes through DecodeFileName; comparing whole
    // vectors also shows that exactly one name was stored.
    EXPECT_EQ(r.options.selected, std::vector<std::u16string>{platform::DecodeFileName(name)});
#endif
  }
}

// Words are handled from left to right, and the first one that settles the outcome wins.
TEST(ListerOptionsTest, HelpAndVersionStopTheParsing) {
  // The unknown --colour comes after --help and is not reached.
  EXPECT_EQ(Parse({"--help", "--colour"}).action, Action::ShowHelp);
  EXPECT_EQ(Parse({"-h"}).action, Action::ShowHelp);
  EXPECT_EQ(Parse({"--version"}).action, Action::ShowVersion);
  // In the opposite order the unknown option fails before --help is seen.
  EXPECT_EQ(Parse({"--colour", "--help"}).action, Action::Fail);
}

// The base stands for settings loaded earlier. Its values differ from the defaults, for example
// "*.txt" against "*.*", so a value that was reset can't pass for one that was kept.
TEST(ListerOptionsTest, OptionsOverrideTheBaseAndKeepTheRest) {
  ListerOptions base;
  base.mask = u"*.txt";
  base.hidden = true;
  base.subfolders = false;
  base.depthLimit = 3;
  // The pair is shown and width, here a visible column of 12.
  base.layout.size = {true, 12};
  base.layout.name = {false, 30};
  base.folder = u"/gespeichert";

  // "--name" has no "=", so the "-L" after it is read as the next option and not as a width.
  const ParseResult r = Parse({"--no-size", "--name", "-L", "5"}, base);
  ASSERT_EQ(r.action, Action::Run);
  EXPECT_EQ(r.options.mask, u"*.txt");
  EXPECT_TRUE(r.options.hidden);
  EXPECT_FALSE(r.options.subfolders);
  EXPECT_EQ(r.options.depthLimit, 5);
  EXPECT_FALSE(r.options.layout.size.shown);
  // 12 comes from the base; 10 would mean that --no-size had put the default back.
  EXPECT_EQ(r.options.layout.size.width, 12);
  EXPECT_TRUE(r.options.layout.name.shown);
  // The base hid the name but kept 30 for it, and a bare --name shows it again at that width.
  EXPECT_EQ(r.options.layout.name.width, 30);
  EXPECT_EQ(r.options.folder, u"/gespeichert");
}

// Runs a failing and a successful parse in turn, twice, so that each kind also follows the other.
TEST(ListerOptionsTest, ParsingTwiceGivesTheSameResult) {
  // getopt keeps state between calls; each parse must start afresh.
  for (int i = 0; i < 2; ++i) {
    // This fails in the middle of a bundle, the awkward place to stop: a position remembered
    // inside "-qX" would make the next call read on from there.
    const ParseResult r = Parse({"-qX"});
    EXPECT_EQ(r.error, "unbekannte Option \"-X\"");
    // The folder stands before the option, so this parse also has to look past a word that is no
    // option, right after the failure.
    const ParseResult ok = Parse({"daten", "-H"});
    EXPECT_EQ(ok.options.folder, u"daten");
    EXPECT_TRUE(ok.options.hidden);
  }
}

}  // namespace
}  // namespace scanroll::lister
