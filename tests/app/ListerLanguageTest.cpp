// SPDX-License-Identifier: GPL-3.0-or-later
// The built scanroll-list speaks English in an English locale and German in
// a German or the C locale; its listing is the same in every language.
#include <gtest/gtest.h>
#include <locale.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "RunLister.h"

namespace {

namespace fs = std::filesystem;
using scanroll::testsupport::ListerResult;
using scanroll::testsupport::TempFolder;
using Environment = std::map<std::string, std::string>;

struct LanguageCase {
  const char* name;
  Environment env;  // LC_ALL is unset unless given
  bool english;
  friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }
};

struct Texts {
  std::string helpStart, usageError;
  std::string folderError;  // up to the system's reason, which follows the locale too
  std::string status;
  std::string grandTotal, csvHeader;  // the header with "," between the captions
};

const Texts kGerman{
    "Aufruf: scanroll-list [OPTION]... [VERZEICHNIS]\n",
    "scanroll-list: ungültige Spaltenbreite \"0\" für --size (erlaubt: 1 bis 99) (--help zeigt "
    "die Optionen)\n",
    "scanroll-list: Verzeichnis \"ROOT/fehlt\" kann nicht gelesen werden: ",
    "1 Verzeichnisse durchsucht\n1 Dateien gefunden\n",
    "Gesamt: 1 Datei in 1 Verzeichnis, 1 B\n",
    "Verzeichnis,Name,Größe\n"};
const Texts kEnglish{
    "Usage: scanroll-list [OPTION]... [FOLDER]\n",
    "scanroll-list: invalid column width \"0\" for --size (allowed: 1 to 99) (--help shows the "
    "options)\n",
    "scanroll-list: folder \"ROOT/fehlt\" cannot be read: ",
    "1 folder searched\n1 file found\n",
    "Total: 1 file in 1 folder, 1 B\n",
    "Folder,Name,Size\n"};

bool HasLocale(const char* name) {
  const locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
  if (locale == nullptr) return false;
  freelocale(locale);
  return true;
}

class ListerLanguageTest : public testing::TestWithParam<LanguageCase> {
 protected:
  void SetUp() override {
    for (const char* name : {"en_US.UTF-8", "de_DE.UTF-8"}) {
      ASSERT_TRUE(HasLocale(name))
          << "the locale " << name << " is missing; scripts/install-deps.sh generates it";
    }
    fs::create_directories(root_);
    fs::create_directories(temp_.Path() / "home");
    std::ofstream(root_ / "eins.txt") << "1";
  }

  ListerResult Lister(std::vector<std::string> args, Environment env = GetParam().env) {
    env.try_emplace("LC_ALL", "");
    return scanroll::testsupport::RunLister(temp_, std::move(args), env);
  }

  std::string WithRoot(std::string text) const {
    text.replace(text.find("ROOT"), 4, root_.string());
    return text;
  }

  TempFolder temp_;
  const fs::path root_ = temp_.Path() / "daten";
};

TEST_P(ListerLanguageTest, HelpMessagesAndStatusLines) {
  const Texts& expected = GetParam().english ? kEnglish : kGerman;
  const ListerResult help = Lister({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.substr(0, help.out.find('\n') + 1), expected.helpStart);

  const ListerResult usage = Lister({"--size=0", root_.string()});
  EXPECT_EQ(usage.exitCode, 2);
  EXPECT_EQ(usage.err, expected.usageError);

  const ListerResult missing = Lister({(root_ / "fehlt").string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err.rfind(WithRoot(expected.folderError), 0), 0u) << missing.err;

  const ListerResult listed = Lister({"--lf", root_.string()});
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_EQ(listed.err, expected.status);
  // The listing has no words: the same bytes in every language.
  EXPECT_EQ(listed.out, Lister({"--lf", root_.string()}, {{"LC_ALL", "C.UTF-8"}}).out);
  EXPECT_EQ(listed.out.rfind("==> " + root_.string() + "\n", 0), 0u);
}

// The totals' words and the CSV header follow the messages language; the
// CSV separator follows the numbers' locale, whatever the language.
TEST_P(ListerLanguageTest, TotalsAndCsvHeaderInTheMessagesLanguage) {
  const Texts& expected = GetParam().english ? kEnglish : kGerman;
  const ListerResult totals = Lister({"--lf", "--totals", root_.string()});
  EXPECT_EQ(totals.exitCode, 0);
  EXPECT_TRUE(totals.out.ends_with("\n\n" + expected.grandTotal)) << totals.out;

  const ListerResult csv = Lister({"--format=csv", "--lf", "--size", root_.string()});
  EXPECT_EQ(csv.exitCode, 0);
  std::string header = csv.out.substr(0, csv.out.find('\n') + 1);
  for (char& c : header) c = c == ';' ? ',' : c;
  EXPECT_EQ(header, expected.csvHeader);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ListerLanguageTest,
    testing::Values(
        LanguageCase{"English", {{"LANG", "en_US.UTF-8"}}, true},
        LanguageCase{"German", {{"LANG", "de_DE.UTF-8"}}, false},
        LanguageCase{"CLocale", {{"LC_ALL", "C.UTF-8"}}, false},
        LanguageCase{"CLocaleIgnoresLanguage", {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "en"}}, false},
        LanguageCase{"MessagesCategoryDecides",
                     {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}},
                     true},
        LanguageCase{"LanguageListBeforeTheLocale",
                     {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en_GB:de"}},
                     true},
        // A German user's English fallback in LANGUAGE leaves the texts German.
        LanguageCase{"GermanFirstInLanguageList",
                     {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de_DE:en"}},
                     false},
        // No catalogue for French: English, not the German source texts.
        LanguageCase{
            "LanguageWithoutCatalogue", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr_FR:fr"}}, true}),
    [](const testing::TestParamInfo<LanguageCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

}  // namespace
