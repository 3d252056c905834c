// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages of the printed listing: the font size, the orientation and which
// line goes on which page, worked out from the lines and their kinds, the
// page's size and the font's metrics alone, so that the print preview, the
// PDF and the tests all see the same pages.
//
// A page holds its header line (the listed folder at the left, the date and
// time of the listing at the right), a blank row, the body, a blank row and
// the footer "Seite N von M". The lines are set in the preview's fixed-pitch
// font, at most 10 points and as large as lets the widest line fit; portrait
// unless that would take less than 7 points, then landscape. What does not
// fit even in landscape at 7 points is cut at the right margin, as the
// preview cuts it.
//
// A folder group (its header, its file lines, its total) that does not fit
// in what is left of a page but fits on a page of its own starts the next
// page. A group longer than a page starts where it is, given room for its
// header and one line, and goes on at the top of each next page under its
// header again with " (Fortsetzung)" after it. Lines outside a group (picked
// files, the grand total) flow from page to page. A blank line that would
// stand first on a page is left out.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "listing/ListingLayout.h"

namespace scanroll::ui {

enum class PageOrientation { Portrait, Landscape };

inline constexpr double kLargestPrintPointSize = 10;
// Below this a printed listing is not comfortable to read.
inline constexpr double kLeastPrintPointSize = 7;
// The rows of a page besides its body: header, blank, blank, footer.
inline constexpr int kPageFrameRows = 4;

// The printing font, measured at one point: widths grow with the size.
struct PrintFontMetrics {
  // The width of `text` at one point, in points.
  std::function<double(std::u16string_view text)> widthAtOnePoint;
  double lineSpacingAtOnePoint = 1.2;  // from one baseline to the next
};

// The part of a page inside its margins, in points.
struct PrintArea {
  double width = 0;
  double height = 0;
};

// What is printed: the lines as the preview shows them, each with its kind,
// and what the page header tells.
struct PrintedListing {
  std::span<const std::u16string> lines;
  std::span<const listing::LineKind> kinds;  // kinds[i] is the kind of lines[i]
  std::u16string folder;                     // the listed folder
  std::u16string listedAt;                   // the date and time of the listing
};

// One body row of a page.
struct PrintRow {
  std::size_t line = 0;    // index into the listing's lines
  bool continued = false;  // a group's header repeated: " (Fortsetzung)" follows it
  std::size_t shown = 0;   // UTF-16 units of the row's text shown; fewer where the margin cuts it
  friend bool operator==(const PrintRow&, const PrintRow&) = default;
};

struct PrintPage {
  std::u16string folder;    // the header's left part, cut at its front where it would meet the time
  std::u16string listedAt;  // the header's right part
  std::vector<PrintRow> rows;
  std::u16string footer;  // "Seite N von M"
};

struct PrintPlan {
  PageOrientation orientation = PageOrientation::Portrait;
  double pointSize = kLargestPrintPointSize;
  double lineSpacing = 0;  // points from one row's baseline to the next
  int bodyRows = 0;        // rows a page's body holds
  std::vector<PrintPage> pages;
};

// The text that follows a repeated header, " (Fortsetzung)".
std::u16string continuationText();

// The width of the listing's widest line at one point.
double widestLineAtOnePoint(const PrintedListing& listing, const PrintFontMetrics& font);

// Portrait when the widest line fits the portrait width at 7 points or more.
PageOrientation choosePrintOrientation(const PrintedListing& listing, const PrintFontMetrics& font,
                                       PrintArea portrait);

// The pages on a page of `area` in `orientation` (the area as it lies).
PrintPlan layOutPrintPages(const PrintedListing& listing, const PrintFontMetrics& font,
                           PrintArea area, PageOrientation orientation);

// The orientation chosen, then its pages.
PrintPlan planPrint(const PrintedListing& listing, const PrintFontMetrics& font, PrintArea portrait,
                    PrintArea landscape);

// What a row shows: its line (with the continuation text after a repeated
// header), cut where the margin cuts it.
std::u16string printRowText(const PrintedListing& listing, const PrintRow& row);

}  // namespace scanroll::ui
