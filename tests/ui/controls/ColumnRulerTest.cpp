// SPDX-License-Identifier: GPL-3.0-or-later
// The column ruler: its marks as computed, and the pixels a paint pass leaves.
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QtTest>
#include <functional>

#include "ui/controls/ColumnRuler.h"

using scanroll::ui::ColumnRuler;
using scanroll::ui::RulerMarks;
using scanroll::ui::RulerOrientation;
using scanroll::ui::RulerTick;
using scanroll::ui::RulerUnit;

namespace {

// Checks a ruler control in two ways: against the list of marks it computes, and against the
// pixels that painting leaves. Most tests set up a ruler, pass it through MarksAt() for a fixed
// resolution and compare tick positions, lengths and labels with numbers worked out by hand. The
// painting tests render into an image and use the computed marks as the map of where ink must and
// must not be. The setter test works on a shown window and counts paint events. The expected
// numbers rest on the ruler's starting values and on the font pinned before the first test.
constexpr int kDotsPerMeterAt96Dpi = 3780;  // 96 / 0.0254, rounded

// A transparent image of the ruler's size at `dpi` pixels per inch.
QImage BlankImage(const ColumnRuler& ruler, int dpi) {
  QImage image(ruler.size(), QImage::Format_ARGB32);
  // Whole dots per metre are exact enough to give the dpi back: 192 / 0.0254 is stored as 7559,
  // and 7559 * 0.0254 = 191.9986 rounds to 192.
  const int dotsPerMeter = dpi == 96 ? kDotsPerMeterAt96Dpi : qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  // A new QImage has undefined contents. Filled with white, it holds no dark pixel until something
  // is painted, which the ink checks rely on.
  image.fill(Qt::white);
  return image;
}

// Takes the font metrics for an image of the same resolution as the marks, so that the screen the
// test runs on does not enter the result.
RulerMarks MarksAt(const ColumnRuler& ruler, int dpi) {
  QImage image = BlankImage(ruler, dpi);
  return ruler.computeMarks(dpi, dpi, QFontMetrics(ruler.font(), &image));
}

// Ticks as "at:length:label" words, for readable comparisons.
QStringList Describe(const std::vector<RulerTick>& ticks, std::size_t count) {
  // `count` is an upper limit. A ruler with fewer ticks gives a shorter list, so the comparison
  // fails instead of reading past the end.
  QStringList words;
  for (std::size_t i = 0; i < ticks.size() && i < count; ++i) {
    words << QStringLiteral("%1:%2:%3").arg(ticks[i].at).arg(ticks[i].length).arg(ticks[i].label);
  }
  return words;
}

// Splits the grey scale in the middle, so the faint edge pixels of smoothed digits count as light.
bool IsDark(QRgb pixel) { return qGray(pixel) < 128; }

}  // namespace

// QtTest runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, which then runs once per row with a fresh ruler.
class ColumnRulerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The ruler measures with the widget's own font; pin it so that label
    // widths do not follow the machine's default font.
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels, unlike one in points, stays the same at any dpi.
    font.setPixelSize(11);
    QApplication::setFont(font);
  }

  // Other tests leave most of these values untouched and count on them: 300 by 25 pixels,
  // half-centimetre steps, a number at each whole centimetre and 20 pixels per user unit. A
  // changed default shows here first.
  void startsWithItsDefaults() {
    ColumnRuler ruler;
    QCOMPARE(ruler.orientation(), RulerOrientation::Horizontal);
    QCOMPARE(ruler.unit(), RulerUnit::Centimeters);
    QCOMPARE(ruler.width(), 300);
    QCOMPARE(ruler.height(), 25);
    QCOMPARE(ruler.tickLength(), 8);
    QCOMPARE(ruler.increment(), 0.5);
    QCOMPARE(ruler.pixelsPerUserUnit(), 20);
    QCOMPARE(ruler.labelInterval(), 1);
    QCOMPARE(ruler.position(), 0.0);
    QVERIFY(!ruler.autoFillBackground());
  }

  void tickLengthStaysWhenTheHeightChanges() {
    ColumnRuler ruler;
    ruler.resize(834, 23);
    QCOMPARE(ruler.tickLength(), 8);
    const RulerMarks marks = MarksAt(ruler, 96);
    // Index 1 is the second half-centimetre step, the numbered one at 1 cm. Its line ends in the
    // last row: 23 - 8 = 15 down to 22.
    QCOMPARE(marks.ticks.at(1).length, 8);
    QCOMPARE(marks.ticks.at(1).line, QLine(38, 15, 38, 22));
  }

  // The enums travel through the table as ints and are cast back in the test. An expected entry
  // reads position:length:label, with nothing after the last colon for a tick without a number.
  void placesTicksAndLabels_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("increment");
    QTest::addColumn<int>("pixelsPerUserUnit");
    QTest::addColumn<int>("labelInterval");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("expected");  // the first ticks

    const int cm = int(RulerUnit::Centimeters), in = int(RulerUnit::Inches),
              px = int(RulerUnit::Pixels), user = int(RulerUnit::User);
    // One centimetre is 96 / 2.54 = 37.8 pixels, a step 18.9. Each position is rounded from the
    // exact sum, not added up from rounded steps: the fifth is 94.49 and stands at 94, where five
    // times 19 would give 95.
    QTest::newRow("centimetres after construction")
        << cm << 0.5 << 20 << 1 << 96 << QStringList{"19:4:", "38:8:1", "57:4:", "76:8:2", "94:4:"};
    QTest::newRow("centimetres at 192 dpi")
        << cm << 0.5 << 20 << 1 << 192 << QStringList{"38:4:", "76:8:1", "113:4:", "151:8:2"};
    QTest::newRow("inches") << in << 0.5 << 20 << 1 << 96
                            << QStringList{"48:4:", "96:8:1", "144:4:", "192:8:2"};
    // The length goes with the number: at an interval of 2 the tick for 1 inch has no label and is
    // as short as a half step.
    QTest::newRow("inches, every second number")
        << in << 0.5 << 20 << 2 << 96 << QStringList{"48:4:", "96:4:", "144:4:", "192:8:2"};
    // In pixels one step of increment 1 covers 50 pixels and the labels count pixels, so an
    // interval of 100 numbers every second tick.
    QTest::newRow("pixels, numbers every 100")
        << px << 1.0 << 20 << 100 << 96
        << QStringList{"50:4:", "100:8:100", "150:4:", "200:8:200", "250:4:"};
    // Steps of 7 pixels reach the value 10 at 10 * 7 = 70, the first long tick. The row after it
    // shows that the short ones resume.
    QTest::newRow("user unit of 7, numbers every 10")
        << user << 1.0 << 7 << 10 << 96
        << QStringList{"7:4:",  "14:4:", "21:4:", "28:4:",   "35:4:", "42:4:",
                       "49:4:", "56:4:", "63:4:", "70:8:10", "77:4:"};
    // Steps stand 0.5 * 10 = 5 pixels apart. The values 0.5 and 1.5 are not whole, so an interval
    // of 1 passes them over.
    QTest::newRow("user unit, half steps never numbered")
        << user << 0.5 << 10 << 1 << 96 << QStringList{"5:4:", "10:8:1", "15:4:", "20:8:2"};
  }

  void placesTicksAndLabels() {
    QFETCH(int, unit);
    QFETCH(double, increment);
    QFETCH(int, pixelsPerUserUnit);
    QFETCH(int, labelInterval);
    QFETCH(int, dpi);
    QFETCH(QStringList, expected);
    ColumnRuler ruler;
    ruler.setUnit(RulerUnit(unit));
    ruler.setIncrement(increment);
    ruler.setPixelsPerUserUnit(pixelsPerUserUnit);
    ruler.setLabelInterval(labelInterval);
    const RulerMarks marks = MarksAt(ruler, dpi);
    // Compares as many ticks as the row lists; those further right are left to the edge tests.
    QCOMPARE(Describe(marks.ticks, expected.size()), expected);
  }

  void numbersSitCentredOverTheirTick() {
    ColumnRuler ruler;
    const RulerMarks marks = MarksAt(ruler, 96);
    const RulerTick& one = marks.ticks.at(1);
    QCOMPARE(one.label, QStringLiteral("1"));
    QCOMPARE(one.labelRect.top(), 0);
    QCOMPARE(one.labelRect.height(), 25);
    // The label's rectangle spans the whole height and is centred on the tick by integer halving.
    // The alignment flags then put the digits at the top, clear of the tick that starts in row 17.
    QCOMPARE(one.labelRect.left() + one.labelRect.width() / 2, 38);
    QCOMPARE(one.labelFlags, int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine));
    QCOMPARE(one.line, QLine(38, 17, 38, 24));
    QCOMPARE(marks.ticks.at(0).line, QLine(19, 21, 19, 24));
  }

  // Pins that step values are summed up rather than multiplied out. 10 * 0.1 is exactly 1 in
  // double arithmetic and would earn a number, while the running sum just misses it.
  void accumulatedTenthsNeverReachAWholeNumber() {
    ColumnRuler ruler;
    ruler.setIncrement(0.1);
    ruler.resize(1000, 25);
    const RulerMarks marks = MarksAt(ruler, 96);
    // Guards the direct indexing below, which reaches up to element 19: a failed QVERIFY leaves
    // the test here.
    QVERIFY(marks.ticks.size() >= 30);
    // 0.1 added ten times is 0.9999999999999999, twenty times 2.0000000000000004.
    QCOMPARE(marks.ticks[9].label, QString());
    QCOMPARE(marks.ticks[9].length, 4);
    QCOMPARE(marks.ticks[19].label, QString());
    QCOMPARE(marks.ticks[19].length, 4);
  }

  // The width itself is already outside, since the last column is width - 1. At 300 pixels the
  // 42nd step stands at 42 * 7 = 294 and the next, 301, is beyond.
  void stopsAtTheRightEdge_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lastAt");
    QTest::addColumn<int>("count");
    // User unit 7: the tenth step stands at 70.
    QTest::newRow("step exactly at the width is not drawn") << 70 << 63 << 9;
    QTest::newRow("step inside the width is drawn") << 71 << 70 << 10;
    QTest::newRow("default ruler, 300 wide") << 300 << 294 << 42;
  }

  void stopsAtTheRightEdge() {
    QFETCH(int, width);
    QFETCH(int, lastAt);
    QFETCH(int, count);
    ColumnRuler ruler;
    ruler.setUnit(RulerUnit::User);
    ruler.setPixelsPerUserUnit(7);
    ruler.setIncrement(1);
    ruler.resize(width, 25);
    const RulerMarks marks = MarksAt(ruler, 96);
    QCOMPARE(int(marks.ticks.size()), count);
    // back() needs a tick to be there; the count compared just before ensures it.
    QCOMPARE(marks.ticks.back().at, lastAt);
  }

  void verticalRulerMeasuresDownTheRightEdge() {
    ColumnRuler ruler;
    ruler.setOrientation(RulerOrientation::Vertical);
    QCOMPARE(ruler.size(), QSize(300, 25));  // the run time keeps the bounds
    // Turning the ruler does not swap its sides, so the test makes it tall itself. Ticks now run
    // to the right edge: 25 - 8 = 17 up to column 24.
    ruler.resize(25, 300);
    QImage image = BlankImage(ruler, 96);
    const QFontMetrics metrics(ruler.font(), &image);
    const RulerMarks marks = ruler.computeMarks(96, 96, metrics);
    QCOMPARE(Describe(marks.ticks, 4), (QStringList{"19:4:", "38:8:1", "57:4:", "76:8:2"}));
    const RulerTick& one = marks.ticks.at(1);
    QCOMPARE(one.line, QLine(17, 38, 24, 38));
    // The rectangle reaches one line height above and one below the tick, so vertical centring
    // puts the number level with it.
    QCOMPARE(one.labelRect, QRect(0, 38 - metrics.height(), 25, 2 * metrics.height()));
    QCOMPARE(one.labelFlags, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine));
    QCOMPARE(marks.ticks.back().at, 283);  // the 16th step, 302, lies beyond the height
  }

  void drawsTheMarkerOnlyForAPositivePosition_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("position");
    QTest::addColumn<int>("expected");  // -1: no marker
    const int h = int(RulerOrientation::Horizontal), v = int(RulerOrientation::Vertical);
    QTest::newRow("no position") << h << int(RulerUnit::Centimeters) << 0.0 << -1;
    QTest::newRow("negative position") << h << int(RulerUnit::Centimeters) << -2.0 << -1;
    // 1 cm is 37.8 pixels, rounded to 38, the same place as the tick numbered 1.
    QTest::newRow("one centimetre") << h << int(RulerUnit::Centimeters) << 1.0 << 38;
    // The factor of 50 belongs to the tick steps alone; a position in pixels is used as it stands.
    QTest::newRow("pixels are not scaled by 50") << h << int(RulerUnit::Pixels) << 100.0 << 100;
    QTest::newRow("user unit") << h << int(RulerUnit::User) << 2.0 << 40;
    QTest::newRow("vertical") << v << int(RulerUnit::Pixels) << 12.0 << 12;
  }

  void drawsTheMarkerOnlyForAPositivePosition() {
    QFETCH(int, orientation);
    QFETCH(int, unit);
    QFETCH(double, position);
    QFETCH(int, expected);
    ColumnRuler ruler;
    ruler.setOrientation(RulerOrientation(orientation));
    ruler.setUnit(RulerUnit(unit));
    ruler.setPosition(position);
    const RulerMarks marks = MarksAt(ruler, 96);
    if (expected < 0) {
      QVERIFY(!marks.marker.has_value());
      QVERIFY(marks.markerOutline.empty());
      return;
    }
    // A missing marker turns into -1, which matches no position expected here, so the comparison
    // fails with readable values.
    QCOMPARE(marks.marker.value_or(-1), expected);
    const int p = expected;
    // A closed triangle, its first point repeated at the end, as deep as a long tick. The tip lies
    // on the edge, at 25 or 300. The vertical case keeps the 300 by 25 bounds, hence 300 - 8 = 292
    // for its base.
    const std::vector<QPoint> outline =
        orientation == int(RulerOrientation::Horizontal)
            ? std::vector<QPoint>{{p - 2, 17}, {p + 2, 17}, {p, 25}, {p - 2, 17}}
            : std::vector<QPoint>{{292, p - 2}, {292, p + 2}, {300, p}, {292, p - 2}};
    QVERIFY(marks.markerOutline == outline);
  }

  // Real pixels: ticks of their length in their columns, numbers only above
  // labelled ticks, and nothing else below the numbers.
  void paintsTheTicksItComputes() {
    ColumnRuler ruler;
    QImage image = BlankImage(ruler, 96);
    {
      // The painter ends with this block, so the drawing is finished before the pixels are read.
      QPainter painter(&image);
      ruler.paintOn(painter);
    }
    const RulerMarks marks = MarksAt(ruler, 96);
    QSet<int> tickColumns;
    for (const RulerTick& tick : marks.ticks) {
      tickColumns.insert(tick.at);
      for (int y = 0; y < image.height(); ++y) {
        const bool inTick = y >= image.height() - tick.length;
        if (inTick) QVERIFY2(IsDark(image.pixel(tick.at, y)), qPrintable(QString::number(y)));
      }
      // The pixel just above a tick must be light, which catches ticks drawn too long. Numbered
      // ticks are excused because a digit may stand there.
      QVERIFY(!IsDark(image.pixel(tick.at, image.height() - tick.length - 1)) ||
              !tick.label.isEmpty());
    }
    for (int x = 0; x < image.width(); ++x) {
      if (tickColumns.contains(x)) continue;
      // Row 17 is where the longest tick begins (25 - 8). From there down, a column without a tick
      // must stay light.
      for (int y = 17; y < image.height(); ++y) {
        QVERIFY2(!IsDark(image.pixel(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
      }
    }
    // The numbers "1" .. "7" stand in the upper rows around their tick; no
    // ink above an unlabelled tick.
    const auto inkAround = [&](int centre) {
      for (int x = centre - 3; x <= centre + 3; ++x)
        for (int y = 0; y < 14; ++y)
          if (IsDark(image.pixel(x, y))) return true;
      return false;
    };
    QVERIFY(inkAround(38));
    QVERIFY(inkAround(76));
    QVERIFY(!inkAround(19));
    QVERIFY(!inkAround(57));
  }

  // The widget's own paint: the palette's text colour and no background.
  void paintEventUsesThePaletteAndLeavesTheBackground() {
    ColumnRuler ruler;
    QPalette palette = ruler.palette();
    palette.setColor(QPalette::WindowText, QColor(200, 0, 0));
    palette.setColor(QPalette::Window, QColor(0, 200, 0));
    ruler.setPalette(palette);
    QImage image = BlankImage(ruler, 96);
    // Replaces the white by a colour found nowhere in the palette set above, so an untouched pixel
    // can be told from a painted background.
    image.fill(QColor(0, 0, 200));
    // Passing DrawChildren alone leaves out DrawWindowBackground, which render() has on by default
    // and which would cover the blue.
    ruler.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The widget paints at its own resolution, which may differ from 96 dpi, so the marks are
    // computed from the widget's values.
    const int dpi = ruler.logicalDpiX();
    const RulerMarks marks = ruler.computeMarks(dpi, ruler.logicalDpiY(), ruler.fontMetrics());
    QVERIFY(!marks.ticks.empty());
    const RulerTick& first = marks.ticks.front();
    QCOMPARE(image.pixelColor(first.at, 24), QColor(200, 0, 0));
    // The neighbouring column keeps the blue: a tick is one pixel wide.
    QCOMPARE(image.pixelColor(first.at + 1, 24), QColor(0, 0, 200));
    QCOMPARE(image.pixelColor(0, 0), QColor(0, 0, 200));
  }

  void settersIgnoreEqualAndNonPositiveValues_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("changes");
    QTest::newRow("pixelsPerUserUnit equal") << "pixelsPerUserUnit" << 20.0 << false;
    QTest::newRow("pixelsPerUserUnit zero") << "pixelsPerUserUnit" << 0.0 << false;
    QTest::newRow("pixelsPerUserUnit negative") << "pixelsPerUserUnit" << -7.0 << false;
    QTest::newRow("pixelsPerUserUnit new") << "pixelsPerUserUnit" << 7.0 << true;
    QTest::newRow("labelInterval equal") << "labelInterval" << 1.0 << false;
    QTest::newRow("labelInterval zero") << "labelInterval" << 0.0 << false;
    QTest::newRow("labelInterval negative") << "labelInterval" << -10.0 << false;
    QTest::newRow("labelInterval new") << "labelInterval" << 10.0 << true;
    QTest::newRow("increment equal") << "increment" << 0.5 << false;
    QTest::newRow("increment zero") << "increment" << 0.0 << false;
    QTest::newRow("increment negative") << "increment" << -0.5 << false;
    QTest::newRow("increment new") << "increment" << 1.0 << true;
    QTest::newRow("position equal") << "position" << 0.0 << false;
    QTest::newRow("position new") << "position" << 3.0 << true;
    // Unlike the sizes and intervals, a position may be negative. It is kept and repainted,
    // although no marker is drawn for it.
    QTest::newRow("position negative is stored") << "position" << -1.0 << true;
    QTest::newRow("unit equal") << "unit" << 0.0 << false;
    QTest::newRow("unit new") << "unit" << 3.0 << true;
    QTest::newRow("orientation equal") << "orientation" << 0.0 << false;
    QTest::newRow("orientation new") << "orientation" << 1.0 << true;
  }

  void settersIgnoreEqualAndNonPositiveValues() {
    QFETCH(QString, property);
    QFETCH(double, value);
    QFETCH(bool, changes);

    QWidget window;
    window.resize(320, 40);
    auto* ruler = new ColumnRuler(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Declared after the window, so it is destroyed first; a QObject that goes away drops out as
    // an event filter by itself.
    PaintCounter counter;
    ruler->installEventFilter(&counter);
    // Lets paints still pending from showing the window happen now, so that the count reset below
    // starts from a quiet state.
    QCoreApplication::processEvents();
    counter.paints = 0;

    // Pairs each property name with a setter and a getter that both speak double, so one table and
    // one test body serve ints, doubles and enums alike.
    const std::map<QString, std::pair<std::function<void()>, std::function<double()>>> access = {
        {"pixelsPerUserUnit",
         {[&] { ruler->setPixelsPerUserUnit(int(value)); },
          [&] { return double(ruler->pixelsPerUserUnit()); }}},
        {"labelInterval",
         {[&] { ruler->setLabelInterval(int(value)); },
          [&] { return double(ruler->labelInterval()); }}},
        {"increment", {[&] { ruler->setIncrement(value); }, [&] { return ruler->increment(); }}},
        {"position", {[&] { ruler->setPosition(value); }, [&] { return ruler->position(); }}},
        {"unit",
         {[&] { ruler->setUnit(RulerUnit(int(value))); },
          [&] { return double(int(ruler->unit())); }}},
        {"orientation",
         {[&] { ruler->setOrientation(RulerOrientation(int(value))); },
          [&] { return double(int(ruler->orientation())); }}},
    };
    // at() throws for a name missing from the map, so a misspelt row cannot pass unnoticed.
    const auto& [set, get] = access.at(property);
    const double before = get();
    set();
    // A widget's update() only queues its paint; the event loop has to run before the counter can
    // see it.
    QCoreApplication::processEvents();
    if (changes) {
      QCOMPARE(get(), value);
      QVERIFY(counter.paints > 0);
    } else {
      QCOMPARE(get(), before);
      QCOMPARE(counter.paints, 0);
    }
  }

 private:
  // Watches the ruler's events from outside. Returning false passes each event on, so the ruler
  // still paints itself.
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  };
};

QTEST_MAIN(ColumnRulerTest)
#include "ColumnRulerTest.moc"
