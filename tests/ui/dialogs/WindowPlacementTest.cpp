// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "ui/dialogs/WindowPlacement.h"

namespace scanroll::ui {
namespace {

// Checks the placement arithmetic on plain numbers, so no window, screen or application object is
// needed. The tables go from rounding a ratio, through scaling by resolution, to fitting a point
// into a work area, centring a framed window and keeping a whole window inside an area. Each table
// feeds a parameterised test that calls one function per case and compares the outcome; the cases
// share no state and may run in any order. Rectangles are written as left, top, right and bottom,
// with right and bottom just past the last pixel, so that width is right minus left.
struct ScaleByRatioCase {
  const char* name;
  int value, numerator, denominator, expected;
};

// Without this, GoogleTest would print a failing case as raw bytes. It is found through the
// namespace of its argument, so it has to stay in the same one as the struct.
void PrintTo(const ScaleByRatioCase& c, std::ostream* os) { *os << c.name; }

class ScaleByRatioTest : public testing::TestWithParam<ScaleByRatioCase> {};

// Halves move away from zero on both sides: 5 * 1 / 2 is 2.5 and gives 3, -1 * 3 / 2 is -1.5 and
// gives -2. The sign may come from the denominator too: 5 * 1 / -2 gives -3.
TEST_P(ScaleByRatioTest, RoundsHalfAwayFromZero) {
  const ScaleByRatioCase& c = GetParam();
  EXPECT_EQ(scaleByRatio(c.value, c.numerator, c.denominator), c.expected);
}

// INT_MAX * 96 / 96 must come back as INT_MAX, so the product may not be cut to 32 bits before the
// division. A zero denominator and a result too large for an int both give -1, so a caller cannot
// tell these from a true result of -1.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleByRatioTest,
                         testing::Values(ScaleByRatioCase{"Exact", 20, 144, 96, 30},
                                         ScaleByRatioCase{"HalfUp", 1, 3, 2, 2},
                                         ScaleByRatioCase{"HalfDownForNegative", -1, 3, 2, -2},
                                         ScaleByRatioCase{"HalfOfFive", 5, 1, 2, 3},
                                         ScaleByRatioCase{"NegativeDenominator", 5, 1, -2, -3},
                                         ScaleByRatioCase{"BelowHalf", 1, 1, 3, 0},
                                         ScaleByRatioCase{"AboveHalf", 2, 1, 3, 1},
                                         ScaleByRatioCase{"ProductPast32Bits", INT_MAX, 96, 96,
                                                          INT_MAX},
                                         ScaleByRatioCase{"ZeroDenominator", 7, 3, 0, -1},
                                         ScaleByRatioCase{"ResultPast32Bits", INT_MAX, 2, 1, -1}),
                         [](const testing::TestParamInfo<ScaleByRatioCase>& paramInfo) {
                           return std::string(paramInfo.param.name);
                         });

struct ScaleCase {
  // The pair also forms the test's name, such as "20At144", so no pair may appear twice.
  int pixels, pixelsPerInch, expected;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.pixels << " at " << c.pixelsPerInch; }

class ScaleForMonitorTest : public testing::TestWithParam<ScaleCase> {};

// At 96 pixels per inch sizes stay as they are. Others scale in proportion, with halves rounded
// up: 30 at 120 is 37.5 and gives 38.
TEST_P(ScaleForMonitorTest, ScalesFromNinetySixPixelsPerInch) {
  const ScaleCase& c = GetParam();
  EXPECT_EQ(scaleForMonitor(c.pixels, c.pixelsPerInch), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaleForMonitorTest,
                         testing::Values(ScaleCase{20, 96, 20}, ScaleCase{30, 96, 30},
                                         ScaleCase{20, 144, 30}, ScaleCase{30, 144, 45},
                                         ScaleCase{20, 120, 25}, ScaleCase{30, 120, 38}),
                         [](const testing::TestParamInfo<ScaleCase>& paramInfo) {
                           return std::to_string(paramInfo.param.pixels) + "At" +
                                  std::to_string(paramInfo.param.pixelsPerInch);
                         });

struct FitCase {
  const char* name;
  ScreenRect workArea;
  int pixelsPerInch;
  // The wanted top-left corner and the size of the window; only the corner can change.
  int x, y, width, height;
  int expectedX, expectedY;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitIntoWorkAreaTest : public testing::TestWithParam<FitCase> {};

// A window that lies inside keeps its place, even when it touches an edge. Only a window that
// sticks out is moved, and then to a margin of 20 at the left, top and right or 30 at the bottom,
// scaled by the resolution. Each axis is treated by itself.
TEST_P(FitIntoWorkAreaTest, MovesThePointAsNeeded) {
  const FitCase& c = GetParam();
  // The function changes the point in place, so it gets copies and the case stays as it was for
  // the comparison.
  int x = c.x;
  int y = c.y;
  fitIntoWorkArea(x, y, c.width, c.height, c.workArea, c.pixelsPerInch);
  EXPECT_EQ(x, c.expectedX);
  EXPECT_EQ(y, c.expectedY);
}

constexpr ScreenRect kDesktop{0, 0, 1920, 1040};            // a task bar below
constexpr ScreenRect kSecondMonitor{1920, 40, 3840, 1080};  // a bar docked at the top

// At 96, x = 1910 with a width of 300 passes 1920 and becomes 1920 - 300 - 20 = 1600; at 144 the
// margins are 30 and 45, which gives 1590 and 845. A width of 2000 cannot fit, so the left margin
// wins and x is 20. On the second monitor margins count from its own corner: 1900 becomes 1920 +
// 20. With INT_MAX, adding the width to x would overflow an int, so the comparison has to avoid
// that sum.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitIntoWorkAreaTest,
    testing::Values(
        FitCase{"InsideIsUnchanged", kDesktop, 96, 100, 100, 300, 150, 100, 100},
        FitCase{"TouchingTheEdgesIsUnchanged", kDesktop, 96, 1620, 890, 300, 150, 1620, 890},
        FitCase{"AtTheOrigin", kDesktop, 96, 0, 0, 300, 150, 0, 0},
        FitCase{"LowerRightCorner", kDesktop, 96, 1910, 1030, 300, 150, 1600, 860},
        FitCase{"NegativeX", kDesktop, 96, -1, 50, 300, 150, 20, 50},
        FitCase{"NegativeY", kDesktop, 96, 50, -1, 300, 150, 50, 20},
        FitCase{"WiderThanTheWorkArea", kDesktop, 96, 100, 100, 2000, 150, 20, 100},
        FitCase{"TallerThanTheWorkArea", kDesktop, 96, 100, 100, 300, 1100, 100, 20},
        FitCase{"WorkAreaNotAtTheOrigin", kSecondMonitor, 96, 1900, 10, 300, 150, 1940, 60},
        FitCase{"LowerRightAt144", kDesktop, 144, 1910, 1030, 300, 150, 1590, 845},
        FitCase{"NegativeAt144", kDesktop, 144, -5, -5, 300, 150, 30, 30},
        FitCase{"ExtremePointDoesNotOverflow", kDesktop, 96, INT_MAX, INT_MAX, 300, 150, 1600, 860},
        FitCase{"ExtremeNegativePoint", kDesktop, 96, INT_MIN, INT_MIN, 300, 150, 20, 20}),
    [](const testing::TestParamInfo<FitCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

struct CentreCase {
  const char* name;
  ScreenRect area;
  int width, height;
  // Margins run left, top, right, bottom. The opener's frame is a substitute for the window's own
  // while that is still unknown.
  FrameMargins ownFrame, openerFrame;
  ScreenPoint expected;  // the client area's top-left corner
};

void PrintTo(const CentreCase& c, std::ostream* os) { *os << c.name; }

class CentredClientTopLeftTest : public testing::TestWithParam<CentreCase> {};

// The framed window is centred, and the left and top margins are then added to reach the client
// area. With margins of 1, 10, 1 and 1, the window of 394 x 290 is 396 x 301 framed: 1280 leaves
// 442 at the left and 1024 leaves 361 above, the half dropped, so the client area is at 443, 371.
// A window larger than the screen stays centred and gets negative coordinates.
TEST_P(CentredClientTopLeftTest, CentresTheFramedWindow) {
  const CentreCase& c = GetParam();
  EXPECT_EQ(centredClientTopLeft(c.area, c.width, c.height, c.ownFrame, c.openerFrame), c.expected);
}

constexpr ScreenRect kScreen{0, 0, 1280, 1024};
// A title bar of 22 pixels and borders of 4, as window managers draw them.
constexpr FrameMargins kTitled{4, 22, 4, 4};
// As ownFrame this means that the frame is not known yet, and the opener's is used if it has one.
constexpr FrameMargins kNoFrame{};

// The filter editor (394 x 290): its frame, 402 x 316, goes to 439, 354, so
// its client area to 443, 376, whether the frame is its own or, at the first
// showing, still the opener's.
INSTANTIATE_TEST_SUITE_P(
    Cases, CentredClientTopLeftTest,
    testing::Values(
        CentreCase{"NoFrameAnywhere", kScreen, 394, 290, kNoFrame, kNoFrame, {443, 367}},
        CentreCase{"OwnFrameKnown", kScreen, 394, 290, kTitled, kNoFrame, {443, 376}},
        CentreCase{
            "FirstShowingTakesTheOpenersFrame", kScreen, 394, 290, kNoFrame, kTitled, {443, 376}},
        CentreCase{"OwnFrameWinsOverTheOpeners",
                   kScreen,
                   394,
                   290,
                   FrameMargins{1, 10, 1, 1},
                   kTitled,
                   {443, 371}},
        CentreCase{"ScreenNotAtTheOrigin",
                   ScreenRect{1280, 100, 2560, 1124},
                   394,
                   290,
                   kTitled,
                   kNoFrame,
                   {1723, 476}},
        CentreCase{"LargerThanTheScreen",
                   ScreenRect{0, 0, 300, 200},
                   394,
                   290,
                   kTitled,
                   kNoFrame,
                   {-47, -36}}),
    [](const testing::TestParamInfo<CentreCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

struct KeepInsideAreaCase {
  const char* name;
  ScreenRect window;
  // Lower limits for shrinking; they hold even where the area is smaller.
  int leastWidth, leastHeight;
  ScreenRect area;
  ScreenRect expected;
};

void PrintTo(const KeepInsideAreaCase& c, std::ostream* os) { *os << c.name; }

class KeepInsideAreaTest : public testing::TestWithParam<KeepInsideAreaCase> {};

// The window is first moved by no more than needed and shrunk only if it is larger than the area.
// There is no margin here: a width of 838 in an area ending at 1200 starts at 362, flush with the
// edge. The least size outranks the area: in 500 x 200 the window becomes 600 x 300 from the
// top-left corner and reaches past the right and bottom. Areas left of the origin work alike: with
// a right edge of 0, the window starts at -838.
TEST_P(KeepInsideAreaTest, KeepsTheWindowWhollyInside) {
  const KeepInsideAreaCase& c = GetParam();
  EXPECT_EQ(keepInsideArea(c.window, c.leastWidth, c.leastHeight, c.area), c.expected);
}

// The designed window (375, 126, 836 x 550 with a frame) on screens of
// 1280 x 1024, and of 2400 x 1600 at scale factor 2 (1200 x 800, a panel of
// 32 at the top).
INSTANTIATE_TEST_SUITE_P(Cases, KeepInsideAreaTest,
                         testing::Values(KeepInsideAreaCase{"FitsAndStays",
                                                            {375, 100, 1213, 676},
                                                            600,
                                                            300,
                                                            {0, 0, 1280, 1024},
                                                            {375, 100, 1213, 676}},
                                         KeepInsideAreaCase{"MovedInFromTheRight",
                                                            {375, 100, 1213, 676},
                                                            600,
                                                            300,
                                                            {0, 32, 1200, 800},
                                                            {362, 100, 1200, 676}},
                                         KeepInsideAreaCase{"MovedDownFromAPanel",
                                                            {375, 0, 1213, 576},
                                                            600,
                                                            300,
                                                            {0, 32, 1200, 800},
                                                            {362, 32, 1200, 608}},
                                         KeepInsideAreaCase{"ShrunkToASmallScreen",
                                                            {375, 100, 1213, 676},
                                                            600,
                                                            300,
                                                            {0, 0, 800, 480},
                                                            {0, 0, 800, 480}},
                                         KeepInsideAreaCase{"NeverBelowTheLeastSize",
                                                            {375, 100, 1213, 676},
                                                            600,
                                                            300,
                                                            {0, 0, 500, 200},
                                                            {0, 0, 600, 300}},
                                         KeepInsideAreaCase{"SecondScreenToTheLeft",
                                                            {-300, 100, 538, 676},
                                                            600,
                                                            300,
                                                            {-1920, 0, 0, 1080},
                                                            {-838, 100, 0, 676}}),
                         [](const testing::TestParamInfo<KeepInsideAreaCase>& item) {
                           return std::string(item.param.name);
                         });

}  // namespace
}  // namespace scanroll::ui
