/*
 * Checks the integer scaling and window placement helpers with value-parameterized tests. Each
 * group pairs a struct of inputs and expected results with one test body and a table of rows, so a
 * new case needs just a new row. The rows share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "util/WinUtils.h"

namespace scanroll::WinUtils {
namespace {

struct MulDivCase {
  const char* Name;
  int Number, Numerator, Denominator, Expected;
};

class MulDivTest : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTest, RoundsHalfAwayFromZero) {
  const MulDivCase& c = GetParam();
  EXPECT_EQ(MulDiv(c.Number, c.Numerator, c.Denominator), c.Expected);
}

// Halves round away from zero: 1 * 3 / 2 is 1.5 and gives 2, while -1 * 3 / 2 gives -2. The
// product may exceed 32 bits as long as the quotient fits. A zero denominator or a quotient that
// doesn't fit yields -1, which a caller can't tell from a true result of -1.
INSTANTIATE_TEST_SUITE_P(Cases, MulDivTest,
                         testing::Values(MulDivCase{"Exact", 20, 144, 96, 30},
                                         MulDivCase{"HalfUp", 1, 3, 2, 2},
                                         MulDivCase{"HalfDownForNegative", -1, 3, 2, -2},
                                         MulDivCase{"HalfOfFive", 5, 1, 2, 3},
                                         MulDivCase{"NegativeDenominator", 5, 1, -2, -3},
                                         MulDivCase{"BelowHalf", 1, 1, 3, 0},
                                         MulDivCase{"AboveHalf", 2, 1, 3, 1},
                                         MulDivCase{"ProductPast32Bits", INT_MAX, 96, 96, INT_MAX},
                                         MulDivCase{"ZeroDenominator", 7, 3, 0, -1},
                                         MulDivCase{"ResultPast32Bits", INT_MAX, 2, 1, -1}),
                         [](const testing::TestParamInfo<MulDivCase>& paramInfo) {
                           // GoogleTest needs names that are unique within the suite and made of
                           // letters and digits, so no spaces or dashes.
                           return std::string(paramInfo.param.Name);
                         });

struct ScaleCase {
  int Pixels, PixelsPerInch, Expected;
};

class ScaleForMonitorTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleForMonitorTest, ScalesFromNinetySixPixelsPerInch) {
  const ScaleCase& c = GetParam();
  EXPECT_EQ(ScaleForMonitor(c.Pixels, c.PixelsPerInch), c.Expected);
}

// 96 pixels per inch is the identity. At 120, 30 becomes 37.5 and rounds up to 38.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleForMonitorTest,
                         testing::Values(ScaleCase{20, 96, 20}, ScaleCase{30, 96, 30},
                                         ScaleCase{20, 144, 30}, ScaleCase{30, 144, 45},
                                         ScaleCase{20, 120, 25}, ScaleCase{30, 120, 38}),
                         [](const testing::TestParamInfo<ScaleCase>& paramInfo) {
                           // The name is built from both inputs, such as 20At144, so a repeated
                           // pair would clash.
                           return std::to_string(paramInfo.param.Pixels) + "At" +
                                  std::to_string(paramInfo.param.PixelsPerInch);
                         });

struct FitCase {
  const char* Name;
  Rect WorkArea;
  int PixelsPerInch;
  int X, Y, Width, Height;
  int ExpectedX, ExpectedY;
};

class FitIntoWorkAreaTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitIntoWorkAreaTest, MovesThePointAsNeeded) {
  const FitCase& c = GetParam();
  // Copies, because the call changes the point in place and the case is const.
  int x = c.X;
  int y = c.Y;
  FitIntoWorkArea(x, y, c.Width, c.Height, c.WorkArea, c.PixelsPerInch);
  EXPECT_EQ(x, c.ExpectedX);
  EXPECT_EQ(y, c.ExpectedY);
}

constexpr Rect kDesktop{0, 0, 1920, 1040};            // a task bar below
constexpr Rect kSecondMonitor{1920, 40, 3840, 1080};  // a bar docked at the top

// A moved axis gets a margin of 20 at 96 pixels per inch, but 30 at the bottom: 1920 - 300 - 20 =
// 1600 and 1040 - 150 - 30 = 860. At 144 the margins grow to 30 and 45, while width and height
// stay unscaled. Axes move independently, and merely touching an edge moves nothing. An oversized
// window keeps its left or top margin: 1920 - 2000 - 20 = -100 becomes 20.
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
      return std::string(paramInfo.param.Name);
    });

}  // namespace
}  // namespace scanroll::WinUtils
