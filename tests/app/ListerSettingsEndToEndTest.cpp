// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built scanroll-list with --settings, with a home and a
// configuration folder of its own in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunLister.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using scanroll::testsupport::TempFolder;

using RunResult = scanroll::testsupport::ListerResult;

// Compares what scanroll-list prints and returns when its options come from a settings file with
// what the same options give on the command line. The fixture builds a small tree under "daten";
// tests write an INI file, and Lister() runs the program through RunLister with XDG_CONFIG_HOME
// pointing into the temporary folder. Each run hands back its output as strings, so one test can
// compare several runs although they reuse the same capture files.
class ListerSettingsTest : public ::testing::Test {
 protected:
  // Only "home/.config" is made here, not the program's own folder below it, because one test
  // checks that a run doesn't create that folder. The 1234 bytes of a.txt give a size that is easy
  // to find in the output.
  ListerSettingsTest() {
    temp_.MakeFolder("home/.config");
    temp_.WriteFile("daten/a.txt", std::string(1234, 'x'));
    temp_.WriteFile("daten/b.doc", "x");
    temp_.WriteFile("daten/sub/c.txt", "x");
  }

  std::string Path(const std::string& relative) const { return (temp_.Path() / relative).string(); }
  std::string Root() const { return Path("daten"); }
  // The window's settings file.
  std::string WindowFile() const { return Path("home/.config/Tovarin-Tools/scanroll.ini"); }
  // Adds the section header only, so the caller ends each of its lines with "\r\n".
  void WriteWindowFile(const std::string& configLines) const {
    temp_.WriteFile("home/.config/Tovarin-Tools/scanroll.ini", "[Config]\r\n" + configLines);
  }

  // LF line ends and no status lines, so that the listing alone is compared.
  RunResult Lister(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--lf", "-q"});
    return scanroll::testsupport::RunLister(temp_, std::move(args),
                                            {{"XDG_CONFIG_HOME", Path("home/.config")}});
  }

  TempFolder temp_;
};

TEST_F(ListerSettingsTest, StartsFromTheWindowsStoredOptions) {
  // FilterIndex counts label and mask pairs from zero: 0 is "alle" with *.*, 1 is "Texte" with
  // *.txt. A negative column value means shown at that width, so NameCol=-8 matches --name=8
  // below.
  WriteWindowFile("Directory=" + Root() +
                  "\r\nFilter=alle|*.*|Texte|*.txt\r\nFilterIndex=1\r\n"
                  "Subdirectories=0\r\nNameCol=-8\r\nSizeCol=-6\r\nSizeMode=0\r\n");
  const RunResult r = Lister({"--settings"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Looked for first, because two equally empty listings would also pass the comparison below.
  EXPECT_NE(r.out.find("a.txt"), std::string::npos);
  EXPECT_NE(r.out.find("1234"), std::string::npos);
  // The same as the options themselves.
  EXPECT_EQ(r.out,
            Lister({"-R", "-m", "*.txt", "--name=8", "--size=6", "--size-unit=bytes", Root()}).out);
}

TEST_F(ListerSettingsTest, OptionsGivenOverrideTheStoredOnes) {
  // The stored folder "/" must give way to Root(). Subdirectories=0 isn't overridden and still
  // holds, so "sub" stays out of the listing.
  WriteWindowFile("Directory=/\r\nSubdirectories=0\r\nSizeCol=-6\r\nSizeMode=0\r\n");
  // Before or after --settings alike.
  for (const auto& args :
       {std::vector<std::string>{"--no-size", "--settings", "-m", "*.doc", Root()},
        std::vector<std::string>{"--settings", "--no-size", "-m*.doc", Root()}}) {
    const RunResult r = Lister(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "  b.doc              \n");
  }
}

TEST_F(ListerSettingsTest, TheFileIsOnlyRead) {
  // The odd spelling and the comment line would show up in the byte comparison if a run wrote the
  // settings back in its own form.
  WriteWindowFile("hidden = 1\r\n; kept as it is\r\n");
  const std::string before = temp_.ReadFile("home/.config/Tovarin-Tools/scanroll.ini");
  ASSERT_EQ(Lister({"--settings", Root()}).exitCode, 0);
  EXPECT_EQ(temp_.ReadFile("home/.config/Tovarin-Tools/scanroll.ini"), before);
}

TEST_F(ListerSettingsTest, MissingWindowFileGivesTheDefaultsAndMakesNoFolder) {
  const RunResult r = Lister({"--settings", Root()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, Lister({Root()}).out);
  EXPECT_FALSE(fs::exists(temp_.Path() / "home/.config/Tovarin-Tools"));
}

TEST_F(ListerSettingsTest, NamedFileIsReadInsteadOfTheWindows) {
  // The size column is set only here. If both files were merged, a size would appear after b.doc.
  WriteWindowFile("SizeCol=-6\r\n");
  temp_.WriteFile("eigene.ini", "[Config]\r\nSubdirectories=0\r\nFilter=Doc|*.doc\r\n");
  const RunResult r = Lister({"--settings=" + Path("eigene.ini"), Root()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "  b.doc              \n");
}

TEST_F(ListerSettingsTest, NamedFileThatCannotBeReadIsAnError) {
  // A named file must exist, unlike the window's file, whose absence gives the defaults. The
  // English system text relies on the C.UTF-8 locale that RunLister sets.
  const RunResult missing = Lister({"--settings=" + Path("fehlt.ini"), Root()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "scanroll-list: Einstellungsdatei \"" + Path("fehlt.ini") +
                             "\" kann nicht gelesen werden: No such file or directory\n");
  const RunResult folder = Lister({"--settings=" + Root(), Root()});
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_EQ(folder.out, "");
}

// A settings file that never ends is refused after 64 MiB, named in one line,
// whether it is named on the command line or is the window's own.
TEST_F(ListerSettingsTest, SettingsFileThatNeverEndsIsRefused) {
  const RunResult zero = Lister({"--settings=/dev/zero", Root()});
  EXPECT_EQ(zero.exitCode, 1);
  EXPECT_EQ(zero.out, "");
  // The escapes are the UTF-8 bytes of "ö" and "ß". The literal is split after \x9F because the
  // "e" that follows would otherwise be read as another hex digit.
  EXPECT_EQ(zero.err,
            "scanroll-list: Einstellungsdatei \"/dev/zero\" kann nicht gelesen werden: "
            "gr\xC3\xB6\xC3\x9F"
            "er als 64 MiB\n");
  // The link needs its parent folder, which the fixture leaves out. The message must name the
  // link's path, not the device behind it.
  fs::create_directories(Path("home/.config/Tovarin-Tools"));
  fs::create_symlink("/dev/urandom", WindowFile());
  const RunResult random = Lister({"--settings", Root()});
  EXPECT_EQ(random.exitCode, 1);
  EXPECT_EQ(random.err, "scanroll-list: Einstellungsdatei \"" + WindowFile() +
                            "\" kann nicht gelesen werden: gr\xC3\xB6\xC3\x9F"
                            "er als 64 MiB\n");
}

}  // namespace
