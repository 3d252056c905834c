// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of the printed listing, worked out on a font whose every UTF-16
// unit is 0.6 points wide at one point and whose rows are one point apart:
// at 10 points a row is 10 points high and a character 6 points wide.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ui/export/PrintLayout.h"

namespace scanroll::ui {
namespace {

using listing::LineKind;

// The width counts UTF-16 units, so a character outside the basic plane measures as two, which the
// surrogate pair test relies on. The 1.0 is the row distance at one point, so the line spacing of
// a plan equals its point size.
PrintFontMetrics FixedFont() {
  return {[](std::u16string_view text) { return 0.6 * static_cast<double>(text.size()); }, 1.0};
}

// A page of `bodyRows` rows at 10 points, wide enough for every line.
PrintArea PageOfRows(int bodyRows) { return {500, 10.0 * (bodyRows + kPageFrameRows)}; }

// A listing from a list of kinds: headers "==> /a", "==> /b", …, the file
// lines of the current group "  a1", "  a2", …, totals "   T a", the grand
// total "Gesamt".
struct Listing {
  // Each known letter of `shape` adds one line in order and any other character adds nothing:
  // "HFBHF" gives "==> /a", "  a1", an empty line, "==> /b", "  b1".
  explicit Listing(std::string_view shape) {
    // While no header has been read, this value also marks files that belong to no group.
    char group = '`';  // the letter before "a"
    int file = 0;
    for (char c : shape) {
      switch (c) {
        case 'H':
          ++group;
          // Numbering restarts with each header, so the first file of group b is "  b1" whatever
          // came before it.
          file = 0;
          add(std::u16string(u"==> /") + char16_t(group), LineKind::Header);
          break;
        case 'F':
          // Files before the first header are named x1, x2 and so on. The number is a single
          // character counted up from '0', so a tenth file gets the character after '9'. The line
          // stays four units long either way.
          add(u"  " + std::u16string(1, char16_t(group == '`' ? 'x' : group)) +
                  std::u16string(1, char16_t(u'0' + ++file)),
              LineKind::File);
          break;
        case 'T':
          add(std::u16string(u"   T ") + char16_t(group), LineKind::FolderTotal);
          break;
        case 'B':
          add(u"", LineKind::Blank);
          break;
        case 'G':
          add(u"Gesamt", LineKind::GrandTotal);
          break;
        default:
          break;
      }
    }
  }
  // The only way lines are appended: it keeps `lines` and `kinds` the same length, with the same
  // index meaning the same line.
  void add(std::u16string line, LineKind kind) {
    lines.push_back(std::move(line));
    kinds.push_back(kind);
  }
  // Tests that need a special line overwrite an entry of `lines` before they call this; the kind
  // of that line stays as it was.
  PrintedListing printed() const { return {lines, kinds, u"/daten", u"14.07.2024 09:30:05"}; }

  std::vector<std::u16string> lines;
  std::vector<LineKind> kinds;
};

// Each page's rows as text.
std::vector<std::vector<std::u16string>> PageTexts(const PrintedListing& listing,
                                                   const PrintPlan& plan) {
  std::vector<std::vector<std::u16string>> pages;
  for (const PrintPage& page : plan.pages) {
    // The page is added before its rows are read, so a page without rows still counts. The empty
    // listing expects exactly that: one page, no rows.
    pages.emplace_back();
    // The text comes from printRowText, so the comparison covers the mark on a repeated header as
    // well as the choice of rows.
    for (const PrintRow& row : page.rows) pages.back().push_back(printRowText(listing, row));
  }
  return pages;
}

struct PagingCase {
  const char* name;
  const char* shape;
  int bodyRows;
  std::vector<std::vector<std::u16string>> pages;
};

// GoogleTest finds this by the argument's namespace and shows the case's name instead of the bytes
// of the struct.
void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.name; }

class PrintPagingTest : public testing::TestWithParam<PagingCase> {};

TEST_P(PrintPagingTest, GroupsStayWithTheirHeaders) {
  const PagingCase& c = GetParam();
  const Listing listing(c.shape);
  // PageOfRows adds the frame's rows to the height, so the plan must arrive at the same number of
  // body rows again. At 500 points and 6 points a character, 83 characters fit and no line here is
  // cut.
  const PrintPlan plan = layOutPrintPages(listing.printed(), FixedFont(), PageOfRows(c.bodyRows),
                                          PageOrientation::Portrait);
  EXPECT_EQ(plan.bodyRows, c.bodyRows);
  EXPECT_EQ(PageTexts(listing.printed(), plan), c.pages);
}

// A group that does not fit the rest of a page moves whole if one page can hold it: in "HFFFBHFF"
// with five rows, four lines and the blank fill the page, so /b moves and the blank is dropped. A
// group longer than a page starts where its header and one line fit, and continues under a
// repeated header that costs a row: /b in "HFBHFFFFFF" shows b1, then b2 to b5, then b6. On a page
// of one row no header is repeated, or no file would ever find room.
INSTANTIATE_TEST_SUITE_P(
    Listings, PrintPagingTest,
    testing::Values(
        PagingCase{"EverythingOnOnePage",
                   "HFFBHF",
                   8,
                   {{u"==> /a", u"  a1", u"  a2", u"", u"==> /b", u"  b1"}}},
        PagingCase{"GroupThatFitsTheNextPageMovesThere",
                   "HFFFBHFF",
                   5,
                   {{u"==> /a", u"  a1", u"  a2", u"  a3"}, {u"==> /b", u"  b1", u"  b2"}}},
        PagingCase{"GroupFillingThePageExactlyStays",
                   "HFBHF",
                   5,
                   {{u"==> /a", u"  a1", u"", u"==> /b", u"  b1"}}},
        PagingCase{"GroupLongerThanAPageGoesOnUnderItsHeader",
                   "HFFFFFFF",
                   4,
                   {{u"==> /a", u"  a1", u"  a2", u"  a3"},
                    {u"==> /a (Fortsetzung)", u"  a4", u"  a5", u"  a6"},
                    {u"==> /a (Fortsetzung)", u"  a7"}}},
        PagingCase{"LongGroupStartsWhereItsHeaderAndALineFit",
                   "HFBHFFFFFF",
                   5,
                   {{u"==> /a", u"  a1", u"", u"==> /b", u"  b1"},
                    {u"==> /b (Fortsetzung)", u"  b2", u"  b3", u"  b4", u"  b5"},
                    {u"==> /b (Fortsetzung)", u"  b6"}}},
        PagingCase{"LongGroupWithoutRoomForTwoRowsStartsTheNextPage",
                   "HFFBHFFFFFF",
                   5,
                   {{u"==> /a", u"  a1", u"  a2"},
                    {u"==> /b", u"  b1", u"  b2", u"  b3", u"  b4"},
                    {u"==> /b (Fortsetzung)", u"  b5", u"  b6"}}},
        PagingCase{"TotalsStayWithTheirGroupAndTheGrandTotalFlows",
                   "HFTBHFTBG",
                   4,
                   {{u"==> /a", u"  a1", u"   T a"}, {u"==> /b", u"  b1", u"   T b"}, {u"Gesamt"}}},
        PagingCase{"SplitGroupsTotalGoesOnUnderTheHeader",
                   "HFFFT",
                   4,
                   {{u"==> /a", u"  a1", u"  a2", u"  a3"}, {u"==> /a (Fortsetzung)", u"   T a"}}},
        PagingCase{"PickedFilesFlowWithoutHeaders",
                   "FFFFFFBG",
                   4,
                   {{u"  x1", u"  x2", u"  x3", u"  x4"}, {u"  x5", u"  x6", u"", u"Gesamt"}}},
        PagingCase{"FoldersOnlyHeadersFlow",
                   "HHHHH",
                   4,
                   {{u"==> /a", u"==> /b", u"==> /c", u"==> /d"}, {u"==> /e"}}},
        PagingCase{"PageOfOneRowTakesOneLineEach", "HFF", 1, {{u"==> /a"}, {u"  a1"}, {u"  a2"}}},
        PagingCase{"EmptyListingIsOneEmptyPage", "", 4, {{}}}),
    [](const testing::TestParamInfo<PagingCase>& paramInfo) {
      // The name becomes part of the test's name, so it must be unique within the suite and hold
      // no blanks or punctuation.
      return std::string(paramInfo.param.name);
    });

// The orientation and the size: the widest line decides.
struct SizeCase {
  const char* name;
  std::size_t widestLine;  // characters
  PageOrientation orientation;
  double pointSize;
  // Counted in UTF-16 units; less than `widestLine` only where the line is cut.
  std::size_t shown;  // of the widest line
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class PrintSizeTest : public testing::TestWithParam<SizeCase> {};

// Portrait 500 points wide, landscape 750: at 10 points 83 and 125
// characters, at 7 points 119 and 178.
TEST_P(PrintSizeTest, WidestLineDecidesOrientationAndSize) {
  const SizeCase& c = GetParam();
  Listing listing("HFF");
  // Only the first file line is widened. The line after it keeps its four units and must be shown
  // whole even when its neighbour is cut.
  listing.lines[1] = std::u16string(c.widestLine, u'x');
  const PrintPlan plan =
      planPrint(listing.printed(), FixedFont(), PrintArea{500, 700}, PrintArea{750, 450});
  EXPECT_EQ(plan.orientation, c.orientation);
  EXPECT_DOUBLE_EQ(plan.pointSize, c.pointSize);
  ASSERT_EQ(plan.pages.size(), 1u);
  ASSERT_EQ(plan.pages[0].rows.size(), 3u);
  EXPECT_EQ(plan.pages[0].rows[1].shown, c.shown);
  EXPECT_EQ(plan.pages[0].rows[2].shown, listing.lines[2].size());
  EXPECT_DOUBLE_EQ(plan.lineSpacing, c.pointSize);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, PrintSizeTest,
    testing::Values(
        SizeCase{"NarrowLinesPortraitAtTenPoints", 50, PageOrientation::Portrait, 10, 50},
        SizeCase{"FullWidthAtTenPoints", 83, PageOrientation::Portrait, 10, 83},
        SizeCase{"WiderLinesSmallerInPortrait", 100, PageOrientation::Portrait, 8.3, 100},
        SizeCase{"FitsAtSevenPointsInPortrait", 119, PageOrientation::Portrait, 7, 119},
        SizeCase{"TooWideForPortraitGoesLandscape", 130, PageOrientation::Landscape, 9.6, 130},
        SizeCase{"TooWideEvenInLandscapeIsCutAtSevenPoints", 200, PageOrientation::Landscape, 7,
                 178}),
    [](const testing::TestParamInfo<SizeCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

TEST(PrintLayoutTest, RowsPerPageFollowTheSizeAndTheFrame) {
  const Listing listing("HFFFFFFFFFFFFFFFFFFF");  // 20 lines
  // 9.6 points in landscape: 450 / 9.6 = 46 rows, 42 of them the body.
  Listing wide = listing;
  // One wide line is enough to turn the whole listing to landscape and shrink every row.
  wide.lines[1] = std::u16string(130, u'x');
  const PrintPlan plan =
      planPrint(wide.printed(), FixedFont(), PrintArea{500, 700}, PrintArea{750, 450});
  EXPECT_EQ(plan.bodyRows, 42);
  // 10 points in portrait: 70 rows, 66 of them the body.
  EXPECT_EQ(
      planPrint(listing.printed(), FixedFont(), PrintArea{500, 700}, PrintArea{750, 450}).bodyRows,
      66);
}

TEST(PrintLayoutTest, EveryPageHasTheFolderTheTimeAndItsNumber) {
  const Listing listing("HFFFFFFFFF");
  // Ten lines need three pages here because each later page spends a row on the repeated header: 4
  // + 3 + 3.
  const PrintPlan plan =
      layOutPrintPages(listing.printed(), FixedFont(), PageOfRows(4), PageOrientation::Portrait);
  ASSERT_EQ(plan.pages.size(), 3u);
  for (std::size_t n = 0; n < plan.pages.size(); ++n) {
    EXPECT_EQ(plan.pages[n].folder, u"/daten");
    EXPECT_EQ(plan.pages[n].listedAt, u"14.07.2024 09:30:05");
    // The page number is built as one digit, which holds for up to nine pages.
    EXPECT_EQ(plan.pages[n].footer, u"Seite " + std::u16string(1, char16_t(u'1' + n)) + u" von 3");
  }
}

TEST(PrintLayoutTest, LongFolderIsCutAtItsFrontBeforeTheTime) {
  Listing listing("HF");
  PrintedListing printed = listing.printed();
  // 300 points hold 50 characters: the time and two blanks take 21.
  printed.folder = u"/" + std::u16string(40, u'a') + u"/" + std::u16string(19, u'b');
  // Of the 50 characters 29 remain for the folder. The ellipsis takes one, so the last 28 of the
  // path's 61 stay: eight a's, the slash and the 19 b's.
  const PrintPlan plan =
      layOutPrintPages(printed, FixedFont(), PrintArea{300, 100}, PageOrientation::Portrait);
  ASSERT_EQ(plan.pages.size(), 1u);
  EXPECT_EQ(plan.pages[0].folder, u"\u2026" + printed.folder.substr(printed.folder.size() - 28));
  EXPECT_EQ(plan.pages[0].listedAt, printed.listedAt);
}

TEST(PrintLayoutTest, CutNeverSplitsASurrogatePair) {
  Listing listing("HF");
  // Five units fit at seven points on 21 points; the fifth is half a pair.
  listing.lines[1] = u"ab\U0001F600\U0001F600";
  listing.lines[0] = std::u16string(100, u'x');  // the size stays at 7 points
  const PrintPlan plan = layOutPrintPages(listing.printed(), FixedFont(), PrintArea{21, 100},
                                          PageOrientation::Landscape);
  ASSERT_EQ(plan.pages.size(), 1u);
  ASSERT_EQ(plan.pages[0].rows.size(), 2u);
  EXPECT_EQ(plan.pages[0].rows[1].shown, 4u);
  EXPECT_EQ(printRowText(listing.printed(), plan.pages[0].rows[1]), u"ab\U0001F600");
}

}  // namespace
}  // namespace scanroll::ui
