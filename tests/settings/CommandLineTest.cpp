// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileNames.h"
#include "settings/CommandLine.h"
#include "support/TempFolder.h"

namespace scanroll::settings {
namespace {

using scanroll::testsupport::TempFolder;

class CommandLineTest : public ::testing::Test {
 protected:
  CommandLineTest() {
    folder_.MakeFolder("Fotos/2024");
    folder_.WriteFile("Fotos/liste.txt", "x");
    settings_.folder = u"/remembered";
  }

  std::u16string Apply(std::vector<std::u16string> arguments) {
    Settings settings = settings_;
    ApplyCommandLine(arguments, settings);
    return settings.folder;
  }

  TempFolder folder_;
  Settings settings_;
};

TEST_F(CommandLineTest, ExistingFolderBecomesTheStartFolder) {
  EXPECT_EQ(Apply({folder_.Text("Fotos")}), folder_.Text("Fotos"));
  // The result is the cleaned path: a closing slash, "." and ".." are gone.
  EXPECT_EQ(Apply({folder_.Text("Fotos/2024/")}), folder_.Text("Fotos/2024"));
  EXPECT_EQ(Apply({folder_.Text("Fotos/./2024")}), folder_.Text("Fotos/2024"));
  EXPECT_EQ(Apply({folder_.Text("Fotos/2024/..")}), folder_.Text("Fotos"));
#ifdef _WIN32
  EXPECT_EQ(Apply({u"C:\\"}), u"C:\\");  // a drive root
#else
  // The root keeps its slash, as without it nothing would be left.
  EXPECT_EQ(Apply({u"/"}), u"/");
#endif
}

TEST_F(CommandLineTest, AnythingElseIsIgnored) {
  EXPECT_EQ(Apply({}), u"/remembered");
  EXPECT_EQ(Apply({u""}), u"/remembered");
  // The path exists but is a file, so existence alone is not enough.
  EXPECT_EQ(Apply({folder_.Text("Fotos/liste.txt")}), u"/remembered");
  EXPECT_EQ(Apply({folder_.Text("missing")}), u"/remembered");
  // Only the first argument counts.
  EXPECT_EQ(Apply({u"--verbose", folder_.Text("Fotos")}), u"/remembered");
}

// "--help" and "--version" as the first argument print instead of opening the
// window, unless a folder has that name; anything else asks for nothing.
TEST_F(CommandLineTest, HelpAndVersionAreRequestedByTheFirstArgumentAlone) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder_.Path());
  struct Case {
    std::vector<std::u16string> arguments;
    InformationRequest expected;
  };
  const Case cases[] = {
      {{u"--help"}, InformationRequest::Usage},
      {{u"--version", u"Fotos"}, InformationRequest::Version},
      {{}, InformationRequest::None},
      {{u"Fotos", u"--help"}, InformationRequest::None},
      {{u"-h"}, InformationRequest::None},
      {{u"--help=x"}, InformationRequest::None},
      {{u"--HELP"}, InformationRequest::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RequestedInformation(c.arguments), c.expected)
        << platform::EncodeFileName(c.arguments.empty() ? u"" : c.arguments.front());
  }
  // A folder named like the request is opened.
  folder_.MakeFolder("--help");
  EXPECT_EQ(RequestedInformation(std::vector<std::u16string>{u"--help"}), InformationRequest::None);
  EXPECT_EQ(Apply({u"--help"}), folder_.Text("--help"));
  // A file of that name is no folder: the version all the same.
  folder_.WriteFile("--version", "x");
  EXPECT_EQ(RequestedInformation(std::vector<std::u16string>{u"--version"}),
            InformationRequest::Version);
  std::filesystem::current_path(previous);
}

TEST_F(CommandLineTest, RelativeFolderIsTakenFromTheCurrentFolder) {
  // The current folder belongs to the whole process. Both results are therefore taken first and
  // checked only after it is set back.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder_.Path() / "Fotos");
  const std::u16string here = Apply({u"."});
  const std::u16string below = Apply({u"2024"});
  std::filesystem::current_path(previous);
  EXPECT_EQ(here, folder_.Text("Fotos"));
  EXPECT_EQ(below, folder_.Text("Fotos/2024"));
}

// ".." after a link leads to the link target's parent, not back by the text.
// Links to folders are a POSIX-only service of the test fixtures (Wine makes
// no symbolic links).
#ifndef _WIN32
TEST_F(CommandLineTest, DotDotAfterALinkNamesTheRealParent) {
  folder_.MakeFolder("real/inner");
  std::filesystem::create_directory_symlink(folder_.Path() / "real" / "inner",
                                            folder_.Path() / "Fotos" / "link");
  // Dropping "link/.." as text would give Fotos; following the link to real/inner first gives
  // real.
  const std::u16string result = Apply({folder_.Text("Fotos/link/..")});
  // Compares the folders themselves, since the temporary path may be spelled differently once
  // links are resolved.
  EXPECT_TRUE(
      std::filesystem::equivalent(platform::EncodeFileName(result), folder_.Path() / "real"));
}
#endif

}  // namespace
}  // namespace scanroll::settings
