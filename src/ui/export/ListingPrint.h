// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing the listing and writing it as PDF: the pages that PrintLayout
// works out, painted in the preview's fixed-pitch font as real text (a PDF
// reader finds and copies it), on A4 unless a printer with a paper of its
// own is chosen.
#include <QByteArray>
#include <QFont>
#include <QMarginsF>

#include "ui/export/PrintLayout.h"

class QPageLayout;
class QPagedPaintDevice;
class QPaintDevice;
class QPrintPreviewDialog;
class QWidget;

namespace scanroll::ui {

// The margins of a printed page, in millimetres.
inline constexpr QMarginsF kPrintMarginsMm{15, 15, 15, 15};

// The preview's font family for print: unhinted, so that its widths grow in
// proportion to its size on every device.
QFont printFont();

// `font`'s widths and row height as `device` sets them, scaled to one point.
PrintFontMetrics printFontMetrics(const QFont& font, const QPaintDevice& device);

// The area inside the margins of `layout`, in points, as it lies.
PrintArea printArea(const QPageLayout& layout);

// Paints the pages of `plan` on `device`, which stands at its first page; a
// new page for each further one. False when the device cannot be painted on.
bool paintPrintPages(QPagedPaintDevice& device, const PrintedListing& listing,
                     const PrintPlan& plan, const QFont& font);

// The listing as a PDF document: A4 with the print margins, portrait or
// landscape by its widest line.
QByteArray listingPdf(const PrintedListing& listing);

// The print preview (modal), from which the user prints.
void showPrintPreview(QWidget* parent, const PrintedListing& listing);
// Makes every button of the preview's tool bar reachable with Tab and lets
// Ctrl+P print from inside the preview.
void reachToolBarByKeyboard(QPrintPreviewDialog& dialog);

}  // namespace scanroll::ui
