// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/export/PrintLayout.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cmath>

namespace scanroll::ui {
namespace {

using listing::LineKind;

// Measured widths are sums of advances; a line that fits exactly must not
// be cut for a rounding error.
constexpr double kFitTolerance = 1e-6;

bool fits(double width, double room) { return width <= room * (1 + kFitTolerance); }

bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

double widthOf(const PrintFontMetrics& font, std::u16string_view text, double pointSize) {
  return text.empty() ? 0 : font.widthAtOnePoint(text) * pointSize;
}

// The longest front of `text` that fits in `room`, never half a surrogate pair.
std::size_t fittingLength(const PrintFontMetrics& font, std::u16string_view text, double pointSize,
                          double room) {
  if (fits(widthOf(font, text, pointSize), room)) return text.size();
  std::size_t low = 0;             // fits
  std::size_t high = text.size();  // does not
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    if (fits(widthOf(font, text.substr(0, middle), pointSize), room)) {
      low = middle;
    } else {
      high = middle;
    }
  }
  if (low > 0 && low < text.size() && isLowSurrogate(text[low])) --low;
  return low;
}

// `text` cut at its front behind "…" until it fits in `room`: the end of a
// path tells more than its start.
std::u16string cutAtFront(const PrintFontMetrics& font, const std::u16string& text,
                          double pointSize, double room) {
  if (fits(widthOf(font, text, pointSize), room)) return text;
  const std::u16string ellipsis = u"\u2026";
  std::size_t low = 0;             // does not fit from here
  std::size_t high = text.size();  // fits from here (the ellipsis alone)
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    if (fits(widthOf(font, ellipsis + text.substr(middle), pointSize), room)) {
      high = middle;
    } else {
      low = middle;
    }
  }
  if (high < text.size() && isLowSurrogate(text[high])) ++high;
  return ellipsis + text.substr(high);
}

// Where the group that begins at the header `start` ends: its file lines and
// its total follow it.
std::size_t groupEnd(const PrintedListing& listing, std::size_t start) {
  std::size_t end = start + 1;
  while (end < listing.kinds.size() &&
         (listing.kinds[end] == LineKind::File || listing.kinds[end] == LineKind::FolderTotal)) {
    ++end;
  }
  return end;
}

// Fills pages row by row.
class PageFiller {
 public:
  PageFiller(const PrintedListing& listing, const PrintFontMetrics& font, double pointSize,
             double width, std::size_t bodyRows)
      : listing_(listing), font_(font), pointSize_(pointSize), width_(width), bodyRows_(bodyRows) {
    pages_.emplace_back();
  }

  std::size_t left() const { return bodyRows_ - pages_.back().rows.size(); }
  bool pageEmpty() const { return pages_.back().rows.empty(); }
  void newPage() {
    if (!pageEmpty()) pages_.emplace_back();
  }
  void add(std::size_t line, bool continued = false) {
    if (left() == 0) newPage();
    PrintRow row{line, continued, 0};
    const std::u16string text = printRowText(listing_, {line, continued, std::u16string::npos});
    row.shown = fittingLength(font_, text, pointSize_, width_);
    pages_.back().rows.push_back(row);
  }
  std::vector<PrintPage> take() { return std::move(pages_); }

 private:
  const PrintedListing& listing_;
  const PrintFontMetrics& font_;
  double pointSize_, width_;
  std::size_t bodyRows_;
  std::vector<PrintPage> pages_;
};

}  // namespace

std::u16string continuationText() {
  return QCoreApplication::translate("window", " (Fortsetzung)").toStdU16String();
}

double widestLineAtOnePoint(const PrintedListing& listing, const PrintFontMetrics& font) {
  double widest = 0;
  for (const std::u16string& line : listing.lines) {
    if (!line.empty()) widest = std::max(widest, font.widthAtOnePoint(line));
  }
  return widest;
}

PageOrientation choosePrintOrientation(const PrintedListing& listing, const PrintFontMetrics& font,
                                       PrintArea portrait) {
  return fits(widestLineAtOnePoint(listing, font) * kLeastPrintPointSize, portrait.width)
             ? PageOrientation::Portrait
             : PageOrientation::Landscape;
}

PrintPlan layOutPrintPages(const PrintedListing& listing, const PrintFontMetrics& font,
                           PrintArea area, PageOrientation orientation) {
  PrintPlan plan;
  plan.orientation = orientation;
  // As large as lets the widest line fit, in tenths of a point, within the
  // readable sizes.
  const double widest = widestLineAtOnePoint(listing, font);
  double size = kLargestPrintPointSize;
  if (widest > 0 && !fits(widest * size, area.width)) {
    size = std::floor(area.width / widest * 10 * (1 + kFitTolerance)) / 10;
  }
  plan.pointSize = std::clamp(size, kLeastPrintPointSize, kLargestPrintPointSize);
  plan.lineSpacing = font.lineSpacingAtOnePoint * plan.pointSize;
  const int pageRows =
      plan.lineSpacing > 0
          ? static_cast<int>(std::floor(area.height / plan.lineSpacing * (1 + kFitTolerance)))
          : 0;
  plan.bodyRows = std::max(1, pageRows - kPageFrameRows);
  const auto bodyRows = static_cast<std::size_t>(plan.bodyRows);

  PageFiller filler(listing, font, plan.pointSize, area.width, bodyRows);
  const std::size_t count = std::min(listing.lines.size(), listing.kinds.size());
  bool blankBefore = false;
  for (std::size_t i = 0; i < count;) {
    if (listing.kinds[i] == LineKind::Blank) {
      blankBefore = true;
      ++i;
      continue;
    }
    const std::size_t end = listing.kinds[i] == LineKind::Header ? groupEnd(listing, i) : i + 1;
    const std::size_t length = end - i;
    // The blank line stands only between rows of one page.
    const bool blank = blankBefore && !filler.pageEmpty();
    blankBefore = false;
    const std::size_t room = filler.left() > (blank ? 1u : 0u) ? filler.left() - blank : 0;
    if (length <= room) {
      if (blank) filler.add(i - 1);
      for (std::size_t line = i; line < end; ++line) filler.add(line);
    } else if (length <= bodyRows || bodyRows < 2) {
      // A group that fits on a page is not split from its header; on pages
      // of one row nothing can be kept together.
      filler.newPage();
      for (std::size_t line = i; line < end; ++line) filler.add(line);
    } else {
      // Longer than a page: its header and at least one line here, the rest
      // under the repeated header on the next pages.
      if (room < 2) {
        filler.newPage();
      } else if (blank) {
        filler.add(i - 1);
      }
      filler.add(i);
      for (std::size_t line = i + 1; line < end; ++line) {
        if (filler.left() == 0) {
          filler.newPage();
          filler.add(i, /*continued=*/true);
        }
        filler.add(line);
      }
    }
    i = end;
  }

  plan.pages = filler.take();
  const int pageCount = static_cast<int>(plan.pages.size());
  const std::u16string space = u"  ";
  for (int n = 0; n < pageCount; ++n) {
    PrintPage& page = plan.pages[static_cast<std::size_t>(n)];
    page.listedAt = listing.listedAt;
    const double timeWidth = widthOf(font, listing.listedAt + space, plan.pointSize);
    page.folder =
        cutAtFront(font, listing.folder, plan.pointSize,
                   std::max(0.0, area.width - (listing.listedAt.empty() ? 0 : timeWidth)));
    page.footer = QCoreApplication::translate("window", "Seite %1 von %2")
                      .arg(n + 1)
                      .arg(pageCount)
                      .toStdU16String();
  }
  return plan;
}

PrintPlan planPrint(const PrintedListing& listing, const PrintFontMetrics& font, PrintArea portrait,
                    PrintArea landscape) {
  const PageOrientation orientation = choosePrintOrientation(listing, font, portrait);
  return layOutPrintPages(
      listing, font, orientation == PageOrientation::Portrait ? portrait : landscape, orientation);
}

std::u16string printRowText(const PrintedListing& listing, const PrintRow& row) {
  std::u16string text = listing.lines[row.line];
  if (row.continued) text += continuationText();
  if (row.shown < text.size()) text.resize(row.shown);
  return text;
}

}  // namespace scanroll::ui
