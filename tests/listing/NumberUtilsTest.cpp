// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "listing/NumberUtils.h"

namespace scanroll::listing {
namespace {

// Point between thousands and comma before decimals. Tests that need other separators change a
// copy, so that this one stays the same for all of them.
const platform::RegionalFormats kGerman = platform::RegionalFormats::German();

// One byte count with its three expected texts. The binary and decimal texts can differ in unit as
// well as in digits: 1000 bytes are "1000 B" in one and "1,00 kB" in the other.
struct SizeRow {
  std::int64_t bytes;
  std::u16string grouped;  // FormatInteger, width -1
  std::u16string binary;   // FormatSize, binary units
  std::u16string decimal;  // FormatSize, decimal units
  friend void PrintTo(const SizeRow& row, std::ostream* os) { *os << row.bytes << " bytes"; }
};

class SizeTextTest : public testing::TestWithParam<SizeRow> {};

// Width -1 asks for grouping without visible padding. In FormatSize the flags choose decimal units
// and whole-number shortening, and a zero separator means the one from the regional formats.
TEST_P(SizeTextTest, WritesTheSizeColumnTexts) {
  const SizeRow& row = GetParam();
  EXPECT_EQ(FormatInteger(row.bytes, -1, kGerman), row.grouped);
  EXPECT_EQ(FormatSize(row.bytes, false, false, u'\0', kGerman), row.binary);
  EXPECT_EQ(FormatSize(row.bytes, true, false, u'\0', kGerman), row.decimal);
}

// The unit is chosen before rounding: 1048575 bytes are just under 1 MiB, so they stay in KiB and
// round to "1024 KiB". Up to MiB and MB the decimals shrink as the value grows (1,00, then 10,0,
// then 118), while the giga units keep two decimals and also take all larger sizes.
INSTANTIATE_TEST_SUITE_P(
    Bytes, SizeTextTest,
    testing::Values(
        SizeRow{0, u"0", u"0 B", u"0 B"}, SizeRow{999, u"999", u"999 B", u"999 B"},
        SizeRow{1000, u"1.000", u"1000 B", u"1,00 kB"},
        SizeRow{1023, u"1.023", u"1023 B", u"1,02 kB"},
        SizeRow{1024, u"1.024", u"1,00 KiB", u"1,02 kB"},
        SizeRow{1152, u"1.152", u"1,13 KiB", u"1,15 kB"},
        SizeRow{1536, u"1.536", u"1,50 KiB", u"1,54 kB"},
        SizeRow{999999, u"999.999", u"977 KiB", u"1000 kB"},
        SizeRow{1048575, u"1.048.575", u"1024 KiB", u"1,05 MB"},
        SizeRow{1048576, u"1.048.576", u"1,00 MiB", u"1,05 MB"},
        SizeRow{10485760, u"10.485.760", u"10,0 MiB", u"10,5 MB"},
        SizeRow{123456789, u"123.456.789", u"118 MiB", u"123 MB"},
        SizeRow{1073741824, u"1.073.741.824", u"1,00 GiB", u"1,07 GB"},
        SizeRow{5000000000, u"5.000.000.000", u"4,66 GiB", u"5,00 GB"},
        SizeRow{1099511627776, u"1.099.511.627.776", u"1024,00 GiB", u"1099,51 GB"},
        // 1.005 is not exact in binary; the 18-digit step makes it a half that rounds up.
        SizeRow{1005, u"1.005", u"1005 B", u"1,01 kB"},
        SizeRow{1234, u"1.234", u"1,21 KiB", u"1,23 kB"},
        SizeRow{1234567, u"1.234.567", u"1,18 MiB", u"1,23 MB"},
        SizeRow{std::numeric_limits<std::int64_t>::max(), u"9.223.372.036.854.775.807",
                u"8589934592,00 GiB", u"9223372036,85 GB"},
        SizeRow{-5, u"-5", u"-5 B", u"-5 B"}),
    [](const testing::TestParamInfo<SizeRow>& paramInfo) {
      // A minus sign is not allowed in a test name, so -5 becomes "minus5". The smallest 64-bit
      // value cannot be a row, because negating it would overflow.
      const std::int64_t b = paramInfo.param.bytes;
      return b < 0 ? "minus" + std::to_string(-b) : std::to_string(b);
    });

// The size of the width is the least length, filled with blanks on the left, and its sign switches
// grouping on. The minus sign counts towards the length: -42 at width 5 gets two blanks.
TEST(FormatIntegerTest, WidthPadsWithoutCuttingAndGroupsOnlyWhenNegative) {
  EXPECT_EQ(FormatInteger(1234567, 10, kGerman), u"   1234567");
  EXPECT_EQ(FormatInteger(1234567, 0, kGerman), u"1234567");
  EXPECT_EQ(FormatInteger(1234567, 3, kGerman), u"1234567");
  EXPECT_EQ(FormatInteger(-42, 5, kGerman), u"  -42");
  // Only the digits are grouped: the fill and the sign carry no separator.
  EXPECT_EQ(FormatInteger(1234, -8, kGerman), u"   1.234");
  EXPECT_EQ(FormatInteger(-1234567, -1, kGerman), u"-1.234.567");
  EXPECT_EQ(FormatInteger(-123, -1, kGerman), u"-123");
  // The smallest value has no positive counterpart in 64 bits, so its digits cannot be had by
  // simply negating it.
  EXPECT_EQ(FormatInteger(std::numeric_limits<std::int64_t>::min(), 0, kGerman),
            u"-9223372036854775808");
  EXPECT_EQ(FormatInteger(5, -4, kGerman), u"   5");
}

TEST(FormatIntegerTest, ALocaleWithoutThousandsSeparatorGroupsNothing) {
  platform::RegionalFormats c = kGerman;
  c.thousandSeparator = u'\0';
  EXPECT_EQ(FormatInteger(1234567, -1, c), u"1234567");
  c.thousandSeparator = u'\u202F';
  EXPECT_EQ(FormatInteger(1234567, -1, c), u"1\u202F234\u202F567");
}

// The grouped digits at every count of digits, against the plain digits
// with a separator put in front of each third from the right.
TEST(WriteIntegerTest, GroupsEveryCountOfDigits) {
  std::vector<std::int64_t> values = {0, std::numeric_limits<std::int64_t>::min(),
                                      std::numeric_limits<std::int64_t>::max()};
  // The loop has no condition of its own; the break below leaves it at 10^18, before another
  // multiplication by ten would overflow.
  for (std::int64_t power = 1;; power *= 10) {  // up to 10^18
    // The neighbours of a power lie on both sides of a change in digit count, such as 999 and
    // 1000, where a separator first appears.
    for (const std::int64_t v : {power, power - 1, power + 1, 2 * power + 34}) {
      values.push_back(v);
      values.push_back(-v);
    }
    if (power > std::numeric_limits<std::int64_t>::max() / 10) break;
  }
  for (const std::int64_t v : values) {
    const std::string plain = std::to_string(v);
    const std::size_t digitsFrom = v < 0 ? 1 : 0;
    std::u16string expected(plain.begin(), plain.end());
    // Working from the right keeps the positions still to come valid after an insertion. For
    // 1234567 the separators go in at 4 and then 1; for -123456 only at 4, since the sign is not
    // counted as a digit.
    for (std::size_t at = plain.size(); at > digitsFrom + 3;) {
      at -= 3;
      expected.insert(at, 1, u'\u202F');
    }
    // The buffer must hold the longest result: a sign, 19 digits and 6 separators, 26 units in
    // all.
    char16_t room[kIntegerRoom];
    EXPECT_EQ(std::u16string(room, WriteInteger(room, v, u'\u202F')), expected) << v;
    EXPECT_EQ(std::u16string(room, WriteInteger(room, v, u'\0')),
              std::u16string(plain.begin(), plain.end()))
        << v;
  }
}

// The second call repeats the first without the override and must show the German comma again.
TEST(FormatSizeTest, ASeparatorOverrideChangesOnlyThatCall) {
  EXPECT_EQ(FormatSize(1536, false, false, u'.', kGerman), u"1.50 KiB");
  EXPECT_EQ(FormatSize(1536, false, false, u'\0', kGerman), u"1,50 KiB");
  platform::RegionalFormats english = kGerman;
  english.decimalSeparator = u'.';
  EXPECT_EQ(FormatSize(10485760, true, false, u'\0', english), u"10.5 MB");
}

// Only values close to a whole number lose their decimals: 1536 bytes are 1.5 KiB and keep both.
TEST(FormatSizeTest, KeepWholeDropsTheDecimalsOfNearlyWholeValues) {
  EXPECT_EQ(FormatSize(1024, false, true, u'\0', kGerman), u"1 KiB");
  EXPECT_EQ(FormatSize(10485760, false, true, u'\0', kGerman), u"10 MiB");
  EXPECT_EQ(FormatSize(1536, false, true, u'\0', kGerman), u"1,50 KiB");
  EXPECT_EQ(FormatSize(1099511627776, false, true, u'\0', kGerman), u"1024 GiB");
  // 1,996 KiB lies within 0,01 of 2.
  EXPECT_EQ(FormatSize(2044, false, true, u'\0', kGerman), u"2 KiB");
  EXPECT_EQ(FormatSize(2044, false, false, u'\0', kGerman), u"2,00 KiB");
}

// The value is a long double, so that a case such as 1.005 is not first rounded to double.
struct WholeCase {
  int decimals;
  long double x;
  bool whole;
  friend void PrintTo(const WholeCase& c, std::ostream* os) {
    *os << static_cast<double>(c.x) << " with " << c.decimals << " decimals";
  }
};

class IsNearlyWholeTest : public testing::TestWithParam<WholeCase> {};

TEST_P(IsNearlyWholeTest, JudgesByTheToleranceOfTheDecimals) {
  EXPECT_EQ(IsNearlyWhole(GetParam().decimals, GetParam().x), GetParam().whole);
}

// With no decimals even 1.5 counts as whole; with three not even 2.0 does. With one decimal a
// distance of 0.05 passes and 0.15 fails, with two 0.005 passes and 0.02 fails.
INSTANTIATE_TEST_SUITE_P(
    Tolerances, IsNearlyWholeTest,
    testing::Values(WholeCase{0, 1.5L, true}, WholeCase{-1, 1.5L, true}, WholeCase{3, 2.0L, false},
                    WholeCase{1, 9.95L, true}, WholeCase{1, 9.85L, false},
                    WholeCase{1, 10.05L, true}, WholeCase{2, 1.005L, true},
                    WholeCase{2, 1.02L, false}, WholeCase{2, 0.995L, true},
                    // Ties go to the even neighbour; 2.5 is far from either anyway.
                    WholeCase{1, 2.5L, false}, WholeCase{2, 1.0L, true}),
    [](const testing::TestParamInfo<WholeCase>& paramInfo) {
      return "case" + std::to_string(paramInfo.index);
    });

// 2.5 must give 3, where rounding to even would give 2. 999.996 shows a carry that adds an integer
// digit.
TEST(FormatFixedTest, RoundsHalvesAwayFromZeroAfterEighteenDigits) {
  EXPECT_EQ(FormatFixed(1.125L, 2, u','), u"1,13");
  EXPECT_EQ(FormatFixed(0.5L, 0, u','), u"1");
  EXPECT_EQ(FormatFixed(2.5L, 0, u','), u"3");
  EXPECT_EQ(FormatFixed(999.996L, 2, u','), u"1000,00");
  EXPECT_EQ(FormatFixed(0.004L, 2, u','), u"0,00");
  EXPECT_EQ(FormatFixed(0.0L, 1, u','), u"0,0");
  EXPECT_EQ(FormatFixed(12.0L, 0, u','), u"12");
  // 0.1 + 0.2 is not 0.3 in binary, but is at 18 significant digits.
  EXPECT_EQ(FormatFixed(0.1L + 0.2L, 17, u'.'), u"0.30000000000000000");
}

// An independent reference: printf's exact 18 significant digits, then halves
// rounded up at the decimals.
std::u16string ReferenceFixed(long double x, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17Le", x);  // d.ddddddddddddddddde+XX
  std::string digits;
  for (const char* p = buffer; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits += *p;
  }
  // The exponent gives the place of the point: 1.234e+03 has four integer digits.
  const int integerDigits = std::atoi(std::strchr(buffer, 'e') + 1) + 1;  // x >= 1 here
  // Zeros are added if needed so that the digit after the last kept one, which decides the
  // rounding, exists.
  digits.resize(std::max<std::size_t>(digits.size(), integerDigits + decimals + 1), '0');
  std::string kept = digits.substr(0, integerDigits + decimals);
  // For 999.996 with two decimals "99999" is kept and the next digit is 6. All nines turn to zeros
  // and a 1 goes in front, giving "100000".
  if (digits[integerDigits + decimals] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i < 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[i];
    }
  }
  // Counted from the end after rounding, so a carried digit falls on the integer side: "100000"
  // splits into "1000" and "00".
  const std::size_t point = kept.size() - decimals;
  std::u16string out(kept.begin(), kept.begin() + point);
  if (decimals > 0) out += u',' + std::u16string(kept.begin() + point, kept.end());
  return out;
}

// The fixed seed gives the same sizes on each run, so a failure can be repeated.
TEST(FormatFixedTest, AgreesWithAnExactReferenceForRandomSizes) {
  std::mt19937_64 random(3);
  for (int i = 0; i < 20000; ++i) {
    // The varying shift spreads the sizes over many magnitudes, and adding 1024 keeps the quotient
    // at 1 or more for both bases, as the reference needs.
    const auto bytes = static_cast<std::int64_t>(random() >> (random() % 50 + 1)) + 1024;
    for (const long double base : {1000.0L, 1024.0L}) {
      long double x = static_cast<long double>(bytes) / base;
      while (x >= base * base) x /= base;
      for (int decimals = 0; decimals <= 2; ++decimals) {
        ASSERT_EQ(FormatFixed(x, decimals, u','), ReferenceFixed(x, decimals))
            << bytes << " / " << static_cast<double>(base);
      }
    }
  }
}

}  // namespace
}  // namespace scanroll::listing
