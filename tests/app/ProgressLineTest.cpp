// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/lister/ProgressLine.h"

namespace scanroll::lister {
namespace {

using std::chrono::milliseconds;

listing::ScanProgress Progress(std::int32_t folders, std::size_t found) {
  listing::ScanProgress p;
  p.foldersSearched = folders;
  p.entriesFound = found;
  return p;
}

// Collects what the progress line writes.
class ProgressLineTest : public testing::Test {
 protected:
  void SetUp() override { out_ = open_memstream(&buffer_, &size_); }
  void TearDown() override {
    std::fclose(out_);
    std::free(buffer_);
  }
  std::string Written() {
    std::fflush(out_);
    return std::string(buffer_, size_);
  }

  const ProgressLine::Clock::time_point start_{};
  std::FILE* out_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
};

TEST_F(ProgressLineTest, ShowsNothingDuringTheFirstMoment) {
  ProgressLine line(out_, true, 80, start_);
  line.Update(Progress(3, 10), start_ + milliseconds(499));
  line.Clear();
  EXPECT_EQ(Written(), "");
}

TEST_F(ProgressLineTest, RefreshesAtMostTenTimesASecondAndClearsItself) {
  ProgressLine line(out_, true, 80, start_);
  line.Update(Progress(3, 10), start_ + milliseconds(500));
  line.Update(Progress(4, 12), start_ + milliseconds(550));  // too soon: skipped
  line.Update(Progress(5, 20), start_ + milliseconds(600));
  line.Clear();
  EXPECT_EQ(Written(),
            "\r3 Verzeichnisse durchsucht, 10 Dateien gefunden\x1b[K"
            "\r5 Verzeichnisse durchsucht, 20 Dateien gefunden\x1b[K"
            "\r\x1b[K");
}

TEST_F(ProgressLineTest, IsCutToTheTerminalWidth) {
  ProgressLine line(out_, true, 12, start_);
  line.Update(Progress(123, 4567), start_ + milliseconds(700));
  EXPECT_EQ(Written(), "\r123 Verzeic\x1b[K");
}

TEST_F(ProgressLineTest, DisabledLineWritesNothing) {
  ProgressLine line(out_, false, 80, start_);
  line.Update(Progress(3, 10), start_ + milliseconds(5000));
  line.Clear();
  EXPECT_EQ(Written(), "");
}

}  // namespace
}  // namespace scanroll::lister
