// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/export/ListingPrint.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QKeySequence>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "ui/Fonts.h"

namespace scanroll::ui {
namespace {

// Fonts are measured at this size, where rounding to device pixels costs
// nothing worth telling.
constexpr double kMeasuringPointSize = 100;
constexpr double kPointsPerInch = 72;

QString toQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// A line feed or tab in a file name stands as a blank, as in the preview.
QString printable(std::u16string_view text) {
  QString out = toQString(text);
  for (QChar& c : out) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
  }
  return out;
}

QPageLayout a4Layout(QPageLayout::Orientation orientation) {
  return QPageLayout(QPageSize(QPageSize::A4), orientation, kPrintMarginsMm,
                     QPageLayout::Millimeter);
}

QPageLayout::Orientation toQt(PageOrientation orientation) {
  return orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPageLayout turned(QPageLayout layout, QPageLayout::Orientation orientation) {
  layout.setOrientation(orientation);
  return layout;
}

// The plan for a paper whose orientation is still open.
PrintPlan planFor(const PrintedListing& listing, const PrintFontMetrics& metrics,
                  const QPageLayout& layout) {
  return planPrint(listing, metrics, printArea(turned(layout, QPageLayout::Portrait)),
                   printArea(turned(layout, QPageLayout::Landscape)));
}

}  // namespace

QFont printFont() {
  QFont font = previewFont();
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  font.setKerning(false);
  return font;
}

PrintFontMetrics printFontMetrics(const QFont& font, const QPaintDevice& device) {
  QFont measured = font;
  measured.setPointSizeF(kMeasuringPointSize);
  // Device pixels per point times the measuring size: what turns a measured
  // width into points at one point.
  const double scale = device.logicalDpiX() / kPointsPerInch * kMeasuringPointSize;
  const auto fontMetrics =
      std::make_shared<QFontMetricsF>(measured, const_cast<QPaintDevice*>(&device));
  // A fixed-pitch line is the sum of its characters' advances; each is
  // measured once.
  auto advances = std::make_shared<QHash<char32_t, double>>();
  PrintFontMetrics metrics;
  metrics.lineSpacingAtOnePoint =
      fontMetrics->lineSpacing() / (device.logicalDpiY() / kPointsPerInch * kMeasuringPointSize);
  metrics.widthAtOnePoint = [fontMetrics, advances, scale](std::u16string_view text) {
    double width = 0;
    const QString printed = printable(text);
    for (qsizetype i = 0; i < printed.size(); ++i) {
      char32_t code = printed[i].unicode();
      qsizetype units = 1;
      if (printed[i].isHighSurrogate() && i + 1 < printed.size() &&
          printed[i + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(printed[i], printed[i + 1]);
        units = 2;
      }
      auto found = advances->constFind(code);
      if (found == advances->constEnd()) {
        found =
            advances->insert(code, fontMetrics->horizontalAdvance(printed.mid(i, units)) / scale);
      }
      width += *found;
      i += units - 1;
    }
    return width;
  };
  return metrics;
}

PrintArea printArea(const QPageLayout& layout) {
  const QRectF area = layout.paintRect(QPageLayout::Point);
  return {area.width(), area.height()};
}

bool paintPrintPages(QPagedPaintDevice& device, const PrintedListing& listing,
                     const PrintPlan& plan, const QFont& font) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  QFont sized = font;
  sized.setPointSizeF(plan.pointSize);
  painter.setFont(sized);
  painter.setPen(Qt::black);
  const PrintFontMetrics metrics = printFontMetrics(font, device);
  const double pixelsPerPoint = device.logicalDpiY() / kPointsPerInch;
  const double ascent = QFontMetricsF(sized, &device).ascent();
  const double width = printArea(device.pageLayout()).width;
  auto widthOf = [&](std::u16string_view text) {
    return metrics.widthAtOnePoint(text) * plan.pointSize;
  };
  auto draw = [&](int row, double left, std::u16string_view text) {
    painter.drawText(
        QPointF(left * pixelsPerPoint, row * plan.lineSpacing * pixelsPerPoint + ascent),
        printable(text));
  };

  bool first = true;
  for (const PrintPage& page : plan.pages) {
    if (!first && !device.newPage()) return false;
    first = false;
    draw(0, 0, page.folder);
    draw(0, width - widthOf(page.listedAt), page.listedAt);
    int row = 2;
    for (const PrintRow& printRow : page.rows) draw(row++, 0, printRowText(listing, printRow));
    draw(plan.bodyRows + kPageFrameRows - 1, (width - widthOf(page.footer)) / 2, page.footer);
  }
  return painter.end();
}

QByteArray listingPdf(const PrintedListing& listing) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Scanroll"));
    writer.setTitle(toQString(listing.folder));
    const QFont font = printFont();
    const QPageLayout portrait = a4Layout(QPageLayout::Portrait);
    writer.setPageLayout(portrait);
    const PrintPlan plan = planFor(listing, printFontMetrics(font, writer), portrait);
    writer.setPageLayout(a4Layout(toQt(plan.orientation)));
    paintPrintPages(writer, listing, plan, font);
  }
  return bytes;
}

void reachToolBarByKeyboard(QPrintPreviewDialog& dialog) {
  // The whole tool bar in view, none of it behind its overflow button.
  if (const auto* bar = dialog.findChild<QToolBar*>()) {
    const int wanted = bar->sizeHint().width() + 2 * bar->x();
    if (dialog.width() < wanted) dialog.resize(wanted, dialog.height());
  }
  // The tool bar's buttons take no focus of their own: Tab reaches them here,
  // and each is read by its action's text.
  for (auto* button : dialog.findChildren<QToolButton*>()) {
    button->setFocusPolicy(Qt::TabFocus);
    if (const QAction* action = button->defaultAction()) {
      button->setAccessibleName(action->text().remove(u'&'));
    }
  }
  // Ctrl+P prints, as it opened the preview. The toolkit's own text of its
  // Print entry, in the toolkit's catalogue (not in ours).
  static constexpr char kToolkitContext[] = "QPrintPreviewDialog";
  static constexpr char kToolkitPrint[] = "Print";
  const QString print = QCoreApplication::translate(kToolkitContext, kToolkitPrint);
  for (QAction* action : dialog.findChildren<QAction*>()) {
    if (action->text() != print || !action->shortcut().isEmpty()) continue;
    action->setShortcut(QKeySequence::Print);
    action->setShortcutContext(Qt::WindowShortcut);
    dialog.addAction(action);
    break;
  }
}

void showPrintPreview(QWidget* parent, const PrintedListing& listing) {
  QPrinter printer(QPrinter::HighResolution);
  // Without a printer of its own the paper is A4.
  if (printer.printerName().isEmpty()) printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageMargins(kPrintMarginsMm, QPageLayout::Millimeter);
  printer.setDocName(toQString(listing.folder));
  const QFont font = printFont();
  printer.setPageOrientation(
      toQt(planFor(listing, printFontMetrics(font, printer), printer.pageLayout()).orientation));

  QPrintPreviewDialog dialog(&printer, parent);
  reachToolBarByKeyboard(dialog);
  // The orientation the user picks in the preview is kept; the size follows it.
  QObject::connect(
      &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&listing, &font](QPrinter* target) {
        const QPageLayout layout = target->pageLayout();
        const PageOrientation orientation = layout.orientation() == QPageLayout::Landscape
                                                ? PageOrientation::Landscape
                                                : PageOrientation::Portrait;
        const PrintPlan plan = layOutPrintPages(listing, printFontMetrics(font, *target),
                                                printArea(layout), orientation);
        paintPrintPages(*target, listing, plan, font);
      });
  dialog.exec();
}

}  // namespace scanroll::ui
