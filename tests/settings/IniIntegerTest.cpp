// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "settings/IniInteger.h"

namespace scanroll::settings {
namespace {

// Feeds short texts to ParseIniInteger and compares the result with an expected number, then
// checks the opposite direction, IniIntegerText, on three numbers. Each row of the table travels
// through the parameterized test as one IntegerCase: its text goes to the parser, its value is
// compared, and its name labels the test. An expected value of nullopt means that the parser must
// reject the whole text and not return a partial number.
struct IntegerCase {
  const char* name;
  std::u16string text;
  std::optional<std::int32_t> value;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.name; }

class IniIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniIntegerTest, Parses) { EXPECT_EQ(ParseIniInteger(GetParam().text), GetParam().value); }

// Decimal texts must fit the signed range, so 2147483648 is rejected, while hexadecimal texts are
// taken as a 32-bit pattern: $FFFFFFFF gives -1. The value counts, not the number of digits:
// $000000000001 gives 1, but $100000000 needs 33 bits and is rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniIntegerTest,
    ::testing::Values(
        IntegerCase{"Zero", u"0", 0}, IntegerCase{"Decimal", u"1234", 1234},
        IntegerCase{"Negative", u"-20", -20}, IntegerCase{"Plus", u"+7", 7},
        IntegerCase{"LeadingZeros", u"007", 7}, IntegerCase{"Largest", u"2147483647", 2147483647},
        IntegerCase{"Smallest", u"-2147483648", INT32_MIN},
        IntegerCase{"TooLarge", u"2147483648", std::nullopt},
        IntegerCase{"TooSmall", u"-2147483649", std::nullopt},
        IntegerCase{"TwentyDigits", u"99999999999999999999", std::nullopt},
        IntegerCase{"Empty", u"", std::nullopt}, IntegerCase{"SignAlone", u"-", std::nullopt},
        IntegerCase{"TwoSigns", u"--1", std::nullopt}, IntegerCase{"Word", u"true", std::nullopt},
        IntegerCase{"TrailingText", u"12px", std::nullopt},
        IntegerCase{"InnerBlank", u"1 2", std::nullopt},
        IntegerCase{"DecimalPoint", u"1.5", std::nullopt},
        IntegerCase{"ArabicIndicDigit", u"\u0661", std::nullopt},
        IntegerCase{"DollarHex", u"$1F", 31}, IntegerCase{"DollarHexLower", u"$ff", 255},
        IntegerCase{"DollarAlone", u"$", std::nullopt},
        IntegerCase{"DollarNotHex", u"$G", std::nullopt}, IntegerCase{"ZeroXHex", u"0x10", 16},
        IntegerCase{"ZeroXUpper", u"0X1a", 26}, IntegerCase{"ZeroXAlone", u"0x", std::nullopt},
        IntegerCase{"ZeroXNotHex", u"0xZ", std::nullopt},
        IntegerCase{"HexAllBits", u"$FFFFFFFF", -1},
        IntegerCase{"HexSmallest", u"0x80000000", INT32_MIN},
        IntegerCase{"HexLeadingZeros", u"$000000000001", 1},
        IntegerCase{"HexBeyond32Bits", u"$100000000", std::nullopt},
        IntegerCase{"SignBeforeHex", u"-$10", std::nullopt}),
    [](const ::testing::TestParamInfo<IntegerCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

TEST(IniIntegerTextTest, WritesDecimal) {
  EXPECT_EQ(IniIntegerText(0), u"0");
  EXPECT_EQ(IniIntegerText(-20), u"-20");
  // The smallest integer has no positive counterpart in 32 bits, so its digits cannot be had by
  // negating it as an int32_t.
  EXPECT_EQ(IniIntegerText(INT32_MIN), u"-2147483648");
}

}  // namespace
}  // namespace scanroll::settings
