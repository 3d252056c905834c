// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "app/lister/ProgressLine.h"

namespace scanroll::lister {
namespace {

using std::chrono::milliseconds;

// Checks when ProgressLine draws, what it draws and how it removes itself. Time is passed in as
// offsets from a fixed start, so no test waits. The fixture's Line() builds a line whose writer
// appends to `written_`, and the tests compare that whole text, control sequences included.
listing::ScanProgress Progress(std::int32_t folders, std::size_t found) {
  listing::ScanProgress p;
  p.foldersSearched = folders;
  p.entriesFound = found;
  return p;
}

// Collects what the progress line writes.
class ProgressLineTest : public testing::Test {
 protected:
  ProgressLine Line(bool enabled, int width) {
    // The writer captures the fixture, so the line must not outlive it.
    return ProgressLine([this](std::u16string_view text) { written_ += text; }, enabled, width,
                        start_);
  }

  const ProgressLine::Clock::time_point start_{};
  std::u16string written_;
};

TEST_F(ProgressLineTest, ShowsNothingDuringTheFirstMoment) {
  ProgressLine line = Line(true, 80);
  // One millisecond short of the 500 at which the next test sees the first drawing. Clear() then
  // has nothing to remove and writes nothing.
  line.Update(Progress(3, 10), start_ + milliseconds(499));
  line.Clear();
  EXPECT_EQ(written_, u"");
}

TEST_F(ProgressLineTest, RefreshesAtMostTenTimesASecondAndClearsItself) {
  ProgressLine line = Line(true, 80);
  line.Update(Progress(3, 10), start_ + milliseconds(500));
  line.Update(Progress(4, 12), start_ + milliseconds(550));  // too soon: skipped
  // Exactly 100 ms after the last drawing; the skipped update in between doesn't restart the
  // interval. "\r" returns to the line's start and "\x1b[K" erases the rest, so a shorter text
  // leaves no remains.
  line.Update(Progress(5, 20), start_ + milliseconds(600));
  line.Clear();
  EXPECT_EQ(written_,
            u"\r3 Verzeichnisse durchsucht, 10 Dateien gefunden\x1b[K"
            u"\r5 Verzeichnisse durchsucht, 20 Dateien gefunden\x1b[K"
            u"\r\x1b[K");
}

TEST_F(ProgressLineTest, IsCutToTheTerminalWidth) {
  ProgressLine line = Line(true, 12);
  line.Update(Progress(123, 4567), start_ + milliseconds(700));
  // The text is cut to 11 characters for a width of 12, which leaves the last column free.
  EXPECT_EQ(written_, u"\r123 Verzeic\x1b[K");
}

TEST_F(ProgressLineTest, DisabledLineWritesNothing) {
  ProgressLine line = Line(false, 80);
  // Far beyond the initial delay, so only the disabled state can keep it silent.
  line.Update(Progress(3, 10), start_ + milliseconds(5000));
  line.Clear();
  EXPECT_EQ(written_, u"");
}

}  // namespace
}  // namespace scanroll::lister
