// SPDX-License-Identifier: GPL-3.0-or-later
// The preview: lines in one batch, fixed rows of 14 pixels, no sideways
// scrolling, text from the left edge so that columns stand on character widths.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <string>
#include <vector>

#include "ui/Fonts.h"
#include "ui/controls/PreviewList.h"

using scanroll::ui::previewFont;
using scanroll::ui::PreviewList;

namespace {

std::vector<std::u16string> Lines(std::initializer_list<const char16_t*> texts) {
  std::vector<std::u16string> lines;
  for (const char16_t* text : texts) lines.emplace_back(text);
  return lines;
}

// The leftmost dark pixel of the given row band at or after `fromX`, or -1.
int FirstDarkColumn(const QImage& image, int top, int bottom, int fromX) {
  for (int x = fromX; x < image.width(); ++x) {
    for (int y = top; y < bottom; ++y) {
      if (qGray(image.pixel(x, y)) < 128) return x;
    }
  }
  return -1;
}

}  // namespace

class PreviewListTest : public QObject {
  Q_OBJECT

 private slots:
  void replacesAllLinesInOneReset() {
    PreviewList preview;
    preview.setLines(Lines({u"a", u"b"}));
    QSignalSpy resets(preview.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(preview.model(), &QAbstractItemModel::rowsInserted);
    preview.setLines(Lines({u"==> /x", u"  eins", u"", u"  zwei"}));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(preview.count(), 4);
    QCOMPARE(preview.model()->index(1, 0).data().toString(), QStringLiteral("  eins"));
    QCOMPARE(preview.model()->index(2, 0).data().toString(), QString());
    QCOMPARE(preview.lines()[3], u"  zwei");
  }

  void showsAMillionLinesAtOnce() {
    PreviewList preview;
    preview.resize(400, 14 * 10 + 2 * preview.frameWidth());
    std::vector<std::u16string> lines(1'000'000, u"  datei.txt");
    lines.back() = u"  letzte";
    preview.setLines(std::move(lines));
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.count(), 1'000'000);
    // The rows are laid out in batches between events; the first at once.
    const QModelIndex first = preview.model()->index(0, 0);
    QVERIFY(preview.viewport()->rect().contains(preview.visualRect(first)));
    const QModelIndex last = preview.model()->index(999'999, 0);
    QTRY_VERIFY(
        (preview.scrollToBottom(), preview.viewport()->rect().contains(preview.visualRect(last))));
  }

  // After a long listing scrolled to its end, the next one opens on its first
  // line, whether it is as long, shorter or a single line.
  void newLinesShowTheirFirstLine_data() {
    QTest::addColumn<int>("nextCount");
    QTest::newRow("as long") << 200;
    QTest::newRow("shorter but longer than the box") << 50;
    QTest::newRow("one line") << 1;
  }
  void newLinesShowTheirFirstLine() {
    QFETCH(int, nextCount);
    PreviewList preview;
    preview.resize(300, 14 * 10 + 2 * preview.frameWidth());
    preview.setLines(std::vector<std::u16string>(200, u"  alt"));
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    preview.scrollToBottom();
    preview.setCurrentIndex(preview.model()->index(199, 0));
    QVERIFY(preview.verticalScrollBar()->value() > 0);

    std::vector<std::u16string> next(static_cast<std::size_t>(nextCount), u"  neu");
    next.front() = u"==> /erste";
    preview.setLines(std::move(next));
    QApplication::processEvents();
    QCOMPARE(preview.verticalScrollBar()->value(), 0);
    QCOMPARE(preview.indexAt(QPoint(1, 1)).row(), 0);
  }

  void rowsAreFourteenPixelsHigh() {
    PreviewList preview;
    preview.resize(300, 200);
    preview.setLines(Lines({u"eins", u"zwei", u"drei"}));
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    for (int row = 0; row < 3; ++row) {
      const QRect rect = preview.visualRect(preview.model()->index(row, 0));
      QCOMPARE(rect.top(), 14 * row);
      QCOMPARE(rect.height(), 14);
    }
  }

  void wideLinesAreCutInsteadOfScrolled() {
    PreviewList preview;
    preview.resize(200, 100);
    preview.setLines({std::u16string(500, u'x'), u"kurz"});
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    preview.setCurrentIndex(preview.model()->index(0, 0));
    preview.scrollTo(preview.model()->index(0, 0));
    QTest::keyClick(preview.viewport(), Qt::Key_End);
    QCOMPARE(preview.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(preview.horizontalScrollBar()->value(), 0);
    QVERIFY(!preview.horizontalScrollBar()->isVisible());
  }

  void selectsOneLineAtATime() {
    PreviewList preview;
    preview.resize(300, 200);
    preview.setLines(Lines({u"eins", u"zwei", u"drei"}));
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const auto centre = [&](int row) {
      return preview.visualRect(preview.model()->index(row, 0)).center();
    };
    QTest::mouseClick(preview.viewport(), Qt::LeftButton, {}, centre(0));
    QTest::mouseClick(preview.viewport(), Qt::LeftButton, Qt::ControlModifier, centre(2));
    QTest::mouseClick(preview.viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(1));
    const QModelIndexList selected = preview.selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.front().row(), 1);
  }

  // Where "Courier New" is missing the preview still gets a fixed-pitch
  // font, never a proportional one.
  void previewFontIsFixedPitch() {
    const QFont font = previewFont();
    const QFontInfo shown(font);
    QVERIFY2(shown.fixedPitch(), qPrintable(shown.family()));
    const QFontMetrics metrics(font);
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")),
             metrics.horizontalAdvance(QStringLiteral("WWWW")));
  }

  // Character column k begins k character widths from the viewport's left
  // edge, as far out as column 99: no item margin, no drift of the advances.
  void columnsStandOnCharacterWidths() {
    PreviewList preview;
    preview.setFont(previewFont());
    preview.resize(900, 60);
    preview.setLines({u"0" + std::u16string(98, u' ') + u"0"});
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const QImage image = preview.viewport()->grab().toImage();
    const int width = preview.columnWidth();
    const int first = FirstDarkColumn(image, 0, 14, 0);
    QVERIFY(first >= 0);
    QVERIFY2(first < width, "the first column starts at the left edge");
    const int last = FirstDarkColumn(image, 0, 14, first + width);
    QCOMPARE(last - first, 99 * width);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  scanroll::ui::loadApplicationFonts();
  PreviewListTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "PreviewListTest.moc"
