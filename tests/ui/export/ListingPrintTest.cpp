// SPDX-License-Identifier: GPL-3.0-or-later
// The listing as PDF, read back as a user's PDF reader would: its text with
// pdftotext (poppler-utils), its pages with pdfinfo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "ui/Fonts.h"
#include "ui/export/ListingPrint.h"

// Failure messages show texts as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace scanroll::ui {
namespace {

using listing::LineKind;

// `groups` folders of `files` files each, as the layout makes them.
struct Listing {
  Listing(int groups, int files) {
    for (int g = 0; g < groups; ++g) {
      if (g > 0) add(u"", LineKind::Blank);
      const std::u16string folder = u"/daten/Ordner " + QString::number(g).toStdU16String();
      add(u"==> " + folder, LineKind::Header);
      for (int f = 0; f < files; ++f) {
        add(u"  \u00C4rger " + QString::number(f).rightJustified(3, u'0').toStdU16String() +
                u".txt          12 B  14.07.2024 09:30  -a--",
            LineKind::File);
      }
    }
  }
  void add(std::u16string line, LineKind kind) {
    lines.push_back(std::move(line));
    kinds.push_back(kind);
  }
  PrintedListing printed() const { return {lines, kinds, u"/daten", u"14.07.2024 09:30:05"}; }
  std::vector<std::u16string> lines;
  std::vector<LineKind> kinds;
};

class ListingPdfTest : public testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "the PDF is read back with poppler's tools, which run on Linux only";
#endif
    ASSERT_TRUE(folder_.isValid());
  }

  // Runs a poppler tool on the PDF; its standard output.
  QString Run(const char* tool, const QByteArray& pdf, QStringList arguments) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty()) {
      ADD_FAILURE() << tool << " is missing: scripts/install-deps.sh installs poppler-utils";
      return {};
    }
    const QString path = folder_.filePath(QStringLiteral("liste.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
      ADD_FAILURE() << "cannot write " << path.toStdString();
      return {};
    }
    file.close();
    QProcess process;
    arguments << path;
    // pdftotext writes to standard output when told "-".
    if (qstrcmp(tool, "pdftotext") == 0) arguments << QStringLiteral("-");
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
      ADD_FAILURE() << tool << " failed: " << process.readAllStandardError().toStdString();
      return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
  }

  // The text of each page as pdftotext lays it out on a grid of
  // `characterWidth` points (the font's advance at its size: 0.6 of it for
  // the preview's fixed-pitch font), without the page's left margin, trailing
  // blanks and empty lines.
  std::vector<QStringList> PageLines(const QByteArray& pdf, double characterWidth) {
    std::vector<QStringList> pages;
    const QString text =
        Run("pdftotext", pdf,
            {QStringLiteral("-layout"), QStringLiteral("-fixed"), QString::number(characterWidth)});
    QStringList pageTexts = text.split(u'\f');
    if (!pageTexts.isEmpty() && pageTexts.back().trimmed().isEmpty()) pageTexts.removeLast();
    for (const QString& page : pageTexts) {
      QStringList lines;
      qsizetype margin = -1;  // the header's first character stands at the margin
      for (QString line : page.split(u'\n')) {
        line.remove(QRegularExpression(QStringLiteral("\\s+$")));
        if (line.isEmpty()) continue;
        if (margin < 0) margin = line.indexOf(QRegularExpression(QStringLiteral("\\S")));
        lines << line.mid(margin);
      }
      pages.push_back(lines);
    }
    return pages;
  }

  QTemporaryDir folder_;
};

TEST_F(ListingPdfTest, TextIsTheListingsLinesPageByPage) {
  const Listing listing(3, 50);  // longer than one page, groups split
  const std::vector<QStringList> pages = PageLines(listingPdf(listing.printed()), 0.6 * 10);
  ASSERT_GE(pages.size(), 3u);

  QStringList body;
  for (std::size_t n = 0; n < pages.size(); ++n) {
    const QStringList& page = pages[n];
    ASSERT_GE(page.size(), 3) << n;
    // The header: the folder at the left, the time at the right.
    EXPECT_TRUE(page.front().startsWith(QStringLiteral("/daten "))) << page.front().toStdString();
    EXPECT_TRUE(page.front().endsWith(QStringLiteral(" 14.07.2024 09:30:05")))
        << page.front().toStdString();
    EXPECT_EQ(page.back().trimmed(),
              QStringLiteral("Seite %1 von %2").arg(n + 1).arg(pages.size()));
    QStringList rows = page.mid(1, page.size() - 2);
    // A page that goes on with a group starts with its header and the mark.
    if (n > 0 && !rows.front().startsWith(QStringLiteral("==> "))) {
      ADD_FAILURE() << "page " << n + 1 << " begins with " << rows.front().toStdString();
    }
    if (rows.front().endsWith(QStringLiteral(" (Fortsetzung)"))) {
      EXPECT_EQ(rows.front(),
                body.filter(QStringLiteral("==> ")).back() + QStringLiteral(" (Fortsetzung)"));
      rows.removeFirst();
    }
    body << rows;
  }
  QStringList expected;
  for (const std::u16string& line : listing.lines) {
    if (!line.empty()) expected << QString::fromStdU16String(line);
  }
  EXPECT_EQ(body, expected);
}

TEST_F(ListingPdfTest, WideListingIsLandscapeAndCutAtTheMargin) {
  Listing listing(1, 3);
  listing.lines[1] = u"  " + std::u16string(400, u'x') + u"ENDE";
  const QByteArray pdf = listingPdf(listing.printed());
  const QString info = Run("pdfinfo", pdf, {});
  const QRegularExpressionMatch size =
      QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
  ASSERT_TRUE(size.hasMatch()) << info.toStdString();
  EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()) << info.toStdString();

  // At 7 points a character is 4.2 points wide: about 180 of them fill the
  // 757 points between the margins of a landscape A4 page.
  const std::vector<QStringList> pages = PageLines(pdf, 0.6 * 7);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 6);
  const QString cut = pages[0][2];
  EXPECT_TRUE(QString::fromStdU16String(listing.lines[1]).startsWith(cut)) << cut.toStdString();
  EXPECT_GE(cut.size(), 178);
  EXPECT_LE(cut.size(), 180);
  EXPECT_EQ(pages[0][3], QString::fromStdU16String(listing.lines[2]));
}

TEST_F(ListingPdfTest, NarrowListingIsPortraitA4) {
  const Listing listing(1, 3);
  const QString info = Run("pdfinfo", listingPdf(listing.printed()), {});
  EXPECT_TRUE(info.contains(
      QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 842(\\.\\d+)? pts"))))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
      << info.toStdString();
}

}  // namespace
}  // namespace scanroll::ui

int main(int argc, char** argv) {
  qputenv("LC_ALL", "C.UTF-8");
  QApplication app(argc, argv);
  std::setlocale(LC_ALL, "C.UTF-8");
  scanroll::ui::loadApplicationFonts();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
