// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "listing/ListingTotals.h"

namespace scanroll::listing {
namespace {

// One row of the folder total test: a count and a byte sum, the size mode and separators to write
// them with, and the exact text expected. The name becomes part of the test's name, so it must be
// unique and hold only letters and digits.
struct TotalTextCase {
  const char* name;
  std::uint64_t files;
  std::int64_t bytes;
  SizeMode sizeMode;
  platform::RegionalFormats formats;
  std::u16string folderText;
  friend void PrintTo(const TotalTextCase& c, std::ostream* os) { *os << c.name; }
};

// Only the separators differ from the German rows; the words stay German, as in "1,234 Dateien,
// 4.50 GiB".
platform::RegionalFormats English() {
  platform::RegionalFormats formats;
  formats.thousandSeparator = u',';
  formats.decimalSeparator = u'.';
  return formats;
}

// A zero thousands separator turns grouping off, so 1234567 files come out as plain digits.
platform::RegionalFormats Ungrouped() {
  platform::RegionalFormats formats;
  formats.thousandSeparator = u'\0';
  formats.decimalSeparator = u'.';
  return formats;
}

class FolderTotalTextTest : public testing::TestWithParam<TotalTextCase> {};

TEST_P(FolderTotalTextTest, WritesCountAndSizeByTheRegionalFormats) {
  const TotalTextCase& c = GetParam();
  FileTotal total;
  total.files = c.files;
  total.bytes = c.bytes;
  EXPECT_EQ(FolderTotalText(total, c.sizeMode, c.formats), c.folderText);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FolderTotalTextTest,
    testing::Values(TotalTextCase{"OneFile", 1, 12, SizeMode::Binary,
                                  platform::RegionalFormats::German(), u"1 Datei, 12 B"},
                    TotalTextCase{"Binary", 3, 1268777, SizeMode::Binary,
                                  platform::RegionalFormats::German(), u"3 Dateien, 1,21 MiB"},
                    TotalTextCase{"Decimal", 3, 1268777, SizeMode::Decimal,
                                  platform::RegionalFormats::German(), u"3 Dateien, 1,27 MB"},
                    TotalTextCase{"NoChoiceIsBinary", 0, 0, SizeMode::NoneChosen,
                                  platform::RegionalFormats::German(), u"0 Dateien, 0 B"},
                    // The size column's byte count has no unit; a total gets one.
                    TotalTextCase{"BytesGroupedWithUnit", 1234, 1234567, SizeMode::Bytes,
                                  platform::RegionalFormats::German(),
                                  u"1.234 Dateien, 1.234.567 B"},
                    TotalTextCase{"EnglishSeparators", 1234, 4831838208, SizeMode::Binary,
                                  English(), u"1,234 Dateien, 4.50 GiB"},
                    TotalTextCase{"NoGrouping", 1234567, 1234, SizeMode::Bytes, Ungrouped(),
                                  u"1234567 Dateien, 1234 B"}),
    [](const testing::TestParamInfo<TotalTextCase>& paramInfo) { return paramInfo.param.name; });

// Add takes a running index, the group and the size. Group 3 interrupts group 2, whose total must
// therefore join two runs: 10 + 20 + 1 = 31 bytes, with index 3 as its last.
TEST(ListingTotalsTest, CountsEachGroupOverAllItsRunsAndTheWholeListing) {
  ListingTotals totals;
  totals.Add(0, 2, 10);
  totals.Add(1, 3, 5);
  totals.Add(2, 2, 20);
  totals.Add(3, 2, 1);
  totals.Add(4, 4, 7);
  // The totals are read only after Finish, which follows the last Add.
  totals.Finish();
  ASSERT_NE(totals.OfGroup(2), nullptr);
  EXPECT_EQ(totals.OfGroup(2)->files, 3u);
  EXPECT_EQ(totals.OfGroup(2)->bytes, 31);
  EXPECT_EQ(totals.OfGroup(2)->last, 3u);
  EXPECT_EQ(totals.OfGroup(3)->last, 1u);
  // A group without files has no total at all, not one of zero, so a caller has to check for null.
  EXPECT_EQ(totals.OfGroup(5), nullptr);
  EXPECT_EQ(totals.All().files, 5u);
  EXPECT_EQ(totals.All().bytes, 43);
  EXPECT_EQ(totals.Folders(), 3u);
  EXPECT_EQ(GrandTotalText(totals, SizeMode::Binary, platform::RegionalFormats::German()),
            u"Gesamt: 5 Dateien in 3 Verzeichnissen, 43 B");
}

// Group 1 would pass the limit by 4, and signed overflow is undefined, so the sum has to be capped
// before it is added. The overall sum, already at the limit, must then stay there when group 2
// adds the largest size again.
TEST(ListingTotalsTest, ASumPastTheLargestSizeStaysThere) {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  ListingTotals totals;
  totals.Add(0, 1, kLargest - 1);
  totals.Add(1, 1, 5);
  totals.Add(2, 2, kLargest);
  totals.Finish();
  EXPECT_EQ(totals.OfGroup(1)->bytes, kLargest);
  EXPECT_EQ(totals.All().bytes, kLargest);
  EXPECT_EQ(GrandTotalText(totals, SizeMode::Bytes, platform::RegionalFormats::German()),
            u"Gesamt: 3 Dateien in 2 Verzeichnissen, 9.223.372.036.854.775.807 B");
}

}  // namespace
}  // namespace scanroll::listing
