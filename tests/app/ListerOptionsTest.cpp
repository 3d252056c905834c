#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ParseCommandLine.h"
#include "app/lister/ListerOptions.h"

namespace scanroll::lister {
namespace {

TEST(ListerOptionsTest, NoArgumentsGiveTheDefaultsOfAFreshSettingsFile) {
  const ParseResult r = Parse({});
  ASSERT_EQ(r.action, Action::Run);
  const ListerOptions& o = r.options;
  EXPECT_FALSE(o.Folder.has_value());
  EXPECT_EQ(o.Mask, u"*.*");
  EXPECT_TRUE(o.Subdirectories);
  EXPECT_FALSE(o.OnlyDirectories);
  EXPECT_EQ(o.Levels, -1);
  EXPECT_FALSE(o.Hidden);
  EXPECT_FALSE(o.System);
  EXPECT_TRUE(o.Layout.Indent);
  EXPECT_TRUE(o.Layout.Name.Shown);
  EXPECT_EQ(o.Layout.Name.Width, 20);
  EXPECT_FALSE(o.Layout.Size.Shown);
  EXPECT_EQ(o.Layout.Size.Width, 10);
  EXPECT_FALSE(o.Layout.Date.Shown);
  EXPECT_EQ(o.Layout.Date.Width, 16);
  EXPECT_FALSE(o.Layout.Attributes.Shown);
  EXPECT_EQ(o.Layout.Attributes.Width, 4);
  EXPECT_EQ(o.Layout.SizeItem, 1);
  EXPECT_TRUE(o.Selected.empty());
  EXPECT_FALSE(o.Output.has_value());
  EXPECT_FALSE(o.LfLineEnds);
  EXPECT_FALSE(o.Quiet);
}

struct ValidCase {
  const char* name;
  std::vector<std::string> args;
  std::function<void(const ListerOptions&)> check;
};

class ValidArguments : public testing::TestWithParam<ValidCase> {};

TEST_P(ValidArguments, SetTheOptions) {
  const ParseResult r = Parse(GetParam().args);
  ASSERT_EQ(r.action, Action::Run) << r.error;
  EXPECT_TRUE(r.error.empty());
  GetParam().check(r.options);
}

INSTANTIATE_TEST_SUITE_P(
    Options, ValidArguments,
    testing::Values(
        ValidCase{"MaskKeepsBlanksAndSeparators",
                  {"--mask=*.txt; *.doc"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.Mask, u"*.txt; *.doc"); }},
        ValidCase{"EmptyMask", {"-m", ""}, [](const ListerOptions& o) { EXPECT_EQ(o.Mask, u""); }},
        ValidCase{"MaskWithUmlaut",
                  {"-m", "\xC3\xA4*"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.Mask, u"\u00E4*"); }},
        ValidCase{"NoSubdirs",
                  {"-R"},
                  [](const ListerOptions& o) {
                    EXPECT_FALSE(o.Subdirectories);
                    EXPECT_FALSE(o.TreeWalk());
                  }},
        ValidCase{"LastOfSubdirsAndNoSubdirsWins",
                  {"-R", "--subdirs"},
                  [](const ListerOptions& o) { EXPECT_TRUE(o.Subdirectories); }},
        ValidCase{"OnlyDirsWalksTheTreeEvenWithNoSubdirs",
                  {"-R", "-d"},
                  [](const ListerOptions& o) {
                    EXPECT_TRUE(o.OnlyDirectories);
                    EXPECT_FALSE(o.Subdirectories);
                    EXPECT_TRUE(o.TreeWalk());
                  }},
        ValidCase{
            "LevelsLowest", {"-L", "-1"}, [](const ListerOptions& o) { EXPECT_EQ(o.Levels, -1); }},
        ValidCase{"LevelsHighest",
                  {"--levels=9999"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.Levels, 9999); }},
        ValidCase{
            "LevelsAttached", {"-L0"}, [](const ListerOptions& o) { EXPECT_EQ(o.Levels, 0); }},
        ValidCase{"HiddenAndSystemBundled",
                  {"-HSq"},
                  [](const ListerOptions& o) {
                    EXPECT_TRUE(o.Hidden);
                    EXPECT_TRUE(o.System);
                    EXPECT_TRUE(o.Quiet);
                  }},
        ValidCase{"NoIndent",
                  {"--no-indent"},
                  [](const ListerOptions& o) { EXPECT_FALSE(o.Layout.Indent); }},
        ValidCase{"ColumnsOnKeepTheirWidths",
                  {"--size", "--date", "--attr"},
                  [](const ListerOptions& o) {
                    EXPECT_TRUE(o.Layout.Size.Shown);
                    EXPECT_EQ(o.Layout.Size.Width, 10);
                    EXPECT_TRUE(o.Layout.Date.Shown);
                    EXPECT_EQ(o.Layout.Date.Width, 16);
                    EXPECT_TRUE(o.Layout.Attributes.Shown);
                    EXPECT_EQ(o.Layout.Attributes.Width, 4);
                  }},
        ValidCase{"ColumnWidthsAtTheirLimits",
                  {"--name=1", "--size=99", "--date=21", "--attr=5"},
                  [](const ListerOptions& o) {
                    EXPECT_EQ(o.Layout.Name.Width, 1);
                    EXPECT_EQ(o.Layout.Size.Width, 99);
                    EXPECT_EQ(o.Layout.Date.Width, 21);
                    EXPECT_EQ(o.Layout.Attributes.Width, 5);
                  }},
        ValidCase{"NoNameKeepsItsWidth",
                  {"--name=30", "--no-name"},
                  [](const ListerOptions& o) {
                    EXPECT_FALSE(o.Layout.Name.Shown);
                    EXPECT_EQ(o.Layout.Name.Width, 30);
                  }},
        ValidCase{"SizeUnits",
                  {"--size-unit=decimal", "--size-unit", "bytes"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.Layout.SizeItem, 0); }},
        ValidCase{
            "SelectIsRepeatable",
            {"--select=a.txt", "--select", "b c.txt", "--select=a.txt"},
            [](const ListerOptions& o) {
              EXPECT_EQ(o.Selected, (std::vector<std::u16string>{u"a.txt", u"b c.txt", u"a.txt"}));
            }},
        ValidCase{"OutputAndLf",
                  {"-o", "liste.txt", "--lf"},
                  [](const ListerOptions& o) {
                    EXPECT_EQ(o.Output, u"liste.txt");
                    EXPECT_TRUE(o.LfLineEnds);
                  }},
        ValidCase{"FolderAfterTheOptions",
                  {"-q", "/tmp/daten"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.Folder, u"/tmp/daten"); }},
        ValidCase{"OptionsAfterTheFolder",
                  {"daten", "--size"},
                  [](const ListerOptions& o) {
                    EXPECT_EQ(o.Folder, u"daten");
                    EXPECT_TRUE(o.Layout.Size.Shown);
                  }},
        ValidCase{"DoubleDashLetsAFolderBeginWithADash",
                  {"--", "-q"},
                  [](const ListerOptions& o) {
                    EXPECT_EQ(o.Folder, u"-q");
                    EXPECT_FALSE(o.Quiet);
                  }},
        ValidCase{"FolderThatIsNotUtf8KeepsItsBytes",
                  {"caf\xE9"},
                  [](const ListerOptions& o) { EXPECT_EQ(o.Folder, u"caf\xDCE9"); }},
        ValidCase{"UnambiguousAbbreviation",
                  {"--hid", "--no-ind"},
                  [](const ListerOptions& o) {
                    EXPECT_TRUE(o.Hidden);
                    EXPECT_FALSE(o.Layout.Indent);
                  }}),
    [](const testing::TestParamInfo<ValidCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

struct InvalidCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // the error names the offending value
};

class InvalidArguments : public testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidArguments, FailWithAMessageNamingTheValue) {
  const ParseResult r = Parse(GetParam().args);
  EXPECT_EQ(r.action, Action::Fail);
  EXPECT_EQ(r.error, GetParam().message);
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Options, InvalidArguments,
    testing::Values(
        InvalidCase{
            "UnknownLongOption", {"--colour"}, "unbekannte oder mehrdeutige Option \"--colour\""},
        InvalidCase{"AmbiguousAbbreviation", {"--s"}, "unbekannte oder mehrdeutige Option \"--s\""},
        InvalidCase{"UnknownShortOption", {"-x"}, "unbekannte Option \"-x\""},
        InvalidCase{"UnknownShortOptionInABundle", {"-qx"}, "unbekannte Option \"-x\""},
        InvalidCase{"MissingValue", {"-L"}, "Option -L/--levels braucht einen Wert"},
        InvalidCase{"MissingLongValue", {"--size-unit"}, "Option --size-unit braucht einen Wert"},
        InvalidCase{"ValueForAFlag",
                    {"--hidden=1"},
                    "Option -H/--hidden erwartet keinen Wert: \"--hidden=1\""},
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
        InvalidCase{"TwoFolders", {"a", "b"}, "mehr als ein Verzeichnis angegeben: \"b\""}),
    [](const testing::TestParamInfo<InvalidCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

TEST(ListerOptionsTest, HelpAndVersionStopTheParsing) {
  EXPECT_EQ(Parse({"--help", "--colour"}).action, Action::ShowHelp);
  EXPECT_EQ(Parse({"-h"}).action, Action::ShowHelp);
  EXPECT_EQ(Parse({"--version"}).action, Action::ShowVersion);
  EXPECT_EQ(Parse({"--colour", "--help"}).action, Action::Fail);
}

TEST(ListerOptionsTest, OptionsOverrideTheBaseAndKeepTheRest) {
  ListerOptions base;
  base.Mask = u"*.txt";
  base.Hidden = true;
  base.Subdirectories = false;
  base.Levels = 3;
  base.Layout.Size = {true, 12};
  base.Layout.Name = {false, 30};
  base.Folder = u"/gespeichert";

  const ParseResult r = Parse({"--no-size", "--name", "-L", "5"}, base);
  ASSERT_EQ(r.action, Action::Run);
  EXPECT_EQ(r.options.Mask, u"*.txt");
  EXPECT_TRUE(r.options.Hidden);
  EXPECT_FALSE(r.options.Subdirectories);
  EXPECT_EQ(r.options.Levels, 5);
  EXPECT_FALSE(r.options.Layout.Size.Shown);
  EXPECT_EQ(r.options.Layout.Size.Width, 12);
  EXPECT_TRUE(r.options.Layout.Name.Shown);
  EXPECT_EQ(r.options.Layout.Name.Width, 30);
  EXPECT_EQ(r.options.Folder, u"/gespeichert");
}

TEST(ListerOptionsTest, ParsingTwiceGivesTheSameResult) {
  // getopt keeps state between calls; each parse must start afresh.
  for (int i = 0; i < 2; ++i) {
    const ParseResult r = Parse({"-qx"});
    EXPECT_EQ(r.error, "unbekannte Option \"-x\"");
    const ParseResult ok = Parse({"daten", "-H"});
    EXPECT_EQ(ok.options.Folder, u"daten");
    EXPECT_TRUE(ok.options.Hidden);
  }
}

}  // namespace
}  // namespace scanroll::lister
