// SPDX-License-Identifier: GPL-3.0-or-later
// The lister at eight jobs on a tree that changes while it walks and writes:
// folders and files made, renamed and removed all the time. Every run ends
// in time with exit status 0 and nothing on standard error but what the
// lister says. Built with a sanitizer (the tsan configuration runs these
// tests with ThreadSanitizer), the lister reports there any race it sees and
// exits with its own status: the test fails on any report. A fixed number of
// runs, each held to a time limit.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <thread>

#include "RunLister.h"

namespace {

namespace fs = std::filesystem;
using scanroll::testsupport::ListerResult;
using scanroll::testsupport::TempFolder;

constexpr int kRuns = 40;
constexpr const char* kSecondsPerRun = "120";  // a sanitizer's build is slow; a hang is not

// A tree of `folders` folders of `files` files each below `root`.
void MakeTree(const fs::path& root, int folders, int files) {
  for (int d = 0; d < folders; ++d) {
    const fs::path folder = root / ("ordner" + std::to_string(d)) / "innen";
    fs::create_directories(folder);
    for (int f = 0; f < files; ++f) std::ofstream(folder / ("datei" + std::to_string(f) + ".txt"));
  }
}

// Changes the tree below `root` until `stop`: makes, renames and removes
// folders and files, at random, each change on its own.
void Mutate(const fs::path& root, const std::atomic<bool>& stop) {
  std::mt19937 random(17);
  std::error_code ignored;
  for (unsigned step = 0; !stop.load(); ++step) {
    const fs::path folder = root / ("ordner" + std::to_string(random() % 40));
    const fs::path moved = root / ("neu" + std::to_string(random() % 40));
    switch (random() % 5) {
      case 0:
        fs::rename(folder, moved, ignored);
        break;
      case 1:
        fs::rename(moved, folder, ignored);
        break;
      case 2:
        fs::remove_all(moved, ignored);
        break;
      case 3:
        fs::create_directories(folder / "innen" / ("tief" + std::to_string(step % 7)), ignored);
        break;
      default:
        std::ofstream(folder / "innen" / ("neu" + std::to_string(step % 100) + ".txt"));
        fs::remove(folder / "innen" / ("neu" + std::to_string((step + 50) % 100) + ".txt"),
                   ignored);
        break;
    }
  }
}

TEST(ListerEndToEndUnderMutationTest, EightJobsOnAChangingTreeEndCleanlyEveryRun) {
  TempFolder temp;
  const fs::path root = temp.Path() / "baum";
  fs::create_directories(temp.Path() / "home");
  MakeTree(root, 40, 150);
  std::atomic<bool> stop{false};
  std::jthread mutator([&] { Mutate(root, stop); });
  for (int run = 0; run < kRuns; ++run) {
    // Without TZ the C library reads the zone's rules again at each tzset:
    // calls of it on several threads at once are then seen as the race
    // they are.
    const ListerResult r = scanroll::testsupport::RunLister(
        temp, {"--jobs=8", "-q", "--date", "--size", root.string()},
        {{"UNSET", "TZ"},
         {"SECONDS", kSecondsPerRun},
         // Every other run written in parts while the walk runs, from one entry up.
         {"SCANROLL_LIST_TEST_PART_ENTRIES", run % 2 == 0 ? "1" : ""}});
    // A report is long: its beginning tells enough.
    EXPECT_EQ(r.exitCode, 0) << "run " << run;
    EXPECT_TRUE(r.err.empty()) << "run " << run << ":\n" << r.err.substr(0, 3000);
    if (r.exitCode != 0 || !r.err.empty()) break;  // one report is enough
  }
  stop.store(true);
}

}  // namespace
